// Penwick's start-up: the program folder, the trace log, the hidden editor frame and its view.
#include "penwick/app/penwick_app.h"

#include "penwick/app/penwick_view.h"
#include "penwick/documents/editor_menus.h"
#include "platform/system/cp1252.h"
#include "platform/system/paths.h"
#include "platform/ui/dialog.h"
#include "platform/ui/resources.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace penwick {

QStringList g_fontNames;
std::string g_currentFontName = "Comic Sans MS";
int g_currentFontSize = 14;

namespace {
const int kFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
} // namespace

CEditorFrame::CEditorFrame(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Editeur Penwick"));
    resize(1220, 700);
    m_toolBar = addToolBar(QStringLiteral("Standard"));
    m_toolBar->setObjectName(QStringLiteral("toolbar129"));
    m_fontCombo = new QComboBox(m_toolBar);
    m_fontCombo->setObjectName(QStringLiteral("combo%1").arg(kFontCombo));
    m_fontCombo->setMinimumWidth(200);
    m_sizeCombo = new QComboBox(m_toolBar);
    m_sizeCombo->setObjectName(QStringLiteral("combo%1").arg(kSizeCombo));
    m_sizeCombo->setMinimumWidth(50);
    m_fontCombo->setFocusPolicy(Qt::ClickFocus);
    m_sizeCombo->setFocusPolicy(Qt::ClickFocus);
    for (const int size : kFontSizes)
        m_sizeCombo->addItem(QString::number(size));
    g_fontNames.clear();
    for (const QString& family : QFontDatabase().families()) {
        if (g_fontNames.size() >= kFontNamesLimit) break;
        g_fontNames << family;
    }
    QStringList sorted = g_fontNames;
    sorted.sort(Qt::CaseInsensitive);
    m_fontCombo->addItems(sorted);
    m_toolBar->addWidget(m_fontCombo);
    m_toolBar->addWidget(m_sizeCombo);

    // Menu 213: the editor's commands and the about box; the recent files are never offered.
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    AddEditorMenus(*this, *file);
    QAction* recent = file->addAction(QStringLiteral("Fichier récent"));
    recent->setEnabled(false);
    file->addSeparator();
    file->addAction(QStringLiteral("Fermer le traitement de texte"), this, [this] {
        if (m_view) m_view->OnCommand(viewcmd::kCloseEditor);
    });
    QMenu* help = menuBar()->addMenu(QStringLiteral("&?"));
    help->addAction(QStringLiteral("À propos de Penwick..."), this, [this] {
        platform::ui::Dialog about(kAboutDialog, this);
        about.DoModal();
    });

    // The message pane, then the Caps Lock, Num Lock and Scroll Lock indicators.
    statusBar()->showMessage(QStringLiteral("Prêt"));
    for (const char* indicator : {"MAJ", "NUM", "DÉFIL"})
        statusBar()->addPermanentWidget(new QLabel(QString::fromUtf8(indicator), statusBar()));
}

CEditorFrame::~CEditorFrame() = default;

void CEditorFrame::SetView(CMorello2View* view) {
    m_view = view;
    setCentralWidget(view);
    view->SetFrame(this);
}

void CEditorFrame::closeEvent(QCloseEvent* event) {
    // The editor is closed by the view's own command (it asks about the text); the frame only hides.
    event->ignore();
    if (m_view && m_view->OnCommand(viewcmd::kCloseEditor)) return;
    hide();
}

CMorello2App::CMorello2App() = default;

CMorello2App::~CMorello2App() {
    ExitInstance();
}

bool CMorello2App::InitInstance() {
    platform::ui::SetResourceFolders({QStringLiteral("penwick")});
    g_appFolder = platform::AppFolder();
    m_document = std::make_unique<CMorello2Doc>();
    m_frame = std::make_unique<CEditorFrame>();
    auto* view = new CMorello2View();
    m_frame->SetView(view);
    view->OnCreate();
    // The frame stays hidden: what the user sees is the suggestion window.
    m_frame->hide();
    return true;
}

void CMorello2App::ExitInstance() {
    if (!m_frame) return;
    if (CMorello2View* view = m_frame->GetEditView()) view->OnDestroy();
    m_frame.reset();
    m_document.reset();
}

CMorello2View* CMorello2App::View() const {
    return m_frame ? m_frame->GetEditView() : nullptr;
}

} // namespace penwick
