// CMainFrame's small commands that belong to no tool: the page colour of every open text, the "AUTO" profile
// box, the formatting reset button, closing every document, and the reading bar brought by the reading
// categories of the ribbon.
#include "morello2/app/app_globals.h"
#include "morello2/app/control_ids.h"
#include "morello2/app/morello2_view.h"
#include "morello2/documents/document_services.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/main_frame.h"
#include "morello2/frame/ribbon_builders.h"
#include "platform/system/cp1252.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/status_bar.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>

namespace {

// The categories "Lecture étendue" and "Mots", in the order the ribbon builds them.
constexpr int kReadingCategories[] = {3, 4};

// The ribbon lists whose item under the mouse is tried on the text at once.
constexpr int kPreviewedLists[] = {viewcmd::kFontName, viewcmd::kFontSize, viewcmd::kLineSpacing};

// Tells the frame when a previewed list's drop-down closes, so the list's real value comes back.
class ListClosedWatcher : public QObject {
public:
    ListClosedWatcher(CMainFrame& frame, int id, QObject* parent) : QObject(parent), m_frame(frame), m_id(id) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) m_frame.OnRibbonListItemHighlight(-1, m_id, QString());
        return QObject::eventFilter(watched, event);
    }

private:
    CMainFrame& m_frame;
    int m_id;
};

} // namespace

void CMainFrame::BindSmallFrameCommands() {
    OnCommand(kIdAutoProfileCheck, [this] { OnToggleRealTimeProfile(); });
    OnUpdateCommand(kIdAutoProfileCheck, [](platform::ui::CommandUI& ui) { ui.SetCheck(g_liveProfileApply ? 1 : 0); });
    OnCommand(kIdResetFormattingButton, [this] { SendCommand(kIdResetFormatting); });
    OnCommand(kIdCloseAllDocuments, [this] { OnCloseAllDocuments(); });
    platform::ui::Ribbon* ribbon = FrameRibbon(*this);
    if (!ribbon) return;
    connect(ribbon, &platform::ui::Ribbon::activeCategoryChanged, this,
            [this](int index) { OnRibbonCategoryChanged(index); });
    for (int id : kPreviewedLists)
        for (platform::ui::RibbonElement* element : ribbon->FindElements(id)) {
            QComboBox* combo = element->Combo();
            if (!combo) continue;
            connect(combo, qOverload<int>(&QComboBox::highlighted), this,
                    [this, id, combo](int item) { OnRibbonListItemHighlight(item, id, combo->itemText(item)); });
            combo->view()->installEventFilter(new ListClosedWatcher(*this, id, combo));
        }
}

void CMainFrame::OnRibbonListItemHighlight(int item, int id, const QString& text) {
    CMorello2View* view = GetActiveEditView();
    platform::ui::StatusBar* status = FrameStatusBar(*this);
    if (item < 0) {
        // The mouse left the list: the information goes and the list's own value is applied again.
        if (status) status->SetPaneText(kIdStatusLabel, QString());
        if (!view) return;
        view->HideSelection(false);
        if (id == viewcmd::kFontName) view->ApplyFontNameFromCombo();
        if (id == viewcmd::kFontSize) view->ApplyFontSizeFromCombo();
        if (id == viewcmd::kLineSpacing) view->OnLineSpacing();
        return;
    }
    QString information;
    if (id == viewcmd::kFontName) information = QStringLiteral("Selection police : %1").arg(text);
    if (id == viewcmd::kFontSize) information = QStringLiteral("Taille police : %1").arg(text);
    if (id == viewcmd::kLineSpacing) information = QStringLiteral("%1 ( %2 )").arg(text).arg(item);
    if (status) status->SetPaneText(kIdStatusLabel, information);
    if (!view) return;
    if (id == viewcmd::kFontName) view->ApplyFontName(platform::ToCp1252(text));
    if (id == viewcmd::kFontSize) view->ApplyFontSize(platform::ToCp1252(text));
    if (id == viewcmd::kLineSpacing) view->SetLineSpacing(item);
}

void CMainFrame::OnApplyPageColourToAll() {
    // The active text takes the colour (it becomes the page colour of the program and is saved), the others follow.
    if (CMorello2View* active = GetActiveEditView()) active->ApplyPageColourFromButton();
    for (platform::ui::Document* document : Documents())
        for (platform::ui::View* view : document->Views())
            if (auto* edit = dynamic_cast<CMorello2View*>(view)) {
                edit->SetBackgroundColor(false, g_defaultBackColour);
                edit->viewport()->update();
            }
}

void CMainFrame::OnCloseAllDocuments() {
    // Each changed text is offered for saving first, as its own close does: the backup written next no longer
    // holds the closed texts, so closing them unasked would lose the pupil's work. A "Non" closes the text; a
    // save dialog cancelled keeps it, and the other texts stay open too.
    CloseAllDocuments(true);
    if (Documents().empty()) SendCommand(platform::ui::kIdFileNew);
    SaveWorkBackup();
    update();
}

void CMainFrame::OnToggleRealTimeProfile() {
    g_liveProfileApply = g_liveProfileApply ? 0 : 1;
    SaveDefaultConfiguration();
}

void CMainFrame::OnRibbonCategoryChanged(int index) {
    for (int category : kReadingCategories)
        if (index == category) OnShowReadingBar();
}
