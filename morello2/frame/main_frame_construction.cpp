// CMainFrame's construction: the start values, every tool window once and hidden, the voice list and the data
// files read at start-up, with the trace lines of each step.
#include "morello2/documents/document_services.h"
#include "morello2/documents/work_backup.h"
#include "morello2/frame/main_frame.h"
#include "morello2/frame/ribbon_builders.h"
#include "morello2/speech/lexicon.h"
#include "morello2/speech/typing_echo.h"

#include "morello2/adaptation/profile_panel.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/syllables.h"
#include "morello2/adaptation/treatment_state.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/app/splash.h"
#include "morello2/dictation/voice_command_list.h"
#include "morello2/documents/document_windows.h"
#include "morello2/documents/irregular_words.h"
#include "morello2/frame/colouring_link.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/tool_windows.h"
#include "morello2/language/pronunciation_lists.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/paths.h"
#include "platform/ui/resources.h"
#include "platform/ui/ribbon.h"

#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

bool MarkerExists(const char* name) {
    return FileExists(g_appFolder + "/" + name);
}

QColor ToQColor(platform::ColorRef c) {
    return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
}

// The start values of the ribbon item flags: the first flags of each array set, the others clear.
void SetRibbonFlagStartValues() {
    constexpr int setCounts[kRibbonFlagArrays] = {15, 8, 14, 8};
    for (int a = 0; a < kRibbonFlagArrays; ++a)
        for (int f = 0; f < 20; ++f)
            g_ribbonItemFlags[a][f] = f < setCounts[a] ? 1 : 0;
}

// The screen the program starts on (the primary one), or 1024 x 768 without one.
QSize ScreenSize() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->geometry().size();
    return {1024, 768};
}

// "fav.txt": the anti-virus products another tool found, one a line (at most 255 bytes a line).
void ReadAntivirusList() {
    g_antivirusNames.clear();
    g_antivirusCount = 0;
    // A list of a few names: a folder, a pipe or anything far larger in its place is not read.
    platform::FileRead read = platform::ReadWholeFile1252(g_appFolder + "/fav.txt", 1u << 20);
    if (!read.ok() || read.bytes.empty()) return;
    std::FILE* file = ::fmemopen(read.bytes.data(), read.bytes.size(), "r");
    if (!file) return;
    char line[256];
    while (std::fgets(line, sizeof line, file)) {
        const std::string text(line);
        if (!text.empty() && text[0] == 'S') continue;
        if (text.size() > 1 && text[1] == 'N') continue;
        // The length of the name, its line end not counted.
        const size_t length =
            text.find_last_not_of("\r\n") == std::string::npos ? 0 : text.find_last_not_of("\r\n") + 1;
        if (length <= 4) continue;
        if (g_antivirusCount >= kAntivirusCapacity) break;
        g_antivirusNames.push_back(text);
        ++g_antivirusCount;
    }
    std::fclose(file);
}

// The adaptation list of the profiles window: its index is the adaptation's mode number.
std::vector<std::string> AdaptationListEntries() {
    static const char* const kFixed[] = {"Police",
                                         "Interligne",
                                         "Espacement des mots",
                                         "Espacement des lettres",
                                         "Coupure Syllabique",
                                         "Mots altern\xE9s (2 couleurs)",
                                         "Consonnes/voyelles",
                                         "Lignes altern\xE9\x65s (2 couleurs)",
                                         "Lignes altern\xE9\x65s (3 couleurs)",
                                         "Majuscules",
                                         "Ponctuation",
                                         "(Gram.) D\xE9terminants - Articles",
                                         "(Gram.) D\xE9terminants - D\xE9monstratifs",
                                         "(Gram.) D\xE9terminants - Possessifs",
                                         "(Gram.) D\xE9terminants - Autres",
                                         "(Gram.) Verbes conjugu\xE9s",
                                         "(Gram.) Verbes \xE0 l'infinitif",
                                         "(Gram.) Noms communs",
                                         "(Gram.) Pronoms Pers. ( Sujet)",
                                         "(Gram.) Pronoms Pers. ( Autres)",
                                         "(Gram.) Pronoms Possessifs",
                                         "(Gram.) Pronoms - Autres",
                                         "(Gram.) Adjectifs",
                                         "(Gram.) Conj. de coordination",
                                         "(Gram.) Adverbes"};
    std::vector<std::string> entries(std::begin(kFixed), std::end(kFixed));
    for (size_t k = 0; k < g_complexSounds.size(); ++k) {
        std::string entry = "son   '" + std::string(g_complexSounds[k]) + "'";
        const std::string_view group = g_complexSounds[k];
        if (group == "et" || group == "ez" || group == "er") entry += " ( terminaison )";
        entries.push_back(entry);
    }
    // The run time's plain upper-casing: a-z become A-Z, the accented letters stay as they are.
    const std::string letters = "abcdefghijklmnopqrstuvwxyz\xE0\xE2\xE9\xE8\xEA\xEE\xF4\xFB\xF9\xE7";
    for (char letter : letters) {
        const char shown = (letter >= 'a' && letter <= 'z') ? char(letter - 'a' + 'A') : letter;
        entries.push_back(std::string("lettre   '") + shown + "'");
    }
    return entries;
}

// The control values InitMainFrame gives the windows right after creating them.
// The windows that wait for their first use (or for the turns after the first paint). Made with the frame are
// those that the rest of the start fills or reads (the colouring windows with the colouring configuration and the
// dictionary, the dictionary lists, the voices, the reading bar's picture, the antivirus list, the record folder,
// the syllable colours, the prompter's format), those whose making reads what the start goes on to change (the
// suggestion list's font) or hands values to a library (the magnifier's defaults), and the recognition bar when it
// stands for the program.
bool WaitsForItsFirstUse(int number) {
    switch (number) {
    case 1:
    case 3:
    case 4:
    case 8:
    case 11:
    case 12:
    case 15:
    case 18:
    case 21:
    case 22:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 34:
    case 37:
    case 38:
    case 39:
    case 40:
    case 42:
        return true;
    case 24:
        return !MarkerExists("cext12") && !MarkerExists("cext13");
    default:
        return false;
    }
}

// What the start sets outside window `number` when the window waits: the same as its making set, at the same
// place in the start.
void SetStartValuesOutsideTheWindow(int number) {
    switch (number) {
    case 3: // the custom pronunciations and the reading table, from "modphon"
        LoadCustomPronunciations();
        break;
    case 22: // every flag of the menu customisation
        for (int a = 0; a < kRibbonFlagArrays; ++a)
            for (int f = 0; f < kRibbonFlagCounts[size_t(a)]; ++f)
                g_ribbonItemFlags[a][f] = 1;
        break;
    case 25: {
        const QSize size = ScreenSize();
        const int cx = size.width(), cy = size.height();
        g_ocrZoneRect = {cx / 2 - 300, (cy - 40) / 2 - 200, cx / 2 + 300, (cy - 40) / 2 + 200};
        break;
    }
    case 42: // the profile pane's hooks, on the profiles window once it is made; the number of fixed adaptations
        InstallProfilePaneHooks([]() -> CProfils* { return ProfilesWindow; });
        g_fixedAdaptationCount = int(AdaptationListEntries().size());
        break;
    default:
        break;
    }
}

// The start values of window `number` as the frame sets them at its making; `waited` when the window waited for
// its first use, its values outside the window being set at the start (SetStartValuesOutsideTheWindow).
void SetWindowStartValues(int number, platform::ui::Dialog& w, bool waited) {
    switch (number) {
    case 2: // recognition settings
        if (w.ItemCount(recoid::kList) > 0) w.SetCurSel(recoid::kList, 0);
        w.SetCurSel(recoid::kLanguage, 9);
        w.SetCurSel(recoid::kServer, 0);
        // The page is waited for 10 to 160 seconds, 70 until the user chooses.
        w.SetRange(recoid::kSlider, 10, 160);
        w.SetPos(recoid::kSlider, 70);
        if (RecognitionSettingsWindow) RecognitionSettingsWindow->m_startTimeout = 70;
        w.SetText1252(recoid::kSliderText, FormatText("%d s", 70));
        break;
    case 4:
        w.SetCheck(ocrid::kAdaptToProfile, true);
        break;
    case 7: // keyboard settings, from the keyboard's own fields
        if (KeyboardSettingsWindow) KeyboardSettingsWindow->SetStartValues();
        w.SetCurSel(keyboardsetid::kDictionary, 0);
        break;
    case 9: // syllable settings
        for (int id : {cfgid::kSplitDoubles, cfgid::kSilentLetters, cfgid::kColourSyllables})
            w.SetCheck(id, true);
        for (int id : {cfgid::kEndingsOnly, cfgid::kInsertSeparators})
            w.SetCheck(id, false);
        w.SetCurSel(cfgid::kMode, 0);
        w.SetCurSel(cfgid::kSeparator, 1);
        break;
    case 10:
        w.SetCurSel(vowelid::kStyle, 0);
        break;
    case 16:
        w.SetCurSel(promptercolourid::kLineSpacing, 1);
        w.SetCurSel(promptercolourid::kCharSpacing, 0);
        break;
    case 23:
        w.SetCurSel(letterid::kStyle, 0);
        w.SetCurSel(letterid::kLetter, 0);
        break;
    case 24: // the recognition bar stands for the program when the marker files ask for it
        if (MarkerExists("cext12") || MarkerExists("cext13")) w.show();
        if (MarkerExists("cext13")) w.ShowControl(dictbarid::kStartCommands, false);
        break;
    case 25:
        if (!waited) SetStartValuesOutsideTheWindow(25);
        break;
    case 22: // the menu customisation window checks every box, and every flag follows; made later, the boxes
             // show the flags as they are
        if (!waited) SetStartValuesOutsideTheWindow(22);
        for (int a = 0; a < kRibbonFlagArrays; ++a)
            for (int f = 0; f < kRibbonFlagCounts[size_t(a)]; ++f)
                w.SetCheck(kRibbonFlagFirstBox[size_t(a)] + f, g_ribbonItemFlags[a][f] != 0);
        break;
    case 26:
        w.SetCurSel(wordcolourid::kMode, 0);
        break;
    case 31:
        w.SetCurSel(layoutid::kLineSpacing, 0);
        w.SetCurSel(layoutid::kLetterSpacing, 2);
        w.SetCurSel(layoutid::kWordSpacing, 0);
        break;
    case 33:
        w.SetCurSel(soundid::kDisplayMode, 0);
        break;
    case 35: // the magnifier's defaults, handed to the magnifier library
        if (CDialConfigLoupe* m = MagnifierSettingsWindow) m->ResetDefaults();
        break;
    case 3: // the custom pronunciations and the reading table, from "modphon"
        if (Cpronon* p = PronunciationsWindow) {
            if (waited)
                p->ShowList();
            else
                p->LoadList();
        }
        break;
    case 41:
        w.SetRange(prompterid::kSpeed, 0, 150);
        w.SetPos(prompterid::kSpeed, 75);
        if (CCue* cue = PrompterWindow) {
            cue->ApplyFormat();
            cue->ResetCharSpacing();
        }
        break;
    case 42: {
        w.SetCurSel(profileid::kExportImport, 0);
        w.SetCheck(profileid::kPasteBack, true);
        // The font size and style of the profile panel inside the window.
        if (ProfilesWindow && ProfilesWindow->Panel()) {
            ProfilesWindow->Panel()->SetCurSel(CDlgScrollable::kFontSize, 6);
            ProfilesWindow->Panel()->SetCurSel(CDlgScrollable::kFontStyle, 0);
        }
        w.ResetContent(profileid::kAdaptationList);
        const std::vector<std::string> entries = AdaptationListEntries();
        for (const std::string& entry : entries)
            w.AddItem(profileid::kAdaptationList, platform::FromCp1252(entry));
        if (!waited) g_fixedAdaptationCount = int(entries.size());
        break;
    }
    default:
        break;
    }
}

// The syllable colours reach every button that shows them (after the colouring configuration was read).
void ShowSyllableColours() {
    const std::array<platform::ColorRef, 6> c = SyllableColours();
    if (ConsonantVowelWindow) {
        ConsonantVowelWindow->SetColour(vowelid::kVowelText, ToQColor(c[0]));
        ConsonantVowelWindow->SetColour(vowelid::kConsonantText, ToQColor(c[1]));
        ConsonantVowelWindow->SetColour(vowelid::kVowelBack, ToQColor(c[3]));
        ConsonantVowelWindow->SetColour(vowelid::kConsonantBack, ToQColor(c[4]));
        ConsonantVowelWindow->vowelText = c[0];
        ConsonantVowelWindow->consonantText = c[1];
        ConsonantVowelWindow->vowelBack = c[3];
        ConsonantVowelWindow->consonantBack = c[4];
    }
    if (platform::ui::Dialog* config = ColouringWindow(9)) {
        const int buttons[6] = {cfgid::kTextColour1, cfgid::kTextColour2, cfgid::kTextColour3,
                                cfgid::kBackColour1, cfgid::kBackColour2, cfgid::kBackColour3};
        for (int i = 0; i < 6; ++i)
            config->SetColour(buttons[i], ToQColor(c[i]));
        config->hide();
    }
}

} // namespace

namespace {

// One waiting ribbon category filled or tool window made, then the next at the next turn, so that keys and paints
// go between them: the categories first, their tabs being in sight.
void MakeWaitingToolWindowsInTurns(CMainFrame* frame) {
    QTimer::singleShot(0, frame, [frame] {
        platform::ui::Ribbon* ribbon = FrameRibbon(*frame);
        if ((ribbon && ribbon->BuildNextWaitingCategory()) || MakeNextWaitingToolWindow())
            MakeWaitingToolWindowsInTurns(frame);
    });
}

// Starts the turns at the window's first paint.
class FirstPaintWatch : public QObject {
public:
    explicit FirstPaintWatch(CMainFrame* window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Paint) {
            m_window->removeEventFilter(this);
            MakeWaitingToolWindowsInTurns(m_window);
            deleteLater();
        }
        return false;
    }

private:
    CMainFrame* m_window;
};

} // namespace

void CMainFrame::MakeWaitingToolWindowsAfterFirstPaint() {
    if (isVisible())
        new FirstPaintWatch(this);
    else
        MakeWaitingToolWindowsInTurns(this);
}

void CMainFrame::Construct() {
    if (platform::ui::ResourceFolders().isEmpty()) platform::ui::SetResourceFolders({QStringLiteral("morello2")});
    // The application look is kept by the profile; the frame applies it when it is laid out.
    TraceLine("Start Find Av");
    // The anti-virus listing script of the Windows suite has nothing to run here; its list is read if present.
    TraceLine("Start End Av");
    SetRibbonFlagStartValues();
    // The connection test needs the web-browser window, which the frame creates with its tool windows.
    SetInternetCheckHooks({[] { return WebBrowserWindow != nullptr; }, {}});
    g_defaultCharFormat = {};
    m_ribbon.SetItems(kIdWorkLocationCombo, {"Dossier Tellaro", "Dossier Utilisateur <Mes Documents>"});
    m_ribbon.SetSelection(kIdWorkLocationCombo, 0);
    m_ribbon.SetItems(kIdFollowModeCombo, {"Surlignage Windows", "Surlignage couleur ( mot )",
                                           "Surlignage couleurs ( mot et ligne )", "Surlignage Karaok\xE9 couleur",
                                           "Changement couleur du texte", "Suivi par loupe", "Pas de suivi"});
    m_ribbon.SetSelection(kIdFollowModeCombo, 0);
    m_ribbon.SetItems(kIdWordPauseCombo, {"Pas de coupure", "Courte", "Moyenne", "Longue", "Tr\xE8s longue"});
    m_ribbon.SetSelection(kIdWordPauseCombo, 0);
    m_quickAccessCommands = {
        platform::ui::kIdFileNew, platform::ui::kIdFileOpen,  kIdOpenPdfPlainText, viewcmd::kSave, viewcmd::kSaveAsRtf,
        viewcmd::kPrint,          platform::ui::kIdFileClose, viewcmd::kUndo,      viewcmd::kRedo, kIdResetFormatting};
    InitMainFrame();
    FinishMainFrameCreation();
    InstallMainRibbon(*this);
    BindToolCommands();
    BindTextCommands();
    BindDocumentCommands();
    BindSmallFrameCommands();
    BindTreatmentCommands();
    BindReadingCommands();
    BindWebCommands();
    InstallProjectSettingsHooks();
    SetWorkBackupHook([this] { SaveWorkBackupOf(*this, WorkspaceInDocuments()); });
    SetPeriodicWorkBackupHook([this](bool afresh) {
        if (afresh)
            RestartWorkBackupOf(*this, WorkspaceInDocuments());
        else
            StartWorkBackupOf(*this, WorkspaceInDocuments());
    });
    // The keys typed anywhere on the desktop: the echo in other applications, Esc and Ctrl+Q.
    if (!InstallKeyboardWatch(*this)) TraceLine("no keyboard watch");
    TraceLine("Start ReadPH");
    TraceLine("End ReadPH");
}

void CMainFrame::InitMainFrame() {
    g_defaultCharFormatColour = platform::Rgb(0, 0, 180);

    // The start-up header of the trace log.
    GetWindowsVersionName();
    TraceLine(g_windowsVersionName);
    const QDateTime now = QDateTime::currentDateTime();
    TraceLine(FormatText("%d:%d:%d:%d:%d\n", now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                         now.time().minute()));
    const QSize screen = ScreenSize();
    TraceLine(FormatText("%dx%d\n", screen.width(), screen.height()));
    TraceLine(FormatText("FCONN %d\n", IsInternetConnected() ? 1 : 0));
    TraceLine("start list Framework");

    for (const ToolWindowEntry& entry : kToolWindowTable) {
        const int number = entry.number;
        if (WaitsForItsFirstUse(number)) {
            SetStartValuesOutsideTheWindow(number);
            DeferToolWindow(number,
                            [number](platform::ui::Dialog& window) { SetWindowStartValues(number, window, true); });
            continue;
        }
        platform::ui::Dialog* window = CreateToolWindow(number);
        if (!window) {
            TraceLine(FormatText("Create %s failed", entry.pointerName));
            continue;
        }
        SetWindowStartValues(number, *window, false);
        if (number == 33) {
            // Read on a thread while the window is made; the first use of the dictionary waits for it.
            const DictionaryLoadResult dictionary = LoadMainDictionaryInBackground();
            if (!dictionary.failureMessage.empty()) TraceLine(dictionary.failureMessage);
            LoadEntryWordList();
        }
        if (number == 36) {
            SetSyllableColours({platform::Rgb(255, 0, 0), platform::Rgb(0, 0, 255), platform::Rgb(155, 155, 155),
                                platform::Rgb(255, 255, 255), platform::Rgb(255, 255, 255),
                                platform::Rgb(255, 255, 255)});
            LoadColouringConfiguration();
            window->hide();
        }
    }
    ShowSyllableColours();
    LoadAbbreviations();
    FillDictionaryCombos();

    g_fontSize = 12;
    g_textColour = 0;
    g_documentPath = g_appFolder;

    platform::speech::SpeechEngine* engine = platform::speech::Engine();
    TraceLine(FormatText("ErrorSpeech : %s\n", engine ? "S_OK" : "no speech engine"));
    if (!engine) TraceLine("problem  m_Speech.m_iV == NULL");

    if (ReadingBar) ReadingBar->SetPicture(readbarid::kOpenEditorOnRead, 246);
    // A long treatment shows its progress through timer 245.
    GetTreatmentHooks().progressStarted = [this] { SetTimer(kTimerProgress, 100); };
}

void CMainFrame::FinishMainFrameCreation() {
    PopulateVoices();
    // Read on a thread while the window is made; the first reading that needs it waits for it.
    LoadLexiconInBackground(g_appFolder + "/libp.lib");
    TraceLine(FormatText("Font %s", g_fontName.c_str()));
    TraceLine(FormatText("Size %d", g_fontSize));
    TraceLine(FormatText("Color %d %d %d", platform::RedOf(g_textColour), platform::GreenOf(g_textColour),
                         platform::BlueOf(g_textColour)));
    HideSplash();
    ReadAntivirusList();
    if (RecognitionSettingsWindow) {
        RecognitionSettingsWindow->ResetContent(recoid::kAntivirusList);
        RecognitionSettingsWindow->AddItem(recoid::kAntivirusList, QStringLiteral(" "));
        for (int i = 0; i < g_antivirusCount; ++i)
            RecognitionSettingsWindow->AddItem(
                recoid::kAntivirusList,
                platform::FromCp1252(FormatText(" %d) %s", i + 1, g_antivirusNames[size_t(i)].c_str())));
    }
    // The user's voice commands; a damaged list file is left as it is and said in the trace.
    LoadVoiceCommands();
    if (g_voiceCommandsLoadStatus != VoiceListStatus::Ok)
        TraceLine("Reco " + platform::Utf8ToCp1252(VoiceListProblem(g_voiceCommandsLoadStatus)));
    if (RecognitionSettingsWindow) RecognitionSettingsWindow->ShowVoiceCommands();
    LoadIrregularWords();
    SetIrregularWordTest(IsIrregularWord);
    InitRecordFolder();
}
