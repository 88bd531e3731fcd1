// CMainFrame's commands on the text of the active view and their check states: the spelling check and its
// corrections, the word cuts at line ends, the link markup, the line markers and the line underlining; and the
// ribbon's work-location combo, drop target and tutorials.
#include "morello2/frame/main_frame.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/treatment_frame.h"
#include "morello2/adaptation/treatments.h"
#include "morello2/adaptation/view_treatments.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/control_ids.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/ribbon_builders.h"
#include "morello2/language/rich_edit_spell_check.h"
#include "morello2/prediction/dictionary_files.h"
#include "platform/system/desktop_open.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/ui/ribbon.h"

#include <QCoreApplication>
#include <QDir>

#include <string_view>

namespace {

// The spelling button's small picture and text, the check off and on.
struct SpellingButtonLook {
    int image;
    const char* text; // UTF-8
};
constexpr SpellingButtonLook kSpellingButtonOff = {8, "Vérifier       "};
constexpr SpellingButtonLook kSpellingButtonOn = {7, "Vérif. Activée"};

// The word cuts at line ends, each removed from the whole text in this order: a hyphen, then an em dash, before
// two line ends; then the same before one.
constexpr std::string_view kWordCuts[] = {"-\r\r", "\x97\r\r", "-\r", "\x97\r"};

// The tutorials page is a setting, beside the download page's.
constexpr const char* kLinkSection = "Liens";
constexpr const char* kTutorialsEntry = "Tutoriels";
constexpr const char* kDefaultTutorialsPage = "https://tellaro.example/tutoriels";
// Played when there is no connection: "videot/noconnect.avi" of the program folder.
constexpr const char* kTutorialsFolder = "videot";
constexpr const char* kNoConnectionVideo = "noconnect.avi";

std::function<bool()> g_connectionCheck;

bool InternetReachable() {
    return g_connectionCheck ? g_connectionCheck() : IsInternetConnected();
}

} // namespace

void SetInternetConnectionCheck(std::function<bool()> check) {
    g_connectionCheck = std::move(check);
}

void CMainFrame::BindTextCommands() {
    OnCommand(kIdCorrectSpelling, [this] { OnCorrectSpelling(); });
    OnCommand(kIdSpellingCheck, [this] { OnToggleSpellingCheck(); });
    OnCommand(kIdJoinCutWords, [this] { OnJoinCutWords(); });
    OnCommand(kIdRemoveLinks, [] {
        if (CMorello2View* view = GetActiveEditView()) view->RemoveLinkMarkup();
    });
    OnCommand(kIdLineMarkers, [this] { OnToggleLineMarkers(); });
    OnCommand(kIdLineUnderlining, [this] { OnToggleLineUnderlining(); });
    OnCommand(kIdWorkLocationCombo, [this] { OnWorkLocation(); });
    // The drop target only receives files; its command does nothing, so that it shows enabled.
    OnCommand(kIdDropTarget, [] {});
    for (int id : kIdTutorials)
        OnCommand(id, [this] { OnTutorials(); });

    OnUpdateCommand(kIdLineMarkers, [this](platform::ui::CommandUI& ui) { ui.SetCheck(lineMarkersOn ? 1 : 0); });
    OnUpdateCommand(kIdLineUnderlining,
                    [this](platform::ui::CommandUI& ui) { ui.SetCheck(lineUnderliningOn ? 1 : 0); });
    OnUpdateCommand(kIdSpellingCheck, [this](platform::ui::CommandUI& ui) { ui.SetCheck(spellingCheckOn ? 1 : 0); });
    // These two check boxes start an action: they never stay ticked.
    OnUpdateCommand(kIdRemoveLinks, [](platform::ui::CommandUI& ui) { ui.SetCheck(0); });
    OnUpdateCommand(kIdJoinCutWords, [](platform::ui::CommandUI& ui) { ui.SetCheck(0); });
}

void CMainFrame::OnToggleSpellingCheck() {
    EnsureSpellingDictionaryLoaded();
    spellingCheckOn = spellingCheckOn ? 0 : 1;
    const SpellingButtonLook& look = spellingCheckOn ? kSpellingButtonOn : kSpellingButtonOff;
    if (platform::ui::Ribbon* ribbon = FrameRibbon(*this))
        for (platform::ui::RibbonElement* button : ribbon->FindElements(kIdSpellingCheck)) {
            button->SetImage(look.image);
            platform::ui::CommandUI ui(kIdSpellingCheck);
            ui.SetText(QString::fromUtf8(look.text));
            ui.SetCheck(spellingCheckOn);
            button->ApplyCommandState(ui);
        }
    CMorello2View* view = GetActiveEditView();
    if (!view) return;
    if (spellingCheckOn) {
        view->spellMarksShown = 1;
        view->CheckSpelling();
    } else {
        // Only the spelling marks go: the pupil's own underlining and the line underlining stay.
        if (view->RemoveSpellingMarks()) view->spellMarksShown = 0;
    }
}

void CMainFrame::OnCorrectSpelling() {
    EnsureSpellingDictionaryLoaded();
    if (CMorello2View* view = GetActiveEditView()) view->FindFirstMisspelling();
}

void CMainFrame::OnJoinCutWords() {
    CMorello2View* view = GetActiveEditView();
    if (!view) return;
    for (std::string_view cut : kWordCuts)
        ReplaceAllKeepView(*view, cut, "", false);
}

void CMainFrame::OnToggleLineMarkers() {
    lineMarkersOn = lineMarkersOn ? 0 : 1;
    SyncLineMarkers();
}

void CMainFrame::SyncLineMarkers() {
    if (TextSpacingWindow) TextSpacingWindow->SetCheck(layoutid::kLineDelimiters, lineMarkersOn != 0);
    // The views draw the delimiters while the box is ticked.
    g_lineDelimitersShown = lineMarkersOn ? 1 : 0;
    if (CMorello2View* view = GetActiveEditView()) ShowLineDelimiters(*view);
}

void CMainFrame::OnToggleLineUnderlining() {
    lineUnderliningOn = lineUnderliningOn ? 0 : 1;
    if (CMorello2View* view = GetActiveEditView()) AlternateLineUnderlines(*view, lineUnderliningOn ? 0 : 1);
}

void CMainFrame::OnWorkLocation() {
    // The ribbon wrote the chosen place before the command: the configuration and the profiles are written there.
    SaveDefaultConfiguration();
    SaveProfiles(-1, {});
}

void CMainFrame::OnTutorials() {
    if (InternetReachable()) {
        platform::OpenWebAddress(
            platform::SettingsStore("Kvx").GetString(kLinkSection, kTutorialsEntry, kDefaultTutorialsPage));
        return;
    }
    const std::string folder = g_appFolder + "/" + kTutorialsFolder;
    if (!IsDirectory(folder)) {
        // Created for the videos to come, but only in a portable folder: an installed one is never written.
        if (platform::IsPortableProgramFolder())
            QDir().mkpath(QString::fromStdString(platform::PathFrom1252(folder).string()));
        return;
    }
    OpenWithDesktop(folder + "/" + kNoConnectionVideo);
}
