// The profiles window: creating, choosing, deleting and editing profiles, the user word list, export and
// import, the three profile lists kept in step, and the profile file's reading and writing.
#include "morello2/adaptation/profile_apply.h"
#include "morello2/adaptation/profile_file.h"
#include "morello2/adaptation/profile_panel.h"
#include "morello2/adaptation/profiles.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/treatment_frame.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_view.h"
#include "morello2/app/profile_tree.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/main_frame.h"
#include "morello2/frame/ribbon_builders.h"
#include "morello2/speech/speech_windows.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/folders.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/ribbon.h"

#include <QComboBox>
#include <QDateTime>

namespace {

using platform::FromCp1252;

// Keeps the profile tables, the profile file and the combo boxes that list profiles in step. At
// start-up LoadProfiles parses the file into the tables and then refills the window. After that,
// the handlers edit the tables through the record functions, refresh the lists and write the file
// again with SaveProfiles. g_currentProfile is the index they share, and each combo shows it at
// its own offset: the window's at 0, the reading bar's after 4 fixed items, the ribbon's after 5.
// Lists have to be rebuilt before a handler reads a selection back from them.
constexpr int kReadingBarFixedItems = 4;
// Index of "Ne pas adapter" among the four items RebuildProfileLists puts at the head of the
// reading bar's combo; the two rows of dashes are items 1 and 3.
constexpr int kReadingBarNoAdapt = 2;
// These leading ribbon items survive a rebuild, so profile 2 is ribbon item 7.
constexpr int kRibbonFixedItems = 5;
constexpr int kRibbonPromptItem = 3;

// Looked up afresh on each call and null while the frame, the ribbon or the element does not
// exist; callers test for null or go through SelectQuietly, which accepts it.
QComboBox* RibbonProfileCombo() {
    if (!g_mainFrame) return nullptr;
    platform::ui::Ribbon* ribbon = FrameRibbon(*g_mainFrame);
    platform::ui::RibbonElement* element = ribbon ? ribbon->FindElement(kIdProfileCombo) : nullptr;
    return element ? element->Combo() : nullptr;
}

QComboBox* ReadingBarCombo() {
    return ReadingBar && ReadingBar->IsCreated() ? ReadingBar->ControlAs<QComboBox>(readbarid::kProfileCombo) : nullptr;
}

// A reading bar that is not created counts as "adapt", so callers need no test of their own.
bool ReadingBarOnNoAdapt() {
    const QComboBox* combo = ReadingBarCombo();
    return combo && combo->currentIndex() == kReadingBarNoAdapt;
}

// Moves a combo without its change signal, so that a selection made by the program does not run
// the handler of a user's choice. An index past the end becomes -1, which leaves nothing selected.
void SelectQuietly(QComboBox* combo, int index) {
    if (!combo) return;
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index < combo->count() ? index : -1);
}

bool WorkspaceInDocuments() {
    return g_mainFrame && g_mainFrame->WorkspaceInDocuments();
}

// The fallback to the program folder concerns reading only: SaveProfiles writes to
// ProfileFilePath, so the first save after it creates the user's own file and leaves the initial
// one as it was.
std::string ProfileReadPath() {
    std::string path = WorkspaceInDocuments() ? ProfileFilePath() : platform::ReadFilePath(kProfileFileName);
    if (!FileExists(path)) path = g_appFolder + "/" + kInitialProfileFileName;
    return path;
}

QString ProfileFilter() {
    return QString::fromUtf8("Fichiers profils  (*.cm)|*.cm|Tous les fichiers (*.*)|*.*||");
}

} // namespace

std::string ProfileFilePath() {
    if (WorkspaceInDocuments()) return platform::DocumentsFolder() + "/" + kProfileFileName;
    return platform::UserFilePath(kProfileFileName);
}

// An empty exportName is the ordinary save to the user's file; a name opens the save dialog and
// becomes its suggestion. False is returned without a message when there is no profile or the user
// cancels, and with a warning only when the writing itself fails.
bool SaveProfiles(int exportIndex, const std::string& exportName) {
    if (g_profileCount <= 0) return false; // the file keeps the profiles it has
    std::string target = ProfileFilePath();
    if (!exportName.empty()) {
        if (exportIndex >= g_profileCount) return false;
        const QString chosen =
            platform::ui::GetSaveFileName(QStringLiteral("Exportation des profils"),
                                          QString::fromUtf8("Fichiers CM  (*.cm)|*.cm|Tous les fichiers (*.*)|*.*||"),
                                          QStringLiteral("cm"), QString(), FromCp1252(exportName.substr(0, 260)));
        if (chosen.isEmpty()) return false;
        target = platform::ToCp1252(chosen);
    }
    // exportIndex only tells one profile (0 or more) from all of them (negative): the profile
    // written is the current one, which is why ExportProfiles passes g_currentProfile. -1 asks the
    // serialiser for every profile.
    const int index = exportName.empty() || exportIndex < 0 ? -1 : CurrentProfileOrNone();
    if (!exportName.empty() && exportIndex >= 0 && index < 0) return false;
    const QComboBox* bar = ReadingBarCombo();
    // The reading bar's item goes along with the profiles because LoadProfiles looks for item 2 in
    // readingBarChoice to restore "Ne pas adapter"; 0 stands in when there is no bar.
    const std::string bytes = SerializeProfiles(index, bar ? bar->currentIndex() : 0);
    if (WriteFileSafely(target, bytes)) return true;
    platform::ui::Warning(QString::fromUtf8("Les profils n'ont pas pu être enregistrés dans le fichier ") +
                          FromCp1252(target) + QString::fromUtf8(" (disque plein ou dossier protégé ?)."));
    return false;
}

void LoadProfiles() {
    const std::string path = ProfileReadPath();
    platform::FileRead read = platform::ReadWholeFile1252(path, kProfileFileMaxBytes);
    if (!read.ok()) {
        // A missing file is an ordinary start and stays silent; other read errors leave a trace.
        // Either way the tables are not touched.
        if (read.error != platform::ReadError::Missing)
            TraceLine("profiles not read (" + std::string(platform::ReadErrorText(read.error)) + "): " + path);
        return;
    }
    const ParsedProfileFile file = ParseProfileFile(read.bytes);
    if (!file.error.empty() || file.profiles.empty()) {
        // Nothing of a damaged or foreign file is taken: the tables stay empty, so nothing is saved over it.
        TraceLine("profiles not read (" + file.error + "): " + path);
        return;
    }
    // The tables are filled before the window is tested, so the profiles are available even when
    // the window has not been made.
    InstallParsedProfiles(file);
    if (!ProfilesWindow) return;
    CProfils& w = *ProfilesWindow;
    // The adaptation list: the fixed entries, then the user's word list.
    const int fixed = g_fixedAdaptationCount > 0 ? g_fixedAdaptationCount : kFixedAdaptationModes;
    // Removing from the end leaves the fixed entries at their indexes, which are also their modes.
    // With 100 fixed entries and 103 items, items 102, 101 and 100 go.
    while (w.ItemCount(profileid::kAdaptationList) > fixed)
        w.RemoveItem(profileid::kAdaptationList, w.ItemCount(profileid::kAdaptationList) - 1);
    for (int k = 0; k < g_wordListCount; ++k)
        w.AddItem(profileid::kAdaptationList, FromCp1252(WordListLabel(k)));
    w.SetCheck(profileid::kKeepFormatting, g_keepExistingFormatting != 0);
    const bool noAdapt = file.readingBarChoice && *file.readingBarChoice == kReadingBarNoAdapt;
    // The index may come from an earlier session with more profiles; it has to be valid before the
    // lists are rebuilt around it.
    if (!IsValidProfile(g_currentProfile)) g_currentProfile = 0;
    w.RebuildProfileLists();
    // This comes after the rebuild, which refills the bar, and before OnSelchangeProfile, which
    // leaves the bar alone only when it already stands on "Ne pas adapter".
    if (noAdapt) SelectQuietly(ReadingBarCombo(), kReadingBarNoAdapt);
    w.OnSelchangeProfile();
}

CProfils::CProfils(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    using platform::ui::Notify;
    On(Notify::Clicked, profileid::kAdd, [this] { OnAddAdaptation(); });
    On(Notify::Clicked, profileid::kRemove, [this] { OnRemoveAdaptation(); });
    On(Notify::Clicked, profileid::kCreate, [this] { OnCreateProfile(); });
    On(Notify::SelChange, profileid::kProfileCombo, [this] { OnSelchangeProfile(); });
    On(Notify::Clicked, profileid::kApply, [this] {
        if (g_profileCount <= 0) return;
        ApplyProfile(0, 0);
        ShowWindow();
    });
    On(Notify::Clicked, profileid::kDelete, [this] { OnDeleteProfile(); });
    On(Notify::Clicked, profileid::kAddWordTool, [this] { OnAddWordListEntry(true); });
    On(Notify::Clicked, profileid::kAddSound, [this] { OnAddWordListEntry(false); });
    On(Notify::Clicked, profileid::kRemoveEntry, [this] { OnRemoveListEntry(); });
    // The global follows the box and is written with the profiles, while the automatic application
    // box below is saved in the default configuration.
    On(Notify::Clicked, profileid::kKeepFormatting, [this] {
        g_keepExistingFormatting = IsChecked(profileid::kKeepFormatting) ? 1 : 0;
        SaveProfiles(-1, {});
    });
    On(Notify::Clicked, profileid::kAutoApply, [] {
        if (g_mainFrame) g_mainFrame->SaveDefaultConfiguration();
    });
    On(Notify::SelChange, profileid::kExportImport, [this] { OnExportImport(); });
    On(Notify::Clicked, profileid::kClose, [this] { OnClose(); });
    // The profile pane lists the profiles and applies one with a click.
    InstallProfilePaneHooks([this] { return this; });
}

// The getter is copied into the hooks and called at each click, not now, so the hooks can be
// installed before the window exists; a null window makes the click do nothing.
void InstallProfilePaneHooks(std::function<CProfils*()> window) {
    ProfilePaneHooks hooks;
    hooks.profileNames = [] { return ProfileNames(); };
    hooks.resetFormatting = [] {
        if (CMorello2View* view = GetActiveEditView()) ResetFormatting(*view);
    };
    hooks.applyProfile = [window](int k) {
        if (!IsValidProfile(k)) return;
        if (CProfils* profiles = window()) {
            // The selection has to come first: ApplyProfile ignores its arguments and works on
            // g_currentProfile.
            profiles->SelectProfile(k);
            profiles->ApplyProfile(0, 0);
        }
    };
    hooks.openProfilesWindow = [window] {
        if (CProfils* profiles = window()) profiles->ShowWindow();
    };
    SetProfilePaneHooks(std::move(hooks));
}

void CProfils::OnInitDialog() {
    // The tables are the program's, not the window's: a window made after the profiles were read keeps them.
    m_panel = new CDlgScrollable(this);
    // Item 0 is the resting position of the export and import combo, which OnExportImport ignores.
    SetCurSel(profileid::kExportImport, 0);
}

// The window is hidden, not destroyed, so its lists and panel are still there the next time it is
// shown.
void CProfils::OnOK() {
    SaveProfiles(-1, {});
    HideWindow();
}

void CProfils::OnClose() {
    HideWindow();
    // Gives the keyboard back to the editor, so that typing goes on in the text.
    if (CMorello2View* view = GetActiveEditView()) {
        view->window()->activateWindow();
        view->setFocus();
    }
}

void CProfils::ApplyProfile(int, int) {
    ApplyCurrentProfile();
}

void CProfils::RebuildProfileLists() {
    // Read before the bar is cleared, since clearing loses its current item and with it the user's
    // "Ne pas adapter".
    const bool noAdapt = ReadingBarOnNoAdapt();
    ResetContent(profileid::kProfileCombo);
    for (int p = 0; p < g_profileCount; ++p)
        AddItem(profileid::kProfileCombo, FromCp1252(g_profileHeaders[p].name));
    if (QComboBox* bar = ReadingBarCombo()) {
        const QSignalBlocker block(bar);
        bar->clear();
        const QString dashes(15, QChar(0x2014));
        bar->addItems({QStringLiteral("Gestion profils"), dashes, QStringLiteral("Ne pas adapter"), dashes});
        for (int p = 0; p < g_profileCount; ++p)
            bar->addItem(FromCp1252(g_profileHeaders[p].name));
    }
    if (QComboBox* ribbon = RibbonProfileCombo()) {
        // Filling and emptying a combo changes its current item; blocked signals keep that from
        // passing for a choice of the user.
        const QSignalBlocker block(ribbon);
        while (ribbon->count() > kRibbonFixedItems)
            ribbon->removeItem(ribbon->count() - 1);
        // The limit covers the prefix too: "Profil " takes 7 of the 254 bytes, so a name shows at
        // most 247 of its own.
        for (int p = 0; p < g_profileCount; ++p)
            ribbon->addItem(FromCp1252(("Profil " + g_profileHeaders[p].name).substr(0, kProfileTextLimit)));
    }
    const int current = CurrentProfileOrNone();
    if (current >= 0) {
        SetCurSel(profileid::kProfileCombo, current);
        // For current profile 2 the window's combo stands on item 2, the reading bar on 6 and the
        // ribbon on 7. "Ne pas adapter" wins over the profile on the bar only.
        SelectQuietly(ReadingBarCombo(), noAdapt ? kReadingBarNoAdapt : current + kReadingBarFixedItems);
        SelectQuietly(RibbonProfileCombo(), current + kRibbonFixedItems);
    } else {
        SelectQuietly(ReadingBarCombo(), noAdapt ? kReadingBarNoAdapt : 0);
        SelectQuietly(RibbonProfileCombo(), kRibbonPromptItem);
    }
    RebuildProfileTree();
}

// OnSelchangeProfile reads the profile back from the combo, so the combo has to be set before the
// call.
void CProfils::SelectProfile(int n) {
    g_currentProfile = n;
    SetCurSel(profileid::kProfileCombo, n);
    OnSelchangeProfile();
}

void CProfils::OnSelchangeProfile() {
    const int chosen = CurSel(profileid::kProfileCombo);
    // Nothing selected, as with an empty combo: the index goes back to 0 and is saved, and the
    // lists and panel stay as they are.
    if (chosen < 0) {
        g_currentProfile = 0;
        if (g_mainFrame) g_mainFrame->SaveDefaultConfiguration();
        return;
    }
    g_currentProfile = chosen;
    SelectQuietly(RibbonProfileCombo(), g_currentProfile + kRibbonFixedItems);
    if (!ReadingBarOnNoAdapt()) SelectQuietly(ReadingBarCombo(), g_currentProfile + kReadingBarFixedItems);
    Refresh();
    if (g_mainFrame) g_mainFrame->SaveDefaultConfiguration();
}

// When the font applies, its label is item 0 and the rows start at item 1; OnRemoveAdaptation
// relies on this order. Rows past kProfileRowLimit are not listed: a profile with 40 rows shows
// its first 35.
void CProfils::Refresh() {
    ResetContent(profileid::kProfileRows);
    const int p = CurrentProfileOrNone();
    if (p >= 0) {
        // Positions are written into the rows before the panel is refreshed at the end, so that it
        // finds them up to date.
        AssignPanelPositions(p);
        if (g_profileHeaders[p].applyFont) AddItem(profileid::kProfileRows, FromCp1252(g_profileFonts[p].label));
        for (int r = 0; r < std::min(g_profileHeaders[p].rowCount, kProfileRowLimit); ++r)
            AddItem(profileid::kProfileRows, FromCp1252(g_profileAdaptations[p][r].label));
    }
    // The panel is null until OnInitDialog has run.
    if (m_panel) m_panel->Refresh();
}

void CProfils::OnCreateProfile() {
    const std::string name = Text1252(profileid::kNewName);
    // On success the new profile is already the current one, so the rebuild below selects it in
    // every list. The refusals return before the name field is cleared, and the user can correct
    // what was typed.
    switch (CreateProfileRecord(name)) {
    case ProfileEdit::EmptyName:
        platform::ui::Warning(QString::fromUtf8("Veuillez spécifier un nom de profil"));
        ShowWindow();
        return;
    case ProfileEdit::NameExists:
        platform::ui::Warning(QString::fromUtf8("Ce profil existe déjà"));
        return;
    case ProfileEdit::TableFull:
        platform::ui::Warning(
            QString::fromUtf8("Il y a déjà 200 profils : supprimez-en un avant d'en créer un autre."));
        return;
    default:
        break;
    }
    SetText(profileid::kNewName, QString());
    RebuildProfileLists();
    // Needs the rebuilt combo, from which it takes the new profile's index; it also refreshes the
    // rows and saves the configuration.
    OnSelchangeProfile();
    SaveProfiles(-1, {});
}

void CProfils::OnDeleteProfile() {
    // Anything but Done means the tables did not change, so there is nothing to redraw or save.
    if (DeleteProfileRecord(g_currentProfile) != ProfileEdit::Done) return;
    RebuildProfileLists();
    Refresh();
    SaveProfiles(-1, {});
}

void CProfils::OnAddAdaptation() {
    const int s = CurSel(profileid::kAdaptationList);
    const int p = CurrentProfileOrNone();
    if (s < 0 || p < 0) return;
    // The item's index is the mode itself: item 1 is line spacing and, after 100 fixed entries,
    // item 102 is word-list entry 2.
    const ProfileEdit edit = AddAdaptationRecord(p, s, platform::ToCp1252(ItemText(profileid::kAdaptationList, s)));
    if (edit == ProfileEdit::Refused) return;
    if (edit == ProfileEdit::Done) Refresh();
    // Moves on to the next entry, even when this one was already in the profile, so that repeated
    // clicks add successive adaptations. A refusal returns earlier and keeps the selection.
    if (s + 1 < ItemCount(profileid::kAdaptationList)) SetCurSel(profileid::kAdaptationList, s + 1);
    SaveProfiles(-1, {});
}

void CProfils::OnRemoveAdaptation() {
    const int item = CurSel(profileid::kProfileRows);
    const int p = CurrentProfileOrNone();
    if (item < 0 || p < 0) return;
    // A negative index clears the font flag instead of removing a row. With the font listed, item
    // 3 is row 2; without it, item 3 is row 3.
    if (ItemText(profileid::kProfileRows, item) == QStringLiteral("Police") && g_profileHeaders[p].applyFont)
        RemoveAdaptationRecord(p, -1);
    else
        RemoveAdaptationRecord(p, g_profileHeaders[p].applyFont ? item - 1 : item);
    Refresh();
    SaveProfiles(-1, {});
}

void CProfils::OnAddWordListEntry(bool wordTool) {
    const int edit = wordTool ? profileid::kWordToolEdit : profileid::kSoundEdit;
    if (AddWordListEntry(Text1252(edit), wordTool ? 1 : 0) != ProfileEdit::Done) return;
    // The table adds at its end and the list does too, which keeps list position and mode equal.
    // The label is made from the new entry, the last of the table.
    AddItem(profileid::kAdaptationList, FromCp1252(WordListLabel(g_wordListCount - 1)));
    SetText(edit, QString());
    SetCurSel(profileid::kAdaptationList, ItemCount(profileid::kAdaptationList) - 1);
    SaveProfiles(-1, {});
}

void CProfils::OnRemoveListEntry() {
    const int item = CurSel(profileid::kAdaptationList);
    const int fixed = g_fixedAdaptationCount > 0 ? g_fixedAdaptationCount : kFixedAdaptationModes;
    // The fixed entries cannot be removed. Past them the offset gives the word-list index: with
    // 100 fixed entries, item 103 is entry 3.
    if (item < fixed) return;
    if (RemoveWordListEntry(item - fixed) != ProfileEdit::Done) return;
    RemoveItem(profileid::kAdaptationList, item);
    SaveProfiles(-1, {});
    Refresh();
}

void CProfils::OnExportImport() {
    const int item = CurSel(profileid::kExportImport);
    if (item == 0) return;
    // The combo serves as a menu: it returns to its resting item before the command runs, so the
    // same command can be chosen again. Items other than 3, 4 and 6 do nothing more.
    SetCurSel(profileid::kExportImport, 0);
    if (item == 3)
        ExportProfiles(-1);
    else if (item == 4)
        ExportProfiles(g_currentProfile);
    else if (item == 6)
        ImportProfiles();
}

void CProfils::ExportProfiles(int index) {
    // The quoted letters are literals, giving a time such as 14h07m09s; colons would not be
    // allowed in a Windows file name.
    const std::string date = platform::ToCp1252(QDateTime::currentDateTime().toString("dd-MM-yyyy hh'h'mm'm'ss's'"));
    // Without a valid current profile, a request for one profile becomes an export of all of them.
    if (index != -1 && CurrentProfileOrNone() >= 0)
        SaveProfiles(g_currentProfile, "Profil-" + g_profileHeaders[g_currentProfile].name);
    else
        SaveProfiles(-1, "Profils-" + date);
}

void CProfils::ImportProfiles() {
    const QString chosen = platform::ui::GetOpenFileName(QString(), ProfileFilter());
    if (chosen.isEmpty()) return;
    const std::string path = platform::ToCp1252(chosen);
    platform::FileRead read = platform::ReadWholeFile1252(path, kProfileFileMaxBytes);
    if (!read.ok()) return;
    const ParsedProfileFile file = ParseProfileFile(read.bytes);
    // Stricter than LoadProfiles: a file chosen by the user must also carry a version. The check
    // comes before any table is touched, so a rejected file changes nothing.
    if (!file.versioned || !file.error.empty() || file.profiles.empty()) {
        platform::ui::Warning(QString::fromUtf8("Le fichier ") + chosen +
                              QString::fromUtf8(" n'est pas un fichier profil valide !"));
        return;
    }
    SelectQuietly(RibbonProfileCombo(), kRibbonPromptItem);
    // Stays fixed during the import: namesakes are looked for only among the profiles that were
    // there at the start, and new ones go to slot before + added.
    const int before = g_profileCount;
    int answer = -1; // -1 not asked, 1 keep both (suffixes), 0 replace
    int added = 0;
    bool full = false;
    auto nameTaken = [before](const std::string& name) {
        for (int p = 0; p < before; ++p)
            if (g_profileHeaders[p].name == name) return p;
        return -1;
    };
    for (const ParsedProfile& imported : file.profiles) {
        const int namesake = nameTaken(imported.header.name);
        // Asked once, at the first name already present; the answer then holds for the rest of the
        // file.
        if (namesake >= 0 && answer < 0)
            answer = platform::ui::AskYesNo(QString::fromUtf8(
                         "Des profils existent avec le même identifiant \r\r Voulez vous les conserver ?"))
                         ? 1
                         : 0;
        int slot = -1;
        std::string name = imported.header.name;
        // Replacing reuses the namesake's slot, so the count and the order of the profiles do not
        // change.
        if (namesake >= 0 && answer == 0) {
            slot = namesake;
        } else {
            // With 198 profiles present, two are added and the third sets full. The loop goes on
            // because a later profile that replaces a namesake needs no new slot.
            if (before + added >= kProfileTableCapacity) {
                full = true;
                continue;
            }
            slot = before + added;
            if (answer == 1) {
                // The first free suffix among the profiles present and those this import already added.
                for (int k = 2; k <= 99; ++k) {
                    const std::string candidate = imported.header.name + "-" + std::to_string(k);
                    bool taken = false;
                    // With "Lecture" and "Lecture-2" in the tables, an imported "Lecture" finds -2
                    // taken and becomes "Lecture-3".
                    for (int p = 0; p < before + added && !taken; ++p)
                        taken = g_profileHeaders[p].name == candidate;
                    if (!taken) {
                        name = candidate;
                        break;
                    }
                }
            }
            ++added;
            // Raised before the slot is filled, so that it counts as a valid profile when its
            // panel positions are assigned.
            g_profileCount = before + added;
        }
        g_profileHeaders[slot] = imported.header;
        g_profileHeaders[slot].name = name.substr(0, kProfileTextLimit);
        // Taken from the rows really parsed, not from the imported header, so that the count and
        // the rows copied below agree.
        g_profileHeaders[slot].rowCount = static_cast<int>(imported.rows.size());
        g_profileFonts[slot] = imported.font;
        for (size_t r = 0; r < imported.rows.size(); ++r)
            g_profileAdaptations[slot][r] = imported.rows[r];
        AssignPanelPositions(slot);
    }
    // The first import into empty tables makes its first profile current; otherwise the user's
    // current index is kept.
    if (before == 0 && added > 0) g_currentProfile = 0;
    RebuildProfileLists();
    Refresh();
    SaveProfiles(-1, {});
    // Said last, once the profiles that did fit are listed and saved.
    if (full)
        platform::ui::Warning(QString::fromUtf8("Il y a déjà 200 profils : les autres profils du fichier ") + chosen +
                              QString::fromUtf8(" n'ont pas été importés."));
}
