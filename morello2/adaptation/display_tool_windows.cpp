// The display and tool settings windows: custom pronunciations, the spoken instruction, the menu customisation,
// the enlarged pointers and the magnifier settings.
#include "morello2/adaptation/custom_pronunciations.h"
#include "morello2/adaptation/settings_windows.h"

#include "clasper/clasper.h"
#include "morello2/app/helpers.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/main_frame.h"
#include "morello2/frame/ribbon_builders.h"
#include "morello2/speech/reading_segments.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/paths.h"
#include "platform/system/safe_file.h"
#include "platform/ui/cursors.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/images.h"
#include "platform/ui/ribbon.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>

using platform::ui::Notify;

// Turns choices made in five settings windows into shared settings and passes them on to the rest
// of the program. Each constructor binds its controls to handlers, which change globals (the
// pronunciation pairs, the ribbon flags, the pointer mode) or the window's own members. From there
// the result goes to the pronunciation file and the reading table, to the ribbon, to the
// application pointer or to the magnifier call. Pronunciations are saved as they change, and
// ribbon choices once per click or once per mass change. The menu and pointer windows put off
// drawing their pictures until they are first shown.
MagnifierConfigCall g_magnifierSetConf = &SetConf;

namespace {

// Does nothing while there is no main frame, so the handlers can call it without testing for one.
void SaveGeneralConfiguration() {
    if (g_mainFrame) g_mainFrame->SaveDefaultConfiguration();
}

// ---- custom pronunciations ----

// The text of an edit as the list keeps it, or empty when it holds nothing but blanks.
std::string EditText1252(const platform::ui::Dialog& w, int id) {
    std::string text = w.Text1252(id);
    // Only an all-blank text is emptied. " mot " keeps its outer blanks here and goes on whole to
    // PronunciationKey or PronunciationSpoken.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) text.clear();
    return text;
}

// Both sides are folded, so neither the typed nor the stored spelling has to be in lower case:
// "Chat" finds an entry stored as "chat".
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return platform::ToLower1252(a) == platform::ToLower1252(b);
}

} // namespace

Cpronon::Cpronon(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    On(Notify::Clicked, pronid::kSave, [this] { OnSaveAssociation(); });
    On(Notify::Clicked, pronid::kDeleteSelection, [this] { OnDeleteSelection(); });
    On(Notify::Clicked, pronid::kDeleteAll, [this] { OnDeleteAll(); });
    On(Notify::Clicked, pronid::kNew, [this] { OnNewAssociation(); });
    On(Notify::SelChange, pronid::kList, [this] { OnSelectionChange(); });
    On(Notify::Clicked, pronid::kTest, [this] { OnTest(); });
    // The box is worded as a refusal, so ticked stores 0 and cleared stores 1. The choice goes
    // into the general configuration at once; the pairs themselves have a file of their own.
    On(Notify::Clicked, pronid::kDoNotUse, [this] {
        g_useCustomPronunciations = IsChecked(pronid::kDoNotUse) ? 0 : 1;
        SaveGeneralConfiguration();
    });
}

namespace {
// The line of "modphon" that has no read-out, shown last in the list; empty when there is none.
std::string g_unpairedPronunciationLine;
// ShowList goes by this flag and not by the text to decide whether the extra last row exists.
bool g_hasUnpairedPronunciation = false;
} // namespace

// Replaces the pairs in memory with those of the file. Both ways out rebuild the reading table,
// and they do it after SetCustomPronunciations because the table call is not handed the pairs.
void LoadCustomPronunciations() {
    // Reset before the read, so that the early return below cannot leave the unpaired line of a
    // former load on show.
    g_hasUnpairedPronunciation = false;
    g_unpairedPronunciationLine.clear();
    const platform::FileRead read =
        platform::ReadWholeFile1252(PronunciationFileReadPath(), kPronunciationFileMaxBytes);
    if (!read.ok()) {
        // No list (a first start) is an empty one: the symbols and the punctuation keep their read-outs, so the
        // punctuation box of the synthesis settings works from the start.
        if (read.error != platform::ReadError::Missing)
            TraceLine(std::string("modphon not read: ") + platform::ReadErrorText(read.error) + "\n");
        SetCustomPronunciations({}, {});
        BuildReadingPronunciationTable(true);
        return;
    }
    const PronunciationFile file = ParsePronunciationFile(read.bytes);
    // Pairs the parser left out are only counted in the trace; the remaining ones are still used.
    if (file.dropped > 0) TraceLine(FormatText("modphon: %d pairs left out\n", file.dropped));
    SetCustomPronunciations(file.words, file.spoken);
    g_hasUnpairedPronunciation = file.hasUnpaired;
    g_unpairedPronunciationLine = file.unpaired;
    BuildReadingPronunciationTable(true);
}

// The rows come from the file just read and not from the vectors as they stood, so a change has to
// be saved before this is called.
void Cpronon::LoadList() {
    LoadCustomPronunciations();
    ShowList();
}

// Row k must be pair k, since the handlers use the selected row directly as an index. The unpaired
// line comes last for that reason: with three pairs it is row 3, which the "selected >= count"
// guards turn away.
void Cpronon::ShowList() {
    ResetContent(pronid::kList);
    for (const std::string& word : g_customPronunciationWords)
        AddItem(pronid::kList, platform::FromCp1252(word));
    if (g_hasUnpairedPronunciation) AddItem(pronid::kList, platform::FromCp1252(g_unpairedPronunciationLine));
}

// Every change of the pairs ends here: the file is written, then the reading table is rebuilt.
// Disabling the written word closes the entry that OnNewAssociation opened.
void Cpronon::SaveList() {
    EnableControl(pronid::kWritten, false);
    std::string error;
    const std::string path = PronunciationFileWritePath();
    // A failed write is traced and shown to the user but does not undo the pairs in memory, and
    // the table below is rebuilt either way.
    if (!platform::WriteFileSafely(platform::PathFrom1252(path),
                                   FormatPronunciationFile(g_customPronunciationWords, g_customPronunciationSpoken),
                                   &error)) {
        TraceLine("modphon not written: " + error + "\n");
        // Two conversions, because the path is held in 1252 bytes while fromStdString reads the
        // error text as UTF-8.
        platform::ui::Warning(QStringLiteral("Les prononciations n'ont pas pu être enregistrées dans\n") +
                              platform::FromCp1252(path) + QStringLiteral("\n") + QString::fromStdString(error));
    }
    // The reading follows the list at once: a deleted association is not spoken any more.
    BuildReadingPronunciationTable(true);
}

// Replaces the read-out of a word already in the list, or appends a new pair, then saves and shows
// the list afresh. Both texts are normalised first, so the search and the file see the same form
// of the word.
void Cpronon::OnSaveAssociation() {
    const std::string written = PronunciationKey(EditText1252(*this, pronid::kWritten));
    const std::string spoken = PronunciationSpoken(EditText1252(*this, pronid::kSpoken));
    // Tested after normalising, so a text that is reduced to nothing is refused like an empty
    // field.
    if (written.empty() || spoken.empty()) return;
    bool found = false;
    for (int k = 0; k < g_customPronunciationCount; ++k)
        if (SameIgnoringCase(g_customPronunciationWords[size_t(k)], written)) {
            // Only the read-out changes; the word keeps its stored spelling and its place in the
            // list.
            g_customPronunciationSpoken[size_t(k)] = spoken;
            found = true;
            break;
        }
    if (!found) {
        // The limit concerns new words only: a full list still accepts a new read-out for a word
        // it holds. The return comes before the fields are cleared, so the typed pair stays there
        // while the user makes room.
        if (g_customPronunciationCount >= kCustomPronunciationLimit) {
            platform::ui::Warning(QStringLiteral("La liste est pleine : elle garde au plus %1 prononciations.\n"
                                                 "Supprimez-en une pour en ajouter une autre.")
                                      .arg(kCustomPronunciationLimit));
            return;
        }
        // Both vectors are brought to the counted length before the push, so that the new word and
        // its read-out land on the same index. With a count of 3 they become pair 3 and the count
        // becomes 4.
        g_customPronunciationWords.resize(size_t(g_customPronunciationCount));
        g_customPronunciationSpoken.resize(size_t(g_customPronunciationCount));
        g_customPronunciationWords.push_back(written);
        g_customPronunciationSpoken.push_back(spoken);
        ++g_customPronunciationCount;
    }
    // Saving has to precede LoadList, which reads the file again: the other way round the new pair
    // would be replaced by the old contents.
    SaveList();
    ResetContent(pronid::kList);
    SetText(pronid::kWritten, QString());
    SetText(pronid::kSpoken, QString());
    LoadList();
}

void Cpronon::OnDeleteSelection() {
    const int selected = CurSel(pronid::kList);
    // A negative row means no selection, and a row equal to the count is the unpaired line, which
    // has no pair to erase.
    if (g_customPronunciationCount == 0 || selected < 0 || selected >= g_customPronunciationCount) return;
    // The same index goes from both vectors; erasing from one alone would give every later word
    // its neighbour's read-out.
    g_customPronunciationWords.erase(g_customPronunciationWords.begin() + selected);
    g_customPronunciationSpoken.erase(g_customPronunciationSpoken.begin() + selected);
    --g_customPronunciationCount;
    RemoveItem(pronid::kList, selected);
    if (g_customPronunciationCount == 0) {
        SetText(pronid::kWritten, QString());
        SetText(pronid::kSpoken, QString());
    } else {
        // The count is already reduced here. Deleting row 4 of five pairs selects min(4, 3) = 3,
        // the new last pair; deleting row 1 selects row 1 again, where the following pair has
        // moved up. OnSelectionChange then fills the fields from it.
        SetCurSel(pronid::kList, std::min(selected, g_customPronunciationCount - 1));
        OnSelectionChange();
    }
    SaveList();
}

// A refusal returns before anything is touched. After a yes, SaveList writes the emptied list out,
// so the deletion also holds for the next load.
void Cpronon::OnDeleteAll() {
    if (!platform::ui::AskYesNo(QStringLiteral("Êtes-vous sûr de vouloir tout effacer ?"),
                                QStringLiteral("Confirmation"), platform::ui::MessageIcon::Information))
        return;
    SetCustomPronunciations({}, {});
    ResetContent(pronid::kList);
    SetText(pronid::kWritten, QString());
    SetText(pronid::kSpoken, QString());
    SaveList();
}

// Nothing is stored yet: this only empties the fields and opens the written word for typing, until
// OnSaveAssociation takes the pair.
void Cpronon::OnNewAssociation() {
    SetText(pronid::kWritten, QString());
    SetText(pronid::kSpoken, QString());
    EnableControl(pronid::kWritten, true);
}

// No selection, or the unpaired last row, leaves both fields as they were.
void Cpronon::OnSelectionChange() {
    const int selected = CurSel(pronid::kList);
    if (selected < 0 || selected >= g_customPronunciationCount) return;
    SetText1252(pronid::kSpoken, g_customPronunciationSpoken[size_t(selected)]);
    SetText1252(pronid::kWritten, g_customPronunciationWords[size_t(selected)]);
}

// Speaks what the field holds and not the stored read-out, so a spelling can be tried before it is
// saved.
void Cpronon::OnTest() {
    const std::string spoken = Text1252(pronid::kSpoken);
    if (spoken.empty()) return;
    platform::speech::SpeechEngine* voice = platform::speech::Engine();
    if (!voice) return;
    // A text that is not in the document: nothing is followed in the editor.
    g_lastReadingStart = g_lastReadingEnd = -5;
    // Set before Speak, which is asynchronous: speech events may arrive as soon as it starts.
    g_speechEventSource = 1;
    voice->Speak(spoken, platform::speech::kSpeakAsync);
}

// ---- spoken instruction ----

CConsigne::CConsigne(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    On(Notify::Clicked, instructionid::kClear, [this] { SetText(instructionid::kText, QString()); });
}

// Speaks the instruction as it stands in the edit. An empty text or an absent engine makes the
// call do nothing, and the source is set first for the same reason as in Cpronon::OnTest.
void CConsigne::ReadAloud() {
    const std::string text = Text1252(instructionid::kText);
    if (text.empty()) return;
    platform::speech::SpeechEngine* voice = platform::speech::Engine();
    if (!voice) return;
    g_speechEventSource = 1;
    voice->Speak(text, platform::speech::kSpeakAsync);
}

// ---- menu customisation ----

namespace {

// What a box shows or hides on the ribbon, and the picture it stands under in the window.
enum class BoxElement { Button, IconButton, Control, None };
// One row ties a box to the ribbon command it governs. The meaning of the image depends on the
// kind; controls and None carry -1, which is not looked up because the users of the table branch
// on the kind first.
struct MenuBox {
    int box;
    int command;
    int command2; // a second button the box sets (0 for none)
    BoxElement kind;
    int image; // the button's picture in its category's image list; the icon id of an icon button
};

// The image lists of the pictures the window shows (large) per group, and their blank picture.
struct BoxGroup {
    // The box ids of a group run without a gap from first to first + count - 1. The blank is an
    // index in the image list, used for a button whose box is cleared.
    int first, count, largeImages, blank;
};
// The groups decide which boxes get a click handler and which ones SetAll reaches, so each count
// must cover its rows below: 20 + 17 + 11 + 13 = 61. The two reading groups share one image list
// and its blank.
constexpr std::array<BoxGroup, 4> kBoxGroups{{
    {menuboxid::kSyllables, 20, 950, 17},
    {menuboxid::kExtendedStart, 17, 487, 22},
    {menuboxid::kSpeechStart, 11, 487, 22},
    {menuboxid::kAppDictation, 13, 7207, 8},
}};

// Rows are found by box id, so their order is free. A new box needs a row here and a group count
// that includes its id; its choice is stored only if the flag arrays cover the id too.
constexpr MenuBox kMenuBoxes[] = {
    {menuboxid::kSyllables, kIdSyllables, 0, BoxElement::Button, 4},
    {menuboxid::kManualCut, kIdManualCut, 0, BoxElement::Button, 0},
    {menuboxid::kLabelMode, kIdLabelMode, 0, BoxElement::Button, 1},
    {menuboxid::kSyllableSettings, kIdSyllableSettings, 0, BoxElement::Button, 5},
    {menuboxid::kAlternateWords, kIdAlternateWords, 0, BoxElement::Button, 6},
    {menuboxid::kAlternateWordSettings, kIdWordColourSettings, 0, BoxElement::Button, 7},
    {menuboxid::kComplexSounds, kIdComplexSounds, 0, BoxElement::Button, 8},
    {menuboxid::kComplexSoundSettings, kIdComplexSoundSettings, 0, BoxElement::Button, 9},
    {menuboxid::kAlternateLines2, kIdAlternateLines2, 0, BoxElement::Button, 10},
    {menuboxid::kAlternateLines3, kIdAlternateLines3, 0, BoxElement::Button, 11},
    {menuboxid::kConsonantsVowels, kIdConsonantsVowels, 0, BoxElement::Button, 12},
    {menuboxid::kLetters, kIdLetterSettings, 0, BoxElement::Button, 13},
    {menuboxid::kResetFormatting, kIdResetFormatting, 0, BoxElement::Button, 14},
    {menuboxid::kPageView, kIdPageViewButton2, 0, BoxElement::Button, 15},
    {menuboxid::kSyllableFileSettings, kIdSyllableFileSettings, 0, BoxElement::None, -1},
    {menuboxid::kDyslexicFont, kIdOpenDyslexicFont, 0, BoxElement::Button, 18},
    {menuboxid::kLineColours, kIdAlternateLineSettings, 0, BoxElement::Button, 5},
    {menuboxid::kProfiles, kIdShowProfiles, 0, BoxElement::Button, 16},
    {menuboxid::kAlphasFont, kIdAlphasFont, 0, BoxElement::IconButton, 7204},
    {menuboxid::kReadingMask, kIdMaskButtonSyllables, 0, BoxElement::Button, 19},
    {menuboxid::kExtendedStart, kIdGoToTextStart2, 0, BoxElement::Button, 0},
    {menuboxid::kExtendedRead, kIdStartReading2, 0, BoxElement::Button, 1},
    {menuboxid::kExtendedPause, kIdPauseReading2, 0, BoxElement::Button, 2},
    {menuboxid::kExtendedStop, kIdStopReading2, 0, BoxElement::Button, 3},
    {menuboxid::kExtendedRepeat, kIdRepeatReading2, 0, BoxElement::Button, 4},
    {menuboxid::kExtendedSaveAudio, kIdRecordAudio, 0, BoxElement::Button, 5},
    {menuboxid::kExtendedNextWord, kIdReadNextWord, 0, BoxElement::Button, 7},
    {menuboxid::kExtendedSpell, kIdSpellNextWord, 0, BoxElement::Button, 6},
    {menuboxid::kExtendedReadLine, kIdClickReadLine, 0, BoxElement::Button, 8},
    {menuboxid::kExtendedReadSentence, kIdClickReadSentence, 0, BoxElement::Button, 9},
    {menuboxid::kExtendedReadWord, kIdClickReadWord, 0, BoxElement::Button, 10},
    {menuboxid::kExtendedReadHovered, kIdHoverRead, 0, BoxElement::Button, 11},
    {menuboxid::kExtendedExternalReading, kIdExternalReading, 0, BoxElement::Button, 20},
    {menuboxid::kExtendedSpeechSettings, kIdSpeechSettings2, 0, BoxElement::Button, 21},
    {menuboxid::kExtendedWord, kIdWordProcessor, 0, BoxElement::Button, 23},
    {menuboxid::kExtendedSyllableReading, kIdSyllableReading2, kIdSyllableReading, BoxElement::Button, 37},
    {menuboxid::kExtendedReadingMask, kIdMaskButtonExtendedReading, 0, BoxElement::Button, 30},
    {menuboxid::kSpeechStart, kIdGoToTextStart, 0, BoxElement::Button, 0},
    {menuboxid::kSpeechRead, kIdStartReading, 0, BoxElement::Button, 1},
    {menuboxid::kSpeechPause, kIdPauseReading, 0, BoxElement::Button, 2},
    {menuboxid::kSpeechStop, kIdStopReading, 0, BoxElement::Button, 3},
    {menuboxid::kSpeechRepeat, kIdRepeatReading, 0, BoxElement::Button, 4},
    {menuboxid::kSpeechFollowMode, kIdFollowModeCombo, 0, BoxElement::Control, -1},
    {menuboxid::kSpeechSpeed, kIdSpeedSlider, 0, BoxElement::Control, -1},
    {menuboxid::kSpeechVolume, kIdVolumeSlider, 0, BoxElement::Control, -1},
    {menuboxid::kSpeechVoice, kIdVoiceCombo, 0, BoxElement::Control, -1},
    {menuboxid::kSpeechSettings, kIdSpeechSettings, 0, BoxElement::Button, 21},
    {menuboxid::kSpeechWordPause, kIdWordPauseCombo, 0, BoxElement::Control, -1},
    {menuboxid::kAppDictation, kIdSpeechRecognition, 0, BoxElement::Button, 0},
    {menuboxid::kAppPrompter, kIdPrompter, 0, BoxElement::Button, 1},
    {menuboxid::kAppKeyboard, kIdVirtualKeyboard, 0, BoxElement::Button, 2},
    {menuboxid::kAppRecorder, kIdRecorder, 0, BoxElement::Button, 3},
    {menuboxid::kAppMagnifier, kIdMagnifier, 0, BoxElement::Button, 4},
    {menuboxid::kAppCalculator, kIdCalculator, 0, BoxElement::Button, 5},
    {menuboxid::kInstructionDefine, kIdShowInstruction, 0, BoxElement::Button, 6},
    {menuboxid::kInstructionRead, kIdReadInstruction, 0, BoxElement::Button, 7},
    {menuboxid::kOcr, kIdOcr, 0, BoxElement::IconButton, 7205},
    {menuboxid::kOcrSettings, kIdOcrSettings, 0, BoxElement::IconButton, 2236},
    {menuboxid::kAppPdfReader, kIdPdfViewer, 0, BoxElement::IconButton, 2249},
    {menuboxid::kAppEncyclopedia, kIdEncyclopedia, 0, BoxElement::Button, 15},
    {menuboxid::kAppSystemRecognition, kIdSystemSpeechRecognition, 0, BoxElement::Button, 10},
};

// The picture above a box in the window has the box's id plus this.
constexpr int kBoxPictureOffset = 100000;

const MenuBox* FindMenuBox(int box) {
    for (const MenuBox& entry : kMenuBoxes)
        if (entry.box == box) return &entry;
    return nullptr;
}

// The upper bound is excluded: in a group of 20 the box first + 19 belongs and first + 20 does
// not.
const BoxGroup* GroupOfBox(int box) {
    for (const BoxGroup& group : kBoxGroups)
        if (box >= group.first && box < group.first + group.count) return &group;
    return nullptr;
}

// Returns the place of the flag itself, so that the caller can write through it: the box three
// after the first of array a gives g_ribbonItemFlags[a][3]. Null means that no array covers the
// box.
int* RibbonFlagOfBox(int box) {
    for (int a = 0; a < kRibbonFlagArrays; ++a) {
        const int first = kRibbonFlagFirstBox[size_t(a)];
        if (box >= first && box < first + kRibbonFlagCounts[size_t(a)]) return &g_ribbonItemFlags[a][box - first];
    }
    return nullptr;
}

// Gives a ribbon button its own picture back, or the blank one of its image list. Buttons that show an icon of
// their own keep it (they have no image list): only their enabling shows the choice.
void ShowButtonPicture(platform::ui::Ribbon& ribbon, int command, int image, int blank, bool shown) {
    // One command can stand on the ribbon more than once, and each occurrence has to change.
    for (platform::ui::RibbonElement* element : ribbon.FindElements(command)) {
        if (element->ImageIndex() < 0) continue;
        // The blanks in use (17, 22 and 8) are real indexes, so a button blanked here is still one
        // with an image list and can get its picture back later.
        element->SetImage(shown ? image : blank);
        element->Widget()->update();
    }
}

} // namespace

// A user's click applies one box and saves. SetAll goes through OnBoxClicked too, which is why the
// saving sits in this handler and not in that method.
CConfigMenu::CConfigMenu(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    for (const BoxGroup& group : kBoxGroups)
        OnRange(Notify::Clicked, group.first, group.first + group.count - 1, [this](int box) {
            OnBoxClicked(box);
            SaveGeneralConfiguration();
        });
    On(Notify::Clicked, menuboxid::kSelectAll, [this] { SetAll(1); });
    On(Notify::Clicked, menuboxid::kDeselectAll, [this] { SetAll(0); });
}

void CConfigMenu::OnInitDialog() {
    setWindowIcon(platform::ui::IconById(2236));
}

void CConfigMenu::showEvent(QShowEvent* event) {
    // The pictures are drawn the first time the window shows: it is made, hidden, at every start, and drawing
    // its hundred pictures then would delay the first window for a window most starts never show.
    if (!m_picturesShown) {
        m_picturesShown = true;
        ShowPictures();
    }
    platform::ui::Dialog::showEvent(event);
}

void CConfigMenu::ShowPictures() {
    // Each box stands under the picture of the command it shows or hides.
    for (const MenuBox& entry : kMenuBoxes) {
        // The boxes of ribbon controls (sliders, lists) have no picture above them.
        if (entry.kind != BoxElement::Button && entry.kind != BoxElement::IconButton) continue;
        // A box without a label or without a group is skipped, and an icon that cannot be found
        // leaves its label as it was.
        auto* picture = ControlAs<QLabel>(entry.box + kBoxPictureOffset);
        const BoxGroup* group = GroupOfBox(entry.box);
        if (!picture || !group) continue;
        QIcon icon;
        if (entry.kind == BoxElement::Button)
            icon = platform::ui::ImageListById(group->largeImages).At(entry.image);
        else if (entry.kind == BoxElement::IconButton)
            icon = platform::ui::IconById(entry.image);
        if (!icon.isNull()) picture->setPixmap(icon.pixmap(32, 32));
    }
}

// Stores the choice first and then shows it. The flag is set even when there is no ribbon yet or
// the box has no row in the table.
void CConfigMenu::OnBoxClicked(int box) {
    const bool checked = IsChecked(box);
    if (int* flag = RibbonFlagOfBox(box)) *flag = checked ? 1 : 0;
    const MenuBox* entry = FindMenuBox(box);
    const BoxGroup* group = GroupOfBox(box);
    platform::ui::Ribbon* ribbon = g_mainFrame ? FrameRibbon(*g_mainFrame) : nullptr;
    if (entry && group && ribbon) {
        switch (entry->kind) {
        case BoxElement::Button:
            // The same index serves the large list in the window and the ribbon's own list, so the
            // two lists must keep their pictures in the same order.
            ShowButtonPicture(*ribbon, entry->command, entry->image, group->blank, checked);
            if (entry->command2) ShowButtonPicture(*ribbon, entry->command2, entry->image, group->blank, checked);
            // This button also carries a caption, which would remain beside the blank picture, so
            // it is emptied and restored along with it.
            if (entry->command == kIdPageViewButton2)
                for (platform::ui::RibbonElement* element : ribbon->FindElements(kIdPageViewButton2))
                    if (QToolButton* button = element->Button())
                        button->setText(checked ? QStringLiteral("Vue A4/Normale") : QString());
            break;
        case BoxElement::Control:
            for (platform::ui::RibbonElement* element : ribbon->FindElements(entry->command)) {
                element->Widget()->setVisible(checked);
                element->Widget()->update();
            }
            break;
        // Nothing to redraw for these kinds: the flag set above and the idle update requested
        // below carry the choice.
        case BoxElement::IconButton:
        case BoxElement::None:
            break;
        }
    }
    if (g_mainFrame) g_mainFrame->RequestIdleUpdate();
}

// Serves two boxes that act as push buttons, hence their own ticks are cleared first. A value
// other than 0 or 1 leaves the ticks of the groups alone and only applies them to the ribbon
// again.
void CConfigMenu::SetAll(int value) {
    SetCheck(menuboxid::kSelectAll, false);
    SetCheck(menuboxid::kDeselectAll, false);
    for (const BoxGroup& group : kBoxGroups)
        for (int box = group.first; box < group.first + group.count; ++box) {
            if (value == 0 || value == 1) SetCheck(box, value == 1);
            OnBoxClicked(box);
        }
    // One save for the whole window rather than one per box.
    SaveGeneralConfiguration();
}

// ---- enlarged pointers ----

namespace {

// The pause between the frames of the animated preview of each animated pointer, modes 16 to 29.
constexpr std::array<int, 14> kPreviewDelaysMs = {150, 150, 150, 150, 150, 150, 150, 150, 20, 100, 100, 300, 300, 100};
// Preview k shows mode 16 + k, so the first delay belongs to mode 16 and the ninth, 20 ms, to mode
// 24.
constexpr int kFirstAnimatedMode = 16;
// The three checks tie the tables together: 14 previews need 14 delays, 16 + 14 gives the 30
// modes, and each mode has a radio. A pointer added to one table alone stops the build.
static_assert(cursorid::kAnimatedPreviews.size() == kPreviewDelaysMs.size());
static_assert(kFirstAnimatedMode + int(kPreviewDelaysMs.size()) == kEnlargedCursorModes);
static_assert(cursorid::kRadios.size() == size_t(kEnlargedCursorModes));

} // namespace

// Makes the pointer follow g_enlargedCursor, then brings the window's radio in line, so a mode set
// outside the window shows there as well.
void ApplyEnlargedCursor() {
    const int id = platform::ui::EnlargedCursorId(g_enlargedCursor);
    const std::optional<platform::ui::DrawnCursor> cursor = id ? platform::ui::CursorById(id) : std::nullopt;
    // Mode 0, or a pointer that cannot be drawn: every window shows its own pointer.
    platform::ui::SetApplicationPointer(cursor ? *cursor : platform::ui::DrawnCursor{});
    // The window may not exist, and a mode out of range gives radio 0, which selects nothing.
    if (CCursor* w = EnlargedCursorsWindow) {
        const int radio = CCursor::RadioOfMode(g_enlargedCursor);
        if (radio && !w->IsChecked(radio)) w->SetCheck(radio, true);
    }
}

CCursor::CCursor(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    // Each handler keeps a copy of its radio's id, since the loop variable is gone when the click
    // comes.
    for (int radio : cursorid::kRadios)
        On(Notify::Clicked, radio, [this, radio] { OnRadio(radio); });
}

// The place in kRadios is the mode. Outside 0 to 29 the answer is 0, meaning no radio.
int CCursor::RadioOfMode(int mode) {
    return mode >= 0 && mode < kEnlargedCursorModes ? cursorid::kRadios[size_t(mode)] : 0;
}

// The reverse of RadioOfMode. It answers -1 for an unknown radio because 0 is a mode of its own.
int CCursor::ModeOfRadio(int radio) {
    for (size_t mode = 0; mode < cursorid::kRadios.size(); ++mode)
        if (cursorid::kRadios[mode] == radio) return int(mode);
    return -1;
}

void CCursor::OnRadio(int radio) {
    const int mode = ModeOfRadio(radio);
    // A click that leaves the radio unticked changes nothing.
    if (mode < 0 || !IsChecked(radio)) return;
    g_enlargedCursor = mode;
    ApplyEnlargedCursor();
}

namespace {

// The pictures of the window fit a box of this size, whatever the pointer's own size.
constexpr int kPreviewSize = 64;

// Only shrinks, and keeps the proportions: 128 x 96 becomes 64 x 48, while 48 x 32 comes back
// unchanged.
QPixmap FitPreview(const QPixmap& pointer) {
    if (pointer.isNull() || (pointer.width() <= kPreviewSize && pointer.height() <= kPreviewSize)) return pointer;
    return pointer.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

void CCursor::OnInitDialog() {
    SetCheck(cursorid::kKeepSystemPointers, true);
}

// Static picture k shows mode k + 1, since mode 0 has no drawing; animated preview k shows mode 16
// + k.
void CCursor::DrawPreviews() {
    for (size_t k = 0; k < cursorid::kStaticPictures.size(); ++k)
        if (auto* picture = ControlAs<QLabel>(cursorid::kStaticPictures[k]))
            picture->setPixmap(FitPreview(platform::ui::CursorPicture(platform::ui::EnlargedCursorId(int(k) + 1))));
    for (size_t k = 0; k < cursorid::kAnimatedPreviews.size(); ++k) {
        auto* picture = ControlAs<QLabel>(cursorid::kAnimatedPreviews[k]);
        const std::optional<platform::ui::DrawnCursor> cursor =
            platform::ui::CursorById(platform::ui::EnlargedCursorId(kFirstAnimatedMode + int(k)));
        // A pointer that cannot be drawn leaves its preview empty.
        if (!picture || !cursor || cursor->frames.empty()) continue;
        // Fitted once here, so that a tick of the timer only swaps finished pictures.
        std::vector<QPixmap> frames;
        for (const QCursor& frame : cursor->frames)
            frames.push_back(FitPreview(frame.pixmap()));
        picture->setPixmap(frames.front());
        // The animation plays while the window is shown (see RunAnimations); its timer dies with the picture.
        auto* timer = new QTimer(picture);
        timer->setObjectName(QStringLiteral("preview_animation"));
        timer->setInterval(kPreviewDelaysMs[k]);
        // The handler owns its copy of the frames and its position. Frame 0 is already on show, so
        // three frames play as 1, 2, 0; the empty case was skipped above, so the remainder has no
        // zero divisor.
        QObject::connect(timer, &QTimer::timeout, picture, [picture, frames, frame = size_t(0)]() mutable {
            if (!picture->isVisible()) return;
            frame = (frame + 1) % frames.size();
            picture->setPixmap(frames[frame]);
        });
    }
}

void CCursor::showEvent(QShowEvent* event) {
    // The window is made, hidden, at every start; its forty pointers are drawn when a pupil first opens it.
    if (!m_previewsDrawn) {
        m_previewsDrawn = true;
        DrawPreviews();
    }
    // Must follow DrawPreviews, which creates the timers this looks for, and stands outside the
    // test because every later show has to start them again.
    RunAnimations(true);
    platform::ui::Dialog::showEvent(event);
}

void CCursor::hideEvent(QHideEvent* event) {
    RunAnimations(false);
    platform::ui::Dialog::hideEvent(event);
}

void CCursor::RunAnimations(bool run) {
    // The timers belong to the labels and not to the window; findChildren also searches below
    // direct children, and the name must match the one given in DrawPreviews.
    for (QTimer* timer : findChildren<QTimer*>(QStringLiteral("preview_animation"))) {
        // Starting a running timer would begin its interval anew, hence the test.
        if (run && !timer->isActive()) timer->start();
        if (!run) timer->stop();
    }
}

// ---- magnifier settings ----

namespace {

// The row of the height list is the index here. The steps widen from 25 to 50 above 100 and to 100
// above 300, so no formula like the one for the width would do.
constexpr int kLensHeights[] = {25, 50, 75, 100, 150, 200, 250, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200};

} // namespace

CDialConfigLoupe::CDialConfigLoupe(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    for (int combo : {loupeid::kWidthCombo, loupeid::kHeightCombo, loupeid::kZoomCombo})
        On(Notify::SelChange, combo, [this] { OnSettingChanged(); });
    for (int button :
         {loupeid::kRectangular, loupeid::kElliptic, loupeid::kBorder, loupeid::kHighResolution, loupeid::kInvert})
        On(Notify::Clicked, button, [this] { OnSettingChanged(); });
}

// Reads all controls into the members whichever of them changed, so one handler serves every list
// and button. The magnifier is told separately, by SendToMagnifier.
void CDialConfigLoupe::OnSettingChanged() {
    // Row 0 is 100 and row 4 is 500. With no row selected the former width stays, and the height
    // below behaves the same way.
    if (CurSel(loupeid::kWidthCombo) >= 0) m_width = 100 * CurSel(loupeid::kWidthCombo) + 100;
    const int height = CurSel(loupeid::kHeightCombo);
    if (height >= 0 && height < int(std::size(kLensHeights))) m_height = kLensHeights[height];
    // Unlike the width and height, the zoom does not keep its former value without a selection:
    // row 0 and no row both give 1.5.
    switch (CurSel(loupeid::kZoomCombo)) {
    case 1:
        m_zoom = 2.0;
        break;
    case 2:
        m_zoom = 2.5;
        break;
    case 3:
        m_zoom = 3.0;
        break;
    case 4:
        m_zoom = 4.0;
        break;
    case 5:
        m_zoom = 5.0;
        break;
    default:
        m_zoom = 1.5;
        break;
    }
    if (IsChecked(loupeid::kRectangular))
        m_elliptic = 0;
    else if (IsChecked(loupeid::kElliptic))
        m_elliptic = 1;
    m_border = IsChecked(loupeid::kBorder) ? 1 : 0;
    // Stored the other way round: high resolution is mode 0.
    m_lensMode = IsChecked(loupeid::kHighResolution) ? 0 : 1;
    m_invert = IsChecked(loupeid::kInvert) ? 1 : 0;
}

// Controls and members are both set by hand and have to agree: width row 4 is 100 * 4 + 100 = 500,
// height row 8 is 400 and zoom row 3 is 3.0. Change a default in both places.
void CDialConfigLoupe::ResetDefaults() {
    SetCurSel(loupeid::kWidthCombo, 4);
    SetCurSel(loupeid::kHeightCombo, 8);
    SetCurSel(loupeid::kZoomCombo, 3);
    SetCheck(loupeid::kElliptic, true);
    SetCheck(loupeid::kRectangular, false);
    SetCheck(loupeid::kBorder, true);
    SetCheck(loupeid::kHighResolution, true);
    SetCheck(loupeid::kInvert, false);
    m_width = 500;
    m_height = 400;
    m_zoom = 3.0;
    m_elliptic = 1;
    m_border = 1;
    m_lensMode = 0;
    m_invert = 0;
    SendToMagnifier();
}

// The border goes before the shape in this call; all the arguments are numbers, so a swap would
// compile unnoticed. The zooms offered, such as 1.5 and 2.5, are exact in float. A null call
// pointer sends nothing.
void CDialConfigLoupe::SendToMagnifier() const {
    if (g_magnifierSetConf)
        g_magnifierSetConf(m_width, m_height, float(m_zoom), m_border, m_elliptic, m_lensMode, m_invert);
}
