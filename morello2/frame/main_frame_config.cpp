// The general configuration file "defaut2.cm": one description of its fields, used both to write the settings of
// the tool windows and to read them back, with the checks that keep a foreign or damaged file from being applied.
#include "morello2/frame/main_frame.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/control_ids.h"
#include "morello2/app/editor_rules.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_view.h"
#include "morello2/documents/document_windows.h"
#include "morello2/frame/colouring_link.h"
#include "morello2/frame/config_stream.h"
#include "morello2/frame/frame_state.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <unistd.h>

#include <fstream>
#include <iterator>

namespace {

using platform::ui::Dialog;

QColor ToQColor(platform::ColorRef c) {
    return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
}

// The general configuration is a few kilobytes; anything far larger in its place is not one.
constexpr std::uintmax_t kMaxConfigurationBytes = 1024 * 1024;

// The choice of combo 13341 kept between runs only when the configuration's usual place cannot be written:
// otherwise every start reads the usual copy, and the documents copy is loaded by hand.
constexpr const char* kLocationSection = "1.2";
constexpr const char* kLocationEntry = "ConfigurationInDocuments";

constexpr const char* kDefaultConfigurationName = "defaut2.cm";

std::function<bool(const std::string&)> g_folderWritableTest;

bool FolderWritable(const std::string& folder) {
    if (g_folderWritableTest) return g_folderWritableTest(folder);
    return ::access(platform::PathFrom1252(folder).c_str(), W_OK) == 0;
}

// The folder of the configuration's usual place (combo 13341 on item 0).
std::string UsualConfigurationFolder() {
    return platform::PathTo1252(
        platform::PathFrom1252(platform::UserFilePath(kDefaultConfigurationName)).parent_path());
}

// Text fields of the file: the block is fixed; the reader never takes more than the block minus its terminator.
constexpr size_t kText255 = 255, kText200 = 200, kText100 = 100;

// The offsets of the base block's text fields, for the test that a file is one of ours.
constexpr size_t kTextFieldOffsets[] = {32, 291, 554};
// The constants a file writes before the voice's name (an older file has the voice's index there), and before the
// line colour of the following (an older file has field 43 there).
constexpr int kVoiceByNameMark = 678, kFollowColoursMark = 800;

// A configuration of ours starts with eight colours and three texts; a file whose first bytes are not that is
// another kind of ".cm" (a project, a profile or colouring file) or damaged, and is not applied.
bool LooksLikeConfiguration(const std::string& bytes) {
    if (bytes.size() < size_t(kConfigurationMinimumSize)) return false;
    for (size_t i = 0; i < 8; ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
        if (p[3] != 0) return false; // a colour never uses the high byte
    }
    for (size_t offset : kTextFieldOffsets) {
        const std::string_view block(bytes.data() + offset, kText255);
        const size_t end = block.find('\0');
        if (end == std::string_view::npos) return false;
        for (size_t i = 0; i < end; ++i)
            if (static_cast<unsigned char>(block[i]) < 0x20) return false;
    }
    return true;
}

// A combo field: the selected item, and on reading an index of the list (or -1), anything else ignored.
void Combo(ConfigStream& s, Dialog* w, int id) {
    const std::optional<int> v = s.Int(w ? w->CurSel(id) : -1);
    if (v && w && *v >= -1 && *v < w->ItemCount(id)) w->SetCurSel(id, *v);
}

// A check-box field; `then` runs after the box took the state read.
void Check(ConfigStream& s, Dialog* w, int id, const std::function<void(int)>& then = {}) {
    const std::optional<int> v = s.Int(w && w->IsChecked(id) ? 1 : 0);
    if (!v || !w) return;
    w->SetCheck(id, *v != 0);
    if (then) then(w->IsChecked(id) ? 1 : 0);
}

void Slider(ConfigStream& s, Dialog* w, int id, const std::function<void(int)>& then = {}) {
    const std::optional<int> v = s.Int(w ? w->Pos(id) : 0);
    if (!v || !w) return;
    w->SetPos(id, *v);
    // What follows the slider gets its position, held within the slider's range, never the file's raw number.
    if (then) then(w->Pos(id));
}

// A colour kept in a variable and shown in a button.
void Colour(ConfigStream& s, platform::ColorRef& value, Dialog* w, int id) {
    const std::optional<int> v = s.Int(int(value));
    if (!v) return;
    value = platform::ColorRef(*v) & 0xFFFFFF;
    if (w) w->SetColour(id, ToQColor(value));
}

void IntValue(ConfigStream& s, int& value) {
    if (const std::optional<int> v = s.Int(value)) value = *v;
}

// An int that is written and skipped on reading.
void Skipped(ConfigStream& s, int value) {
    s.Int(value);
}

// A ribbon combo of the frame's ribbon state.
void RibbonCombo(ConfigStream& s, RibbonControls& ribbon, int id) {
    const std::optional<int> v = s.Int(ribbon.Selection(id));
    if (v && *v >= -1 && *v < int(ribbon.Items(id).size())) ribbon.SetSelection(id, *v);
}

// The flags of one ribbon array as check boxes of the menu customisation window: flags first..last (1-based).
void RibbonFlags(ConfigStream& s, int array, int first, int last, bool applied) {
    Dialog* w = MenuCustomisationWindow;
    for (int f = first; f <= last; ++f) {
        const std::optional<int> v = s.Int(g_ribbonItemFlags[array][f - 1]);
        if (v && applied && w) w->SetCheck(kRibbonFlagFirstBox[size_t(array)] + f - 1, *v != 0);
    }
}

// A window rectangle as the file keeps it: left, top, bottom, right.
struct FileRect {
    int left = 0, top = 0, bottom = 0, right = 0;
};

// The window whose frame stands for a window not shown yet: the main window, which the same window manager
// decorates; the window itself once it has been shown.
const QWidget* FrameMeasure(const QWidget* window) {
    if (window->isVisible()) return window;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->inherits("QMainWindow")) return top;
    return window;
}

// True while a window has no frame of its own yet (never shown): its position is where its frame will go.
bool FrameUnknown(const QWidget* window) {
    return !window->isVisible() && window->frameGeometry() == window->geometry();
}

// The window's outer rectangle, frame included. A window never shown has no frame yet: its size is taken with the
// frame ApplyRect gives it, so that a rectangle read and written again stays the same.
QRect OuterRect(const QWidget* window) {
    if (!window) return {};
    const QRect outer = window->frameGeometry();
    if (!FrameUnknown(window)) return outer;
    const QWidget* measured = FrameMeasure(window);
    return QRect(outer.topLeft(), outer.size() + (measured->frameGeometry().size() - measured->geometry().size()));
}

std::optional<FileRect> Rect(ConfigStream& s, QWidget* window) {
    const QRect g = OuterRect(window);
    const auto l = s.Int(g.left()), t = s.Int(g.top()), b = s.Int(g.top() + g.height()),
               r = s.Int(g.left() + g.width());
    if (!s.Reading() || !s.Good()) return std::nullopt;
    return FileRect{*l, *t, *b, *r};
}

QSize PrimaryScreenSize() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->geometry().size();
    return {1024, 768};
}

// Moves a window to a saved rectangle when its corner lies well inside the screen; returns true when applied.
bool ApplyRect(QWidget* window, const FileRect& r) {
    const QSize screen = PrimaryScreenSize();
    if (!window || !(r.left > 0 && r.left < screen.width() - 30 && r.top > 0 && r.top < screen.height() - 30))
        return false;
    // The rectangle is the window's outer one, frame included, as it was written. A window not shown yet has no
    // frame to measure: it takes the main window's, which the same window manager decorates, so that a bar shown
    // later lands where it was rather than a title bar lower at every start.
    const QWidget* measured = FrameMeasure(window);
    const QSize frame = measured->frameGeometry().size() - measured->geometry().size();
    const QSize inside(std::max(1, r.right - r.left - frame.width()), std::max(1, r.bottom - r.top - frame.height()));
    if (FrameUnknown(window)) {
        // The window manager puts the frame of a window shown for the first time where the window was moved.
        window->move(r.left, r.top);
        window->resize(inside);
    } else {
        const QPoint inset = measured->geometry().topLeft() - measured->frameGeometry().topLeft();
        window->setGeometry(QRect(QPoint(r.left + inset.x(), r.top + inset.y()), inside));
    }
    window->raise();
    return true;
}

bool MarkerFile(const char* name) {
    return FileExists(g_appFolder + "/" + name);
}

} // namespace

// ---- the fields, in the file's order ----

namespace {

void TransferBaseBlock(ConfigStream& s, CMainFrame& frame) {
    CDialogDC* pred = PredictionSettingsWindow;
    DialogSynt* synt = SynthesisSettingsWindow;

    // 1-6: the syllable colours (restored by the colouring configuration).
    for (platform::ColorRef c : SyllableColours())
        Skipped(s, int(c));
    // 7-8: the suggestion list's colours.
    platform::ColorRef listText = pred ? pred->listTextColour : platform::Rgb(100, 100, 180);
    platform::ColorRef listBack = pred ? pred->listBackColour : platform::Rgb(255, 255, 255);
    Colour(s, listText, pred, predictid::kTextSample);
    Colour(s, listBack, pred, predictid::kBackSample);
    if (pred) {
        pred->listTextColour = listText;
        pred->listBackColour = listBack;
    }
    // 9-10: the suggestion list's font.
    if (auto v = s.Text(kText255, g_defaultCharFormat.faceName))
        g_defaultCharFormat.faceName = v->substr(0, kFaceNameMax);
    // Sizes beyond what a text can have come from a damaged file and are not taken.
    if (auto v = s.Int(g_defaultCharFormat.height); v && IsValidFontSizeTwips(*v)) g_defaultCharFormat.height = *v;
    // 11-13: the text's font, unless the colouring configuration gave it.
    const bool keepFont = FontFromColouringConfig();
    if (auto v = s.Text(kText255, g_fontName); v && !keepFont) g_fontName = *v;
    if (auto v = s.Int(g_fontSize); v && !keepFont && IsValidFontSizePoints(*v)) g_fontSize = *v;
    if (auto v = s.Int(int(g_textColour)); v && !keepFont) g_textColour = platform::ColorRef(*v) & 0xFFFFFF;
    // 14-16: the font of the completions shown in the text.
    if (auto v = s.Text(kText255, g_suggestionListFontName)) g_suggestionListFontName = *v;
    if (auto v = s.Int(g_suggestionListFontSize); v && IsValidFontSizePoints(*v)) g_suggestionListFontSize = *v;
    if (auto v = s.Int(int(g_suggestionListFontColour))) g_suggestionListFontColour = platform::ColorRef(*v) & 0xFFFFFF;
    // 17-27: the prediction settings.
    // The boxes whose handlers settle more than their own flag run those handlers once read back.
    const auto reading = s.Reading();
    Check(s, pred, predictid::kLimitFive, [pred, reading](int) {
        if (reading) pred->OnLimitSuggestions();
    });
    // The keypad box read back also makes the digits choose, or the box would say one thing and the keys another.
    Check(s, pred, predictid::kKeypad, [reading](int c) {
        if (reading) SetDictionaryOption(c);
    });
    Check(s, pred, predictid::kHideNumbers, [pred, reading](int checked) {
        g_showSuggestionNumbers = checked ? 0 : 1;
        if (reading) pred->OnLimitSuggestions(); // hides the number labels when they are to be hidden
    });
    if (auto v = s.Int(g_spaceSelectsFirst)) {
        g_spaceSelectsFirst = *v != 0 ? 1 : 0;
        if (pred) {
            pred->SetCheck(predictid::kSpaceSelects, g_spaceSelectsFirst != 0);
            if (reading) pred->OnSpaceSelectsFirst();
        }
    }
    Check(s, pred, predictid::kEndInText);
    Check(s, pred, predictid::kAbbreviations, [](int c) { g_useAbbreviations = c; });
    Check(s, pred, predictid::kAddWords, [](int c) { g_addNewWords = c; });
    Check(s, pred, predictid::kSpellWhileTyping, [](int c) { g_checkSpellingWhileTyping = c; });
    Check(s, pred, predictid::kFollowCaret, [](int c) { g_listFollowsCaret = c; });
    Check(s, pred, predictid::kNoRepeatFirst, [pred, reading](int) {
        if (reading) pred->OnNoRepeatFirstWord();
    });
    Check(s, pred, predictid::kNoRepeatList, [pred, reading](int) {
        if (reading) pred->OnNoRepeatList();
    });
    // 28-35: echo, follow mode, speeds and volume.
    Check(s, synt, synthid::kReadTypedWord);
    Check(s, synt, synthid::kEchoInEditor);
    Check(s, synt, synthid::kSpellTypedWord, [](int c) { g_spellTypedWord = c; });
    Check(s, synt, synthid::kReadTypedSentence, [](int c) { g_readTypedSentence = c; });
    Check(s, synt, synthid::kFollowWordColour, [synt](int c) { synt->m_followWordColour = c; });
    Slider(s, synt, synthid::kRate, [&frame, synt](int pos) {
        synt->m_rate = synt->Pos(synthid::kRate) - 10;
        frame.Ribbon().SetText(kIdSpeedSlider, std::to_string(pos * 10));
    });
    Slider(s, synt, synthid::kSpellingRate, [synt](int) { synt->m_spellingRate = synt->Pos(synthid::kSpellingRate); });
    Slider(s, synt, synthid::kVolume);
    // 36-38: the voice, by name; an older file has its index in place of the constant.
    const int selected = synt ? synt->CurSel(synthid::kVoice) : -1;
    if (!s.Reading()) {
        s.Int(kVoiceByNameMark);
        s.Int(selected);
        s.Text(kText200, selected >= 0 && selected < g_voiceCount ? g_voiceNames[size_t(selected)] : std::string());
    } else if (const std::optional<int> constant = s.Int(kVoiceByNameMark)) {
        if (*constant == kVoiceByNameMark) {
            s.Int(0);
            if (const std::optional<std::string> name = s.Text(kText200, {})) {
                for (int i = 0; i < g_voiceCount; ++i)
                    if (g_voiceNames[size_t(i)] == *name && synt && i < synt->ItemCount(synthid::kVoice)) {
                        synt->SetCurSel(synthid::kVoice, i);
                        frame.SelectVoice(i, 0);
                        frame.Ribbon().SetSelection(kIdVoiceCombo, i);
                        frame.SyncVoiceLanguageImage();
                        break;
                    }
            }
        } else if (synt && *constant >= 0 && *constant < synt->ItemCount(synthid::kVoice) && *constant < g_voiceCount) {
            synt->SetCurSel(synthid::kVoice, *constant);
            frame.SelectVoice(*constant, 0);
            frame.Ribbon().SetSelection(kIdVoiceCombo, *constant);
        }
    }
    // 39-45: follow colours and reading options; an older file has field 43 in place of the constant 800.
    platform::ColorRef wordColour = synt ? synt->m_wordColour : platform::Rgb(255, 255, 0);
    Colour(s, wordColour, synt, synthid::kWordColour);
    if (synt) synt->m_wordColour = wordColour;
    const std::optional<int> constant800 = s.Int(kFollowColoursMark);
    if (!s.Reading() || (constant800 && *constant800 == kFollowColoursMark)) {
        platform::ColorRef lineColour = synt ? synt->m_lineColour : platform::Rgb(198, 212, 244);
        Colour(s, lineColour, synt, synthid::kLineColour);
        if (synt) synt->m_lineColour = lineColour;
        Check(s, synt, synthid::kFollowWordAndLine);
        Check(s, synt, synthid::kHideEditorAfterReading);
    } else if (constant800 && synt) {
        synt->SetCheck(synthid::kHideEditorAfterReading, *constant800 != 0);
    }
    Check(s, synt, synthid::kOpenEditorOnReading, [](int) {
        if (ReadingBar) ReadingBar->ShowOpenEditorOnRead();
    });
    Check(s, synt, synthid::kNumpadCommands, [&frame](int c) { frame.RegisterNumpadHotKeys(c); });
    // 46: a hidden box of the reading bar, dropped on reading.
    Skipped(s, ReadingBar && ReadingBar->IsChecked(readbarid::kHiddenBox) ? 1 : 0);
    // 47-54: the magnifier.
    if (s.Marker(104)) {
        CDialConfigLoupe* m = MagnifierSettingsWindow;
        int lensMode = m ? m->m_lensMode : 0, elliptic = m ? m->m_elliptic : 1, border = m ? m->m_border : 1,
            invert = m ? m->m_invert : 0;
        IntValue(s, lensMode);
        IntValue(s, elliptic);
        IntValue(s, border);
        IntValue(s, invert);
        if (m && s.Reading() && s.Good()) {
            m->m_lensMode = lensMode;
            m->m_elliptic = elliptic;
            m->m_border = border;
            m->m_invert = invert;
            m->SetCheck(loupeid::kHighResolution, lensMode == 0);
            m->SetCheck(loupeid::kRectangular, elliptic == 0);
            m->SetCheck(loupeid::kElliptic, elliptic != 0);
            m->SetCheck(loupeid::kBorder, border != 0);
            m->SetCheck(loupeid::kInvert, invert != 0);
        }
        Combo(s, m, loupeid::kWidthCombo);
        Combo(s, m, loupeid::kHeightCombo);
        Combo(s, m, loupeid::kZoomCombo);
        // The seven values follow the controls just restored (no zoom chosen gives 1.5), and the magnifier
        // library takes them.
        if (m && s.Reading() && s.Good()) {
            m->OnSettingChanged();
            m->SendToMagnifier();
        }
    }
    // 55-58: following by the magnifier.
    if (s.Marker(105)) {
        Check(s, synt, synthid::kFollowMagnifier, [synt](int c) { synt->m_followMagnifier = c; });
        Check(s, synt, synthid::kMagnifierInvert, [synt](int c) { synt->m_magnifierInvert = c; });
        Check(s, synt, synthid::kMagnifierHighRes, [synt](int c) { synt->m_magnifierHighRes = c; });
    }
    // 59-63: pauses.
    if (s.Marker(104)) {
        Combo(s, synt, synthid::kPauseList1);
        Combo(s, synt, synthid::kPauseList2);
        IntValue(s, g_commaPause);
        IntValue(s, g_sentenceEndPause);
    }
    // 64-67: constants of an older form.
    if (s.Marker(103)) {
        Skipped(s, 0);
        Skipped(s, 0);
        Skipped(s, 1);
    }
    // 68-71: speech recognition.
    if (s.Marker(109)) {
        CCABR2* r = RecognitionSettingsWindow;
        const std::optional<int> server = s.Int(r ? r->CurSel(recoid::kServer) : 0);
        if (server && r) {
            const int item = std::min(*server, 1);
            if (item >= -1 && item < r->ItemCount(recoid::kServer)) r->SetCurSel(recoid::kServer, item);
        }
        Combo(s, r, recoid::kLanguage);
        Slider(s, r, recoid::kSlider);
    }
}

void TransferGroups(ConfigStream& s, CMainFrame& frame) {
    CDialogDC* pred = PredictionSettingsWindow;
    DialogSynt* synt = SynthesisSettingsWindow;
    CDialSuppr* ocr = OcrSettingsWindow;
    CProfils* profiles = ProfilesWindow;
    RibbonControls& ribbon = frame.Ribbon();
    (void)pred;

    if (s.Marker(203)) {
        Combo(s, synt, synthid::kNumberReading);
        if (s.Reading() && s.Good() && synt && synt->CurSel(synthid::kNumberReading) >= 0)
            g_numberingCountry = synt->CurSel(synthid::kNumberReading);
    }
    if (s.Marker(204)) Check(s, synt, synthid::kFollowKaraoke, [synt](int c) { synt->m_followKaraoke = c; });
    if (s.Marker(205)) RibbonCombo(s, ribbon, viewcmd::kLineSpacing);
    if (s.Marker(206)) RibbonCombo(s, ribbon, viewcmd::kCharSpacing);
    if (s.Marker(207)) {
        if (auto v = s.Text(kText100, g_ignoredCharacters)) {
            g_ignoredCharacters = *v;
            if (synt) synt->SetText1252(synthid::kUnreadCharacters, g_ignoredCharacters);
        }
    }
    if (s.Marker(208)) {
        Check(s, synt, synthid::kFollowTextColour, [synt](int c) {
            synt->m_followTextColour = c;
            if (!c) return;
            for (int id : {synthid::kFollowWordColour, synthid::kFollowWordAndLine, synthid::kFollowKaraoke,
                           synthid::kFollowMagnifier, synthid::kFollowWindowsHighlight})
                synt->SetCheck(id, false);
            synt->m_followWordColour = synt->m_followWordAndLine = synt->m_followKaraoke = 0;
            synt->m_followMagnifier = synt->m_followWindowsHighlight = 0;
            g_highlightBySelection = 0;
        });
    }
    if (s.Marker(209)) {
        const std::vector<int> current = frame.QuickAccessCommands();
        const std::optional<int> count = s.Int(int(current.size()));
        if (!s.Reading()) {
            for (int id : current)
                s.Int(id);
        } else if (count && *count > kQuickAccessCapacity) {
            // Not a count of ours: the rest of the file cannot be placed.
            s.Stop();
        } else if (count && *count > 0) {
            std::vector<int> ids;
            for (int i = 0; i < *count; ++i)
                if (const std::optional<int> id = s.Int(0); id && *id > 0 && *id <= 0xFFFF) ids.push_back(*id);
            if (s.Good()) frame.SetQuickAccessCommands(ids);
        }
    }
    if (s.Marker(210)) {
        for (int f = 1; f <= 15; ++f)
            Skipped(s, g_ribbonItemFlags[0][f - 1]);
        for (int f = 1; f <= 14; ++f)
            Skipped(s, g_ribbonItemFlags[2][f - 1]);
        for (int f = 1; f <= 8; ++f)
            Skipped(s, g_ribbonItemFlags[3][f - 1]);
        for (int f = 1; f <= 8; ++f)
            Skipped(s, g_ribbonItemFlags[1][f - 1]);
    }
    if (s.Marker(211)) Check(s, RecognitionSettingsWindow, recoid::kUseTarget);
    if (s.Marker(212)) IntValue(s, g_nextVoiceNoteNumber);
    if (s.Marker(213)) {
        if (auto v = s.Int(g_readingPunctuation); v && synt) {
            synt->SetCheck(synthid::kReadPunctuation, *v != 0);
            g_readingPunctuation = synt->IsChecked(synthid::kReadPunctuation) ? 1 : 0;
        }
    }
    if (s.Marker(214)) {
        CLignes* lines = AlternateLinesWindow;
        const std::array<int, 6>& buttons = linecolourid::kColourButtons;
        for (int i = 0; i < 6; ++i) {
            platform::ColorRef c = lines ? lines->colours[i] : 0;
            Colour(s, c, lines, buttons[size_t(i)]);
            if (lines) lines->colours[i] = c;
        }
    }
    if (s.Marker(215)) {
        RibbonFlags(s, 0, 1, 18, true);
        RibbonFlags(s, 2, 1, 15, true);
        RibbonFlags(s, 3, 1, 11, true);
        RibbonFlags(s, 1, 1, 8, true);
        if (auto v = s.Int(synt ? synt->CurSel(synthid::kWordPause) : g_wordPauseIndex); v && *v >= 0 && *v <= 4) {
            g_wordPauseIndex = *v;
            if (synt) synt->SetCurSel(synthid::kWordPause, *v);
            ribbon.SetSelection(kIdWordPauseCombo, *v);
        }
    }
    if (s.Marker(216)) Check(s, synt, synthid::kEchoInOtherPrograms);
    if (s.Marker(217)) {
        for (int id :
             {ocrid::kLaunchDoubleClick, ocrid::kLaunchRightButton, ocrid::kCancelRightButton, ocrid::kCancelEscape})
            Check(s, ocr, id);
        Combo(s, ocr, ocrid::kQuality);
        Combo(s, ocr, ocrid::kAutoLaunch);
        // The automatic start follows the stored choice.
        if (s.Reading() && ocr) ocr->FollowAutoLaunchChoice();
    }
    if (s.Marker(218)) Check(s, ocr, ocrid::kNewWindowEachTime);
    if (s.Marker(219)) Check(s, ocr, ocrid::kAppendToText);
    if (s.Marker(220)) {
        if (MarkerFile("cext7"))
            Combo(s, ocr, ocrid::kLanguage);
        else
            Skipped(s, ocr ? ocr->CurSel(ocrid::kLanguage) : 0);
    }
    if (s.Marker(221)) {
        RibbonCombo(s, ribbon, viewcmd::kFontName);
        RibbonCombo(s, ribbon, viewcmd::kFontSize);
    }
    if (s.Marker(222)) Check(s, ocr, ocrid::kKeepEditorHidden);
    if (s.Marker(223)) Skipped(s, synt && synt->IsChecked(synthid::kOnlyExternalReaderAtStart) ? 1 : 0);
    if (s.Marker(224)) Skipped(s, ReadingBar && ReadingBar->isVisible() ? 1 : 0);
    if (s.Marker(225)) {
        if (auto v = s.Int(g_currentProfile); v && *v >= 0 && *v < kProfileCapacity) g_currentProfile = *v;
        Check(s, profiles, profileid::kAutoApply);
    }
    if (s.Marker(226)) Check(s, synt, synthid::kReadWithoutCopying);
    if (s.Marker(227)) Skipped(s, ReadingBar && ReadingBar->isVisible() ? 1 : 0);
    if (s.Marker(228)) Check(s, profiles, profileid::kNewWindowEachTarget);
    if (s.Marker(229)) Check(s, profiles, profileid::kAppendToProfileDocument);
    if (s.Marker(230)) {
        Check(s, synt, synthid::kPauseBetweenSyllables);
        Check(s, synt, synthid::kKeepFinalMuteESyllable);
    }
    if (s.Marker(231)) RibbonFlags(s, 1, 9, 13, true);
    if (s.Marker(232)) RibbonFlags(s, 0, 19, 20, true);
    if (s.Marker(233)) {
        const int visible = RecognitionBar && RecognitionBar->isVisible() ? 1 : 0;
        const std::optional<int> v = s.Int(visible);
        if (!s.Reading() ? visible == 1 : (v && *v == 1)) {
            const std::optional<FileRect> r = Rect(s, RecognitionBar);
            if (r && ApplyRect(RecognitionBar, *r)) RecognitionBar->ShowNoActivate();
        }
    }
    if (s.Marker(234)) {
        const int visible = ReadingBar && ReadingBar->isVisible() ? 1 : 0;
        const std::optional<int> v = s.Int(visible);
        if (!s.Reading() ? visible == 1 : (v && *v == 1)) Rect(s, ReadingBar);
    }
    if (s.Marker(235)) {
        Check(s, synt, synthid::kOnlyExternalReaderAtStart, [](int c) {
            if (c) g_minimiseEditorAtStart = 1;
        });
    }
    if (s.Marker(236)) RibbonFlags(s, 2, 16, 17, true);
    if (s.Marker(237)) Check(s, synt, synthid::kKeepCapitalWords);
    if (s.Marker(238)) Check(s, profiles, profileid::kPasteBack);
    if (s.Marker(239))
        Check(s, synt, synthid::kFollowWindowsHighlight, [synt](int c) {
            synt->m_followWindowsHighlight = c;
            g_highlightBySelection = c;
        });
    if (s.Marker(240)) {
        ConfigCV* cv = ConsonantVowelWindow;
        Combo(s, cv, vowelid::kStyle);
        platform::ColorRef vt = cv ? cv->vowelText : 0, vb = cv ? cv->vowelBack : 0, ct = cv ? cv->consonantText : 0,
                           cb = cv ? cv->consonantBack : 0;
        Colour(s, vt, cv, vowelid::kVowelText);
        Colour(s, vb, cv, vowelid::kVowelBack);
        Colour(s, ct, cv, vowelid::kConsonantText);
        Colour(s, cb, cv, vowelid::kConsonantBack);
        if (cv) {
            cv->vowelText = vt;
            cv->vowelBack = vb;
            cv->consonantText = ct;
            cv->consonantBack = cb;
        }
    }
    if (s.Marker(241)) {
        if (auto v = s.Int(g_liveProfileApply)) {
            g_liveProfileApply = *v != 0 ? 1 : 0;
            frame.RequestIdleUpdate();
        }
    }
    if (s.Marker(242)) Rect(s, RecognitionBar);
    if (s.Marker(243)) {
        const int visible = ReadingBar && ReadingBar->isVisible() ? 1 : 0;
        const std::optional<int> v = s.Int(visible);
        if (!s.Reading() ? visible == 1 : (v && *v == 1)) {
            const std::optional<FileRect> r = Rect(s, ReadingBar);
            const int width = r ? r->right - r->left : 0, height = r ? r->bottom - r->top : 0;
            if (r && width > 200 && width < 900 && height > 50 && height < 90) ApplyRect(ReadingBar, *r);
        }
    }
    if (s.Marker(244)) {
        const std::optional<FileRect> r = Rect(s, RecognitionBar);
        if (r) ApplyRect(RecognitionBar, *r);
    }
    if (s.Marker(245)) Check(s, synt, synthid::kKeepSourceFormat);
    if (s.Marker(246)) Check(s, ocr, ocrid::kAdaptToProfile);
    if (s.Marker(247)) {
        const std::optional<int> back = s.Int(int(g_defaultBackColour));
        const std::optional<int> active = s.Int(g_pageIsWhite ? 0 : 1);
        if (back && active) {
            g_defaultBackColour = platform::ColorRef(*back) & 0xFFFFFF;
            g_pageIsWhite = *active ? 0 : 1;
            ribbon.SetColour(kIdPageColourButton, g_defaultBackColour);
        }
    }
    if (s.Marker(248)) {
        const std::optional<int> a4 = s.Int(g_a4PageView);
        const std::optional<int> markers = s.Int(frame.lineMarkersOn);
        if (a4 && markers) {
            g_a4PageView = *a4 ? 1 : 0;
            frame.lineMarkersOn = *markers ? 1 : 0;
            frame.SyncLineMarkers();
        }
    }
    if (s.Marker(249)) {
        Check(s, WebPageWindow, webimportid::kTextOnly);
        Check(s, WebPageWindow, webimportid::kRemoveLinks);
    }
    if (s.Marker(250)) {
        if (auto v = s.Int(synt ? synt->m_followWordAndLine : 0); v && synt) {
            synt->m_followWordAndLine = *v ? 1 : 0;
            synt->SetCheck(synthid::kFollowWordAndLine, *v != 0);
        }
    } else if (s.Reading() && synt) {
        synt->m_followWordAndLine = 0;
        synt->SetCheck(synthid::kFollowWordAndLine, false);
    }
    if (s.Marker(251)) RibbonCombo(s, ribbon, kIdWorkLocationCombo);
    if (s.Marker(252))
        Check(s, PronunciationsWindow, pronid::kDoNotUse, [](int c) { g_useCustomPronunciations = c ? 0 : 1; });
    if (s.Marker(253)) {
        if (auto v = s.Int(g_enlargedCursor); v && *v >= 0 && *v <= 29) g_enlargedCursor = *v;
        CCursor* cursors = EnlargedCursorsWindow;
        // The file keeps the radios of the modes 1 to 7, then 0, then 8 to 28.
        const auto& modes = cursorid::kRadios;
        std::vector<int> radios(modes.begin() + 1, modes.begin() + 8);
        radios.push_back(modes[0]);
        radios.insert(radios.end(), modes.begin() + 8, modes.begin() + 29);
        for (int id : radios)
            Check(s, cursors, id);
    }
}

// The work the reader does after the last group, whatever groups the file held.
void AfterReading(CMainFrame& frame) {
    if (DialogSynt* synt = SynthesisSettingsWindow) {
        const int flags[6] = {synt->m_followWindowsHighlight, synt->m_followWordColour, synt->m_followWordAndLine,
                              synt->m_followKaraoke,          synt->m_followTextColour, synt->m_followMagnifier};
        int item = 6;
        for (int i = 0; i < 6; ++i)
            if (flags[i]) item = i;
        frame.Ribbon().SetSelection(kIdFollowModeCombo, item);
    }
    // The customisation boxes are applied: each flag takes its box's state and the ribbon shows it.
    if (CConfigMenu* w = MenuCustomisationWindow) w->SetAll(-1);
    ApplyEnlargedCursor();
    frame.RequestIdleUpdate();
    // The text takes the line and character spacing, font and highlight that the file restored into the ribbon.
    // The ribbon shows the font and size the file (or the colouring file, which has the last word on them) gave,
    // so the font commands below apply those and not what the combos showed before.
    // A font this machine does not have is left as the user's choice; the text keeps a font it can show.
    RibbonControls& ribbon = frame.Ribbon();
    const bool knownFont = ribbon.HasItem(viewcmd::kFontName, g_fontName);
    if (knownFont) ribbon.SetSelection(viewcmd::kFontName, ribbon.FindItem(viewcmd::kFontName, g_fontName));
    if (g_fontSize > 0) ribbon.SetText(viewcmd::kFontSize, TwipsToFontSizeText(g_fontSize * 20));
    if (CMorello2View* view = GetActiveEditView()) {
        view->ApplyLineSpacingToAll();
        view->ApplyCharSpacingFromCombo();
        if (knownFont) view->OnFontName();
        view->OnFontSize();
        view->ApplyDefaultFontName(g_fontName);
        view->ApplyDefaultFontSize();
        view->UpdateFormatControls();
        view->ApplyDefaultTextColour();
        view->ApplyHighlightColourFromButton();
    }
}

} // namespace

bool CMainFrame::WorkspaceInDocuments() const {
    return m_ribbon.Selection(kIdWorkLocationCombo) == 1;
}

std::string CMainFrame::DefaultConfigurationPath() const {
    if (WorkspaceInDocuments()) return platform::DocumentsFolder() + "/" + kDefaultConfigurationName;
    return platform::UserFilePath(kDefaultConfigurationName);
}

void CMainFrame::SetQuickAccessCommands(std::vector<int> ids) {
    m_quickAccessCommands = std::move(ids);
    RequestIdleUpdate();
}

void CMainFrame::SaveDefaultConfiguration() {
    if (!g_configurationSaveEnabled) return;
    // A usual place that cannot be written would have every start read an untouched copy and lose the user's
    // settings: only then is the documents place remembered outside the file.
    platform::SettingsStore store("Kvx");
    if (WorkspaceInDocuments() && !FolderWritable(UsualConfigurationFolder()))
        store.WriteInt(kLocationSection, kLocationEntry, 1);
    else if (store.Contains(kLocationSection, kLocationEntry))
        store.Remove(kLocationSection, kLocationEntry);
    WriteConfiguration(DefaultConfigurationPath());
}

void CMainFrame::LoadDefaultConfiguration() {
    // The combo shows the program folder until the file read says otherwise.
    const bool remembered = platform::SettingsStore("Kvx").GetInt(kLocationSection, kLocationEntry, 0) == 1 &&
                            !FolderWritable(UsualConfigurationFolder());
    if (!m_ribbon.Items(kIdWorkLocationCombo).empty()) m_ribbon.SetSelection(kIdWorkLocationCombo, remembered ? 1 : 0);
    // The on-screen keyboard's settings first, then the general configuration over them.
    LoadKeyboardSettings();
    // The user's copy first; without one, a configuration shipped in the program folder gives the defaults.
    ReadConfiguration(WorkspaceInDocuments() ? DefaultConfigurationPath()
                                             : platform::ReadFilePath(kDefaultConfigurationName));
    // Then the pupil profiles, from the same place.
    LoadProfiles();
}

void SetFolderWritableTest(std::function<bool(const std::string&)> test) {
    g_folderWritableTest = std::move(test);
}

bool CMainFrame::WriteConfiguration(const std::string& path) {
    if (!g_configurationSaveEnabled) return false;
    ConfigStream s;
    TransferBaseBlock(s, *this);
    TransferGroups(s, *this);
    // Written aside and renamed, so that a failed write never leaves half a file in place of the user's; a file
    // that already holds these bytes is left alone. The settings are saved at many a command (three times at
    // each new text): an unneeded write and its wait for the disk would hold the window each time.
    return WriteFileIfChanged(path, std::string(s.Bytes().begin(), s.Bytes().end()));
}

bool CMainFrame::ReadConfiguration(const std::string& path) {
    platform::FileRead read = platform::ReadWholeFile1252(path, kMaxConfigurationBytes);
    if (!read.ok()) {
        // A missing file is the first start; anything else in its place is not ours and is left as it is.
        if (read.error != platform::ReadError::Missing)
            TraceLine(FormatText("configuration not read (%s): %s", platform::ReadErrorText(read.error), path.c_str()));
        return false;
    }
    std::string bytes = std::move(read.bytes);
    if (!LooksLikeConfiguration(bytes)) {
        WriteLog(g_debugLogPath, "configuration not read: " + path + "\n");
        return false;
    }
    ConfigStream s(std::move(bytes));
    TransferBaseBlock(s, *this);
    TransferGroups(s, *this);
    AfterReading(*this);
    return true;
}
