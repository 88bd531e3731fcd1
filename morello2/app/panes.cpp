// Panes and small controls: the task table of the quick-access pane, the dropped-file edit, the coloured
// read-only edit and the recording notice.
#include "morello2/app/panes.h"

#include "morello2/frame/main_frame.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

// Builds the quick-access dock and supplies a few small edits and a notice. DetectEditors looks
// for programs on the path, and the flags it sets decide which entries TaskPaneGroups lists.
// CTaskPane turns those groups into tree items that carry a command number, and a click hands that
// number to the frame. The two line edits work on their own: one filters dropped paths, the other
// rebuilds its palette from stored colours after each change.
InstalledEditors DetectEditors() {
    InstalledEditors editors;
    editors.libreOffice = !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() ||
                          !QStandardPaths::findExecutable(QStringLiteral("libreoffice")).isEmpty();
    editors.openOffice = !QStandardPaths::findExecutable(QStringLiteral("openoffice")).isEmpty() ||
                         !QStandardPaths::findExecutable(QStringLiteral("openoffice4")).isEmpty();
    return editors;
}

// The order of the pushes is the order shown in the pane. Separators travel in the data as entries
// without a name or command.
std::vector<PaneGroup> TaskPaneGroups(const InstalledEditors& editors) {
    std::vector<PaneGroup> groups;
    PaneGroup functions{"Fonctions", platform::Rgb(1, 69, 130), platform::Rgb(2, 109, 204), {}};
    const PaneTask functionTasks[] = {
        {"Reconnaissance vocale", 8, kIdSpeechRecognition},
        {"Lecture vocale", 4, kIdReadingBarTask},
        {"Profils de formatage", 10, kIdShowProfiles},
        {"OCR", 16, kIdOcrTabRow},
        {"Prompteur", 3, kIdPrompter},
        {"Magnétophone", 5, kIdRecorder},
        {"Loupe", 15, kIdMagnifier},
        {"Calculatrice parlante", 14, kIdCalculator},
        {"Clavier virtuel", 12, kIdVirtualKeyboard},
    };
    // A separator follows each of the first three tasks (i = 0, 1, 2), so the nine tasks become
    // twelve entries.
    for (std::size_t i = 0; i < std::size(functionTasks); ++i) {
        functions.tasks.push_back(functionTasks[i]);
        if (i < 3) functions.tasks.push_back({"", 0, 0, true});
    }
    groups.push_back(functions);

    PaneGroup editorsGroup{"Editeurs", platform::Rgb(1, 96, 13), platform::Rgb(3, 188, 25), {}};
    editorsGroup.tasks.push_back({"PDF-XChange", 11, kIdPdfViewer});
    editorsGroup.tasks.push_back({"", 0, 0, true});
    if (editors.word) editorsGroup.tasks.push_back({"Microsoft Word", 0, viewcmd::kLaunchWord});
    if (editors.oneNote) editorsGroup.tasks.push_back({"Microsoft OneNote", 17, kIdOneNote});
    // Both suites share one command and one icon, so at most one is listed; LibreOffice wins when
    // both are found.
    if (editors.libreOffice)
        editorsGroup.tasks.push_back({"LibreOffice", 18, kIdOfficeWriter});
    else if (editors.openOffice)
        editorsGroup.tasks.push_back({"OpenOffice", 18, kIdOfficeWriter});
    // The closing separator depends on an editor having been listed; otherwise it would directly
    // follow the one after PDF-XChange. With LibreOffice alone the group holds six entries, two of
    // them separators.
    if (editors.word || editors.oneNote || editors.libreOffice || editors.openOffice)
        editorsGroup.tasks.push_back({"", 0, 0, true});
    editorsGroup.tasks.push_back({"Wordpad", 2, kIdWordpad});
    editorsGroup.tasks.push_back({"Bloc Note", 13, kIdNotepad});
    groups.push_back(editorsGroup);

    groups.push_back({"Divers",
                      platform::Rgb(114, 2, 2),
                      platform::Rgb(211, 2, 2),
                      {{"Navigateur internet", 7, kIdWebSearch}, {"Encyclopédie vikidia", 6, kIdEncyclopedia}}});
    groups.push_back({"Aide", 0, 0, {{"Aide", 9, kIdShowUserManual}}});
    return groups;
}

// The click handler keeps a reference to the frame, which is also the Qt parent, so the frame must
// outlive the pane.
CTaskPane::CTaskPane(CMainFrame& frame, const InstalledEditors& editors)
    : QDockWidget(QString::fromUtf8("Accès rapides"), &frame), m_tasks(new QTreeWidget(this)), m_editors(editors) {
    // QMainWindow identifies docks by object name when it saves and restores its layout, so the
    // name must stay stable.
    setObjectName(QStringLiteral("quickAccessPane"));
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_tasks->setHeaderHidden(true);
    for (const PaneGroup& group : TaskPaneGroups(editors)) {
        auto* top = new QTreeWidgetItem(QStringList(QString::fromUtf8(group.name.c_str())));
        const QColor colour(platform::RedOf(group.colour), platform::GreenOf(group.colour),
                            platform::BlueOf(group.colour));
        top->setForeground(0, colour);
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        m_tasks->addTopLevelItem(top);
        for (const PaneTask& task : group.tasks) {
            if (task.separator) continue;
            auto* item = new QTreeWidgetItem(top, QStringList(QString::fromUtf8(task.name.c_str())));
            // The command number lives in the item itself, so the click handler needs no table to
            // map rows back to tasks.
            item->setData(0, Qt::UserRole, task.command);
            item->setForeground(0, colour);
        }
        top->setExpanded(true);
    }
    connect(m_tasks, &QTreeWidget::itemClicked, this, [&frame](QTreeWidgetItem* item, int) {
        // Group headings carry no data, which reads back as 0, so clicking one sends nothing.
        const int command = item->data(0, Qt::UserRole).toInt();
        if (command) frame.SendCommand(command);
    });
    setWidget(m_tasks);
}

// ---- small controls ----

CDropEdit::CDropEdit(QWidget* parent) : QLineEdit(parent) {
    setAcceptDrops(true);
}

// Only the first path is examined. In file mode a folder followed by a file leaves the text as it
// was, as does a path that doesn't exist.
void CDropEdit::TakeDroppedPaths(const QStringList& paths) {
    if (paths.isEmpty()) return;
    const QFileInfo info(paths.front());
    if ((m_folders && info.isDir()) || (!m_folders && info.isFile())) setText(paths.front());
}

void CDropEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CDropEdit::dropEvent(QDropEvent* event) {
    QStringList paths;
    // Web links are dropped here, so the first path means the first local one: a link followed by
    // a file still yields the file.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    TakeDroppedPaths(paths);
    event->acceptProposedAction();
}

CReadOnlyEdit::CReadOnlyEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    ApplyColours();
}

// Colour 0 is a valid background, so a separate flag records that one was set; until then the
// palette's own base colour stays.
void CReadOnlyEdit::SetBkColor(platform::ColorRef colour) {
    m_background = colour;
    m_hasBackground = true;
    ApplyColours();
}

void CReadOnlyEdit::SetTextColor(platform::ColorRef colour) {
    m_text = colour;
    ApplyColours();
}

// Starting from the current palette keeps the roles that aren't set here.
void CReadOnlyEdit::ApplyColours() {
    QPalette pal = palette();
    pal.setColor(QPalette::Text, QColor(platform::RedOf(m_text), platform::GreenOf(m_text), platform::BlueOf(m_text)));
    if (m_hasBackground)
        pal.setColor(QPalette::Base, QColor(platform::RedOf(m_background), platform::GreenOf(m_background),
                                            platform::BlueOf(m_background)));
    setPalette(pal);
    update();
}

Enreg::Enreg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Enregistrement"));
    auto* layout = new QVBoxLayout(this);
    // The label is created without a parent; adding it to the dialog's layout gives it to the
    // dialog, which deletes it.
    layout->addWidget(new QLabel(QStringLiteral("Enregistrement en cours .....")));
}
