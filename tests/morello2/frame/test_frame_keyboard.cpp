// The on-screen keyboard in the running program, with a fake desktop: keys, dead keys and latches as keystrokes,
// the prediction labels, the dwell click and the scanning, the settings window and its file, the abbreviations
// window and the user dictionaries.
#include "frame_fixture.h"

#include "morello2/language/letter_index.h"
#include "morello2/prediction/abbreviations.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/keyboard_settings_file.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/prediction/user_dictionaries.h"
#include "morello2/speech/reading_segments.h"
#include "platform/input/fake_input.h"
#include "platform/input/virtual_keys.h"
#include "platform/system/cp1252.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>

#include <algorithm>

using namespace frametest;
using shelltest::ReadFile;
using shelltest::WaitFor;
namespace vk = platform::input::vk;
using Sent = platform::input::FakeInput::SentKey;

namespace {

std::string L(const char* utf8) {
    return platform::Utf8ToCp1252(utf8);
}

std::u32string U(const char* utf8) {
    return QString::fromUtf8(utf8).toStdU32String();
}

} // namespace

class KeyboardFrameTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ResetDictionaryTables();
        ResetPredictionContext();
        ResetPredictionList();
        ResetKeyboardGlobals();
        const std::vector<MainDictionaryRecord> words = {
            {"le", 2},    {"bon", 24},   {"bonne", 24},    {"bonjour", 16}, {"bonheur", 16}, {"bonbon", 16},
            {"chat", 17}, {"chien", 17}, {L("élève"), 16}, {"et", 23},      {"il", 21},
        };
        ASSERT_TRUE(WriteMainDictionaryFile(PathIn("dic.lib"), words));
        auto fake = std::make_unique<platform::input::FakeInput>();
        fake->SetEchoInjectedKeys(false);
        input = fake.get();
        platform::input::InstallInput(std::move(fake));
        ASSERT_TRUE(Start());
        keyboard = VirtualKeyboardWindow;
        settings = KeyboardSettingsWindow;
        ASSERT_NE(keyboard, nullptr);
        ASSERT_NE(settings, nullptr);
        keyboard->ShowKeyboard();
        g_keyboardTypedText.clear();
        input->ClearRecord();
    }
    void TearDown() override {
        FrameTest::TearDown();
        platform::input::InstallInput(nullptr);
        ResetDictionaryTables();
        ResetPredictionContext();
        ResetPredictionList();
        ResetKeyboardGlobals();
    }
    void Press(std::initializer_list<int> ids) {
        for (int id : ids)
            keyboard->OnKey(id);
    }
    // The control id of a letter key.
    static int Letter(char c) { return 500 + (c - 'a'); }
    void Type(const char* letters) {
        for (const char* p = letters; *p; ++p)
            keyboard->OnKey(Letter(*p));
    }
    int LabelShowing(const QString& word) const {
        for (int n = 0; n < 5; ++n)
            if (keyboard->keys[static_cast<std::size_t>(81 + n)]->LabelText() == word) return 581 + n;
        return -1;
    }
    std::vector<int> KeyEvents() const {
        std::vector<int> out;
        for (const Sent& s : input->SentKeys())
            out.push_back(s.down ? s.virtualKey : -s.virtualKey);
        return out;
    }

    platform::input::FakeInput* input = nullptr;
    CClavier* keyboard = nullptr;
    CDialkey* settings = nullptr;
};

TEST_F(KeyboardFrameTest, DeadKeysTypeTheAccentedVowelAndOtherKeysTheAccentItself) {
    // "^" then "a" types â into the target and keeps â in the typed text.
    Press({keyid::kCircumflex, Letter('a')});
    EXPECT_EQ(input->TypedCharacters(), U("â"));
    EXPECT_EQ(g_keyboardTypedText, L("â"));
    EXPECT_EQ(g_deadKeyState, 0);
    // "^" then "t": the accent, then t, and the dead key is gone.
    Press({keyid::kCircumflex, Letter('t'), Letter('o')});
    EXPECT_EQ(input->TypedCharacters(), U("â^to"));
    // Shifted "^" is the diaeresis; Shift waits with it, so the capital takes it.
    Press({keyid::kShift, keyid::kCircumflex, keyid::kShift, Letter('e')});
    EXPECT_EQ(input->TypedCharacters(), U("â^toË"));
    // The tilde and the grave accent of the second layer.
    Press({keyid::kAltGr, keyid::kEAcute, Letter('n'), keyid::kAltGr, keyid::kEGrave, Letter('u')});
    EXPECT_EQ(input->TypedCharacters(), U("â^toËñù"));
    EXPECT_EQ(g_keyboardTypedText, L("â^toËñù"));
}

TEST_F(KeyboardFrameTest, ShiftCapsLockAndTheSecondLayerFollowTheirLatches) {
    // Shift applies to one key; caps lock stays; both together give lower case and the digit row's symbols.
    Press({keyid::kShift, Letter('a'), Letter('b'), keyid::kCapsLock, Letter('c'), keyid::kShift, Letter('d'),
           keyid::kShift, keyid::kAmpersand, keyid::kAmpersand, keyid::kCapsLock, keyid::kAmpersand, keyid::kEAcute});
    EXPECT_EQ(input->TypedCharacters(), U("AbCd&1&é"));
    // The second layer: Échap does nothing and the layer stays; the next letter types its own character and
    // the layer goes off; e is the euro sign.
    input->ClearRecord();
    g_keyboardTypedText.clear();
    Press({keyid::kAltGr, keyid::kEscape});
    EXPECT_TRUE(input->SentKeys().empty());
    EXPECT_EQ(keyboard->altGrLayerOn, 1);
    EXPECT_EQ(keyboard->KeyOfId(Letter('d'))->ShownPicture(), 4054);
    Press({Letter('d'), keyid::kAltGr, Letter('e'), keyid::kAltGr, keyid::kAGrave, Letter('e')});
    EXPECT_EQ(input->TypedCharacters(), U("ñ€@e"));
    EXPECT_EQ(g_keyboardTypedText, "\xF1\x80@e");
    EXPECT_EQ(keyboard->altGrLayerOn, 0);
    EXPECT_EQ(keyboard->KeyOfId(Letter('d'))->ShownPicture(), 600 + 3);
}

TEST_F(KeyboardFrameTest, CtrlAndAltAreHeldAroundTheNextKeyOnly) {
    Press({keyid::kCtrl});
    EXPECT_TRUE(input->SentKeys().empty()) << "no modifier stays down while it waits";
    EXPECT_EQ(keyboard->KeyOfId(keyid::kCtrl)->ShownPicture(), 7070);
    Press({Letter('c')});
    EXPECT_EQ(KeyEvents(), (std::vector<int>{vk::kControl, -vk::kControl}));
    EXPECT_EQ(input->TypedCharacters(), U"c");
    EXPECT_TRUE(g_keyboardTypedText.empty()) << "a shortcut is not text";
    EXPECT_EQ(keyboard->ctrlOn, 0);
    // Backspace on an empty text still reaches the target, and the text stays empty.
    input->ClearRecord();
    Press({keyid::kBackspace, keyid::kShift, keyid::kHome});
    EXPECT_EQ(KeyEvents(), (std::vector<int>{vk::kBack, -vk::kBack, vk::kControl, vk::kShift, vk::kHome, -vk::kHome,
                                             -vk::kShift, -vk::kControl}));
    EXPECT_TRUE(g_keyboardTypedText.empty());
}

TEST_F(KeyboardFrameTest, ALabelTypesTheRestOfItsWordAndASpace) {
    Press({keyid::kShift});
    Type("bon");
    EXPECT_EQ(g_keyboardTypedText, "Bon");
    const int label = LabelShowing("Bonjour");
    ASSERT_GE(label, 581) << "the labels show the words in the capitals typed";
    input->ClearRecord();
    keyboard->KeyOfId(label)->Click();
    EXPECT_EQ(input->TypedCharacters(), U"jour");
    EXPECT_EQ(KeyEvents(), (std::vector<int>{vk::kSpace, -vk::kSpace}));
    EXPECT_EQ(g_keyboardTypedText, "Bonjour ");
    for (int n = 0; n < 5; ++n)
        EXPECT_TRUE(keyboard->keys[static_cast<std::size_t>(81 + n)]->LabelText().isEmpty());
    // With caps lock the labels show capitals; the keys that continue the word are lit, with the word's end keys.
    Press({keyid::kCapsLock});
    Type("bo");
    EXPECT_GE(LabelShowing("BONJOUR"), 581);
    Press({keyid::kCapsLock});
    g_keyboardTypedText = "le ";
    Type("bo");
    EXPECT_EQ(keyboard->KeyOfId(Letter('n'))->highlighted, 1);
    EXPECT_EQ(keyboard->KeyOfId(Letter('x'))->highlighted, 0);
    EXPECT_EQ(keyboard->KeyOfId(keyid::kSpace)->highlighted, 1);
    EXPECT_EQ(keyboard->KeyOfId(Letter('n'))->ShownPicture(), 9100 + 13);
}

TEST_F(KeyboardFrameTest, AnAbbreviationLabelErasesTheShortFormAndKeepsItsCapitals) {
    g_useAbbreviations = 1;
    g_abbreviations = {{"bjr", "Bonjour Madame"}, {"lp", "l'"}};
    Type("bjr");
    ASSERT_EQ(keyboard->keys[81]->LabelText(), "Bonjour Madame");
    input->ClearRecord();
    keyboard->OnKey(581);
    EXPECT_EQ(KeyEvents(), (std::vector<int>{vk::kBack, -vk::kBack, vk::kBack, -vk::kBack, vk::kBack, -vk::kBack,
                                             vk::kSpace, -vk::kSpace}));
    EXPECT_EQ(input->TypedCharacters(), U"Bonjour Madame");
    EXPECT_EQ(g_keyboardTypedText, "Bonjour Madame ");
    // A word that ends with an apostrophe takes no space.
    input->ClearRecord();
    Type("lp");
    keyboard->OnKey(581);
    EXPECT_EQ(input->TypedCharacters(), U"lpl'");
    EXPECT_EQ(g_keyboardTypedText, "Bonjour Madame l'");
    EXPECT_TRUE(KeyEvents().size() == 4u) << "only the two Backspaces";
}

TEST_F(KeyboardFrameTest, TheEchoSpeaksEachLetterAndAFinishedWordOnce) {
    settings->SetCheck(keyboardsetid::kSpeakTyping, true);
    Type("chat");
    Press({keyid::kSpace, keyid::kSpace});
    const std::vector<std::string> spoken = SpokenTexts(*engine);
    EXPECT_EQ(std::count(spoken.begin(), spoken.end(), "chat"), 1);
    EXPECT_EQ(std::count(spoken.begin(), spoken.end(), "C"), 1);
    // The sound button silences the keyboard.
    keyboard->OnSound();
    EXPECT_EQ(keyboard->SoundPicture(), CClavier::kSoundOffPicture);
    const std::size_t before = SpokenTexts(*engine).size();
    Type("il");
    Press({keyid::kSpace});
    EXPECT_EQ(SpokenTexts(*engine).size(), before);
}

TEST_F(KeyboardFrameTest, TheDwellClickComesAfterTheChosenRestAndExcludesScanning) {
    settings->Choose(keyboardsetid::kDwellDelay, 0);
    // "0.5 " rests 0.3 s, kept as a float as the settings always were.
    EXPECT_DOUBLE_EQ(keyboard->KeyOfId(Letter('a'))->dwellDelay, static_cast<double>(0.3f));
    EXPECT_DOUBLE_EQ(keyboard->KeyOfId(583)->dwellDelay, static_cast<double>(0.3f));
    settings->Click(keyboardsetid::kScanning);
    EXPECT_EQ(keyboard->SwitchPicture(), CClavier::kScanOnPicture);
    settings->Click(keyboardsetid::kDwell);
    EXPECT_FALSE(settings->IsChecked(keyboardsetid::kScanning));
    EXPECT_EQ(keyboard->SwitchPicture(), CClavier::kScanOffPicture);
    EXPECT_EQ(keyboard->KeyOfId(Letter('a'))->dwellEnabled, 1);
    CButtonK* key = keyboard->KeyOfId(Letter('s'));
    QElapsedTimer clock;
    clock.start();
    key->PointerEntered();
    ASSERT_TRUE(WaitFor([&] { return !input->TypedCharacters().empty(); }));
    EXPECT_GE(clock.elapsed(), 280);
    EXPECT_EQ(input->TypedCharacters(), U"s");
    // One click per visit; leaving and coming back clicks again.
    WaitFor([] { return false; }, 500);
    EXPECT_EQ(input->TypedCharacters(), U"s");
    key->EndHover();
    key->PointerEntered();
    ASSERT_TRUE(WaitFor([&] { return input->TypedCharacters().size() == 2; }));
    key->EndHover();
    // Scanning turns the dwell click off.
    settings->Click(keyboardsetid::kScanning);
    EXPECT_FALSE(settings->IsChecked(keyboardsetid::kDwell));
    EXPECT_EQ(keyboard->KeyOfId(Letter('a'))->dwellEnabled, 0);
}

TEST_F(KeyboardFrameTest, OneSwitchChoosesARowThenAKeyAndTypesIt) {
    // The switch does nothing until scanning is allowed.
    keyboard->OnSwitch();
    EXPECT_FALSE(keyboard->ScanTimerRunning());
    settings->Click(keyboardsetid::kScanning);
    settings->Choose(keyboardsetid::kScanDelay, 0);
    keyboard->OnSwitch();
    EXPECT_EQ(keyboard->ScanPeriodMs(), 200);
    EXPECT_EQ(g_scanStage, 1);
    // Without suggestions row 0 is empty; the rows follow every 0.2 s: wait for the row of "a z e r t y".
    ASSERT_TRUE(WaitFor([] { return g_scanChosenRow == 3; }));
    EXPECT_EQ(keyboard->KeyOfId(Letter('a'))->hot, 1);
    keyboard->OnSwitch();
    EXPECT_EQ(g_scanStage, 2);
    // Tab first, then a.
    ASSERT_TRUE(WaitFor([] { return g_scanKeyPos == 2; }));
    EXPECT_EQ(keyboard->KeyOfId(Letter('a'))->hot, 1);
    keyboard->OnSwitch();
    EXPECT_EQ(input->TypedCharacters(), U"a");
    EXPECT_EQ(g_scanStage, 0);
    EXPECT_FALSE(keyboard->ScanTimerRunning());
    EXPECT_EQ(keyboard->KeyOfId(Letter('a'))->hot, 0);
    // A press during the key scanning before its first key types nothing and ends the scan.
    keyboard->OnSwitch();
    ASSERT_TRUE(WaitFor([] { return g_scanChosenRow == 2; }));
    settings->Choose(keyboardsetid::kScanDelay, 16);
    keyboard->OnSwitch();
    ASSERT_EQ(g_scanStage, 2);
    keyboard->OnSwitch();
    EXPECT_EQ(input->TypedCharacters(), U"a");
    EXPECT_EQ(g_scanStage, 0);
}

TEST_F(KeyboardFrameTest, TheSettingsFileKeepsTheBoxesTheLabelsAndTheDelays) {
    settings->Choose(keyboardsetid::kDwellDelay, 0);
    settings->Click(keyboardsetid::kDwell);
    settings->Choose(keyboardsetid::kScanDelay, 5);
    settings->Click(keyboardsetid::kTurbo); // now unchecked
    settings->SetCheck(keyboardsetid::kReadLabels, true);
    settings->ChooseColour(keyboardsetid::kBackColour, QColor(10, 200, 30));
    EXPECT_EQ(keyboard->keys[83]->backColour, platform::Rgb(10, 200, 30));
    dialogs->fonts.push_back(platform::ui::FontChoice{QFont("DejaVu Serif", 12), QColor()});
    settings->Click(keyboardsetid::kFont);
    EXPECT_EQ(keyboard->keys[81]->fontHeight, 12);
    settings->Click(keyboardsetid::kSaveDefaults);
    const std::string path = platform::UserFilePath(kKeyboardSettingsFileName);
    const std::string bytes = ReadFile(path);
    ASSERT_EQ(bytes.size(), 331u);
    // Everything changed again, then the file read back.
    settings->Choose(keyboardsetid::kDwellDelay, 6);
    settings->Click(keyboardsetid::kDwell);
    settings->Click(keyboardsetid::kTurbo); // checked again: the turbo picture follows the click
    settings->SetCheck(keyboardsetid::kReadLabels, false);
    keyboard->keys[81]->fontHeight = 30;
    const int turboPicture = keyboard->KeyOfId(kTurboPictureId)->ShownPicture();
    LoadKeyboardSettings();
    EXPECT_TRUE(settings->IsChecked(keyboardsetid::kDwell));
    EXPECT_EQ(settings->CurSel(keyboardsetid::kDwellDelay), 0);
    EXPECT_DOUBLE_EQ(keyboard->KeyOfId(Letter('q'))->dwellDelay, static_cast<double>(0.3f));
    EXPECT_EQ(settings->CurSel(keyboardsetid::kScanDelay), 5);
    EXPECT_FLOAT_EQ(keyboard->scanDelay, 3.0f);
    EXPECT_FALSE(settings->IsChecked(keyboardsetid::kTurbo));
    EXPECT_EQ(keyboard->KeyOfId(kTurboPictureId)->ShownPicture(), turboPicture);
    EXPECT_TRUE(settings->IsChecked(keyboardsetid::kReadLabels));
    EXPECT_EQ(keyboard->keys[84]->backColour, platform::Rgb(10, 200, 30));
    EXPECT_EQ(keyboard->keys[85]->fontHeight, 12);
    EXPECT_EQ(keyboard->keys[85]->fontFace, "DejaVu Serif");
    // A foreign file of garbage changes nothing it cannot hold and never breaks the window.
    shelltest::WriteFile(path, std::string(40, '\x7F'));
    LoadKeyboardSettings();
    EXPECT_EQ(settings->CurSel(keyboardsetid::kDwellDelay), -1);
    EXPECT_DOUBLE_EQ(keyboard->KeyOfId(Letter('q'))->dwellDelay, 2.0);
    EXPECT_TRUE(settings->IsChecked(keyboardsetid::kReadLabels));
}

TEST_F(KeyboardFrameTest, TheLanguageButtonSkipsTheLanguagesWithoutADictionary) {
    for (const char* name : {"Dictionnaire-anglais.dic", "Dictionnaire-italien.dic"})
        shelltest::WriteFile(PathIn(name), "house\t12 \n");
    FillDictionaryCombos();
    EXPECT_EQ(keyboard->languageDictionaryIndex, (std::array<int, 5>{1, 0, 0, 2, 0}));
    std::vector<int> flags;
    for (int k = 0; k < 6; ++k) {
        keyboard->OnLanguage();
        flags.push_back(keyboard->LanguageFlagPicture());
    }
    // French, English, (German absent), (Spanish absent), Italian, (Portuguese absent), French.
    EXPECT_EQ(flags, (std::vector<int>{433, 433, 433, 436, 436, 432}));
    EXPECT_EQ(PredictionSettingsWindow->CurSel(predictid::kDictionaryCombo), 0);
}

TEST_F(KeyboardFrameTest, TheAbbreviationsWindowStoresEachChangeInItsFile) {
    DialogAbr* w = AbbreviationsWindow;
    ASSERT_NE(w, nullptr);
    const std::string path = platform::UserFilePath(kAbbreviationFileName);
    auto save = [&](const char* shortForm, const char* text) {
        w->SetText(abbrevid::kShortForm, QString::fromUtf8(shortForm));
        w->SetText(abbrevid::kText, QString::fromUtf8(text));
        w->Click(abbrevid::kSave);
    };
    save("bjr", "Bonjour");
    save("adr", "12 rue de l'École\n75000 Paris");
    // The same short form in capitals replaces the text and keeps the short form.
    save("BJR", "Bonjour Madame");
    ASSERT_EQ(g_abbreviations.size(), 2u);
    EXPECT_EQ(g_abbreviations[0], (std::pair<std::string, std::string>{"bjr", "Bonjour Madame"}));
    EXPECT_EQ(ReadFile(path), EncodeAbbreviationList(g_abbreviations));
    // The file comes back at the next start, line breaks included.
    g_abbreviations.clear();
    LoadAbbreviations();
    ASSERT_EQ(g_abbreviations.size(), 2u);
    EXPECT_EQ(g_abbreviations[1].second, L("12 rue de l'École\n75000 Paris"));
    EXPECT_EQ(w->ItemCount(abbrevid::kList), 2);
    // Deleting the last line selects the new last line.
    w->SetCurSel(abbrevid::kList, 1);
    w->Click(abbrevid::kDeleteSelection);
    EXPECT_EQ(w->CurSel(abbrevid::kList), 0);
    EXPECT_EQ(w->Text1252(abbrevid::kShortForm), "bjr");
    // "Supprimer tout" asks first; yes writes an empty table, four zero bytes.
    dialogs->answers.push_back(platform::ui::Answer::Yes);
    w->Click(abbrevid::kDeleteAll);
    EXPECT_EQ(dialogs->LastMessageBox()->text, QString::fromUtf8("Êtes-vous sûr de vouloir tout effacer ?"));
    EXPECT_EQ(ReadFile(path), std::string(4, '\0'));
    // A full table refuses a new entry and a change alike.
    for (int k = 0; k < kAbbreviationLimit; ++k)
        g_abbreviations.emplace_back("a" + std::to_string(k), "x");
    save("a1", "changed");
    EXPECT_EQ(dialogs->LastMessageBox()->text, QString::fromUtf8("Nombre maximum d'abréviations atteint ( 999 )! "));
    EXPECT_EQ(g_abbreviations[1].second, "x");
    EXPECT_EQ(ReadFile(path), std::string(4, '\0'));
}

TEST_F(KeyboardFrameTest, AWordAddedWithPriorityTwentyIsFoundAtSixtyThousand) {
    ASSERT_NE(AddWordWindow, nullptr);
    // The word as the typed-word check offers it, with the highest priority chosen.
    AddWordWindow->SetText(addwordid::kWord, "zorglub");
    AddWordWindow->SetCurSel(addwordid::kPriority, 19);
    AddWordWindow->ShowNoActivate();
    AddWordWindow->Click(addwordid::kAdd);
    EXPECT_FALSE(AddWordWindow->isVisible());
    EXPECT_EQ(ReadFile(platform::UserFilePath(kUserDictionaryFileName)), "zorglub\t20 \n");
    const int bucket = LetterIndex('z');
    const auto& entries = g_mainDictionary.Bucket(bucket);
    const auto found = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.word == "zorglub"; });
    ASSERT_NE(found, entries.end());
    EXPECT_FLOAT_EQ(found->frequency, 60000.0f);
    // The keyboard's labels propose it at once.
    Type("zo");
    EXPECT_EQ(keyboard->keys[81]->LabelText(), "zorglub");
}

TEST_F(KeyboardFrameTest, UserDictionariesAreCreatedFilledReloadedAndDeleted) {
    GestionDico* m = DictionaryManagerWindow;
    ASSERT_NE(m, nullptr);
    shelltest::WriteFile(PathIn("Dictionnaire-anglais.dic"), "house\t12 \n");
    FillDictionaryCombos();
    // Names that are no file name, or that exist already, are refused with a message; nothing is emptied.
    for (const char* name : {"../mots", "a/b", "Dictionnaire-anglais"}) {
        const std::size_t before = dialogs->MessageBoxes().size();
        m->Type(dictmgrid::kName, QString::fromUtf8(name));
        m->Click(dictmgrid::kCreate);
        EXPECT_EQ(dialogs->MessageBoxes().size(), before + 1) << name;
    }
    EXPECT_EQ(ReadFile(PathIn("Dictionnaire-anglais.dic")), "house\t12 \n");
    m->Type(dictmgrid::kName, QString::fromUtf8("Mots de la classe"));
    m->Click(dictmgrid::kCreate);
    const int created = m->CurSel(dictmgrid::kCombo);
    ASSERT_GE(created, 0);
    EXPECT_EQ(m->ItemText(dictmgrid::kCombo, created), "Mots de la classe");
    EXPECT_TRUE(m->Text(dictmgrid::kText).isEmpty());
    // Filled and written back; selected again, it shows what was written.
    m->SetText(dictmgrid::kText, QString::fromUtf8("dinosaure\t12 \nbrontosaure 8"));
    m->Click(dictmgrid::kUpdate);
    const std::string path = platform::UserFilePath("Mots de la classe.dic");
    EXPECT_EQ(ReadFile(path), "dinosaure\t12 \nbrontosaure 8\n");
    m->SetText(dictmgrid::kText, QString());
    m->Choose(dictmgrid::kCombo, created);
    EXPECT_EQ(m->Text(dictmgrid::kText), QString::fromUtf8("dinosaure\t12 \nbrontosaure\t8 \n"));
    // Chosen for prediction, its words are proposed.
    PredictionSettingsWindow->Choose(predictid::kDictionaryCombo, created + 1);
    Type("din");
    EXPECT_EQ(keyboard->keys[81]->LabelText(), "dinosaure");
    // Deleted after a question; a shipped dictionary cannot be.
    dialogs->answers.push_back(platform::ui::Answer::Yes);
    m->Choose(dictmgrid::kCombo, created);
    m->Click(dictmgrid::kDelete);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_EQ(m->FindItem(dictmgrid::kCombo, "Mots de la classe"), -1);
    dialogs->answers.push_back(platform::ui::Answer::Yes);
    m->Choose(dictmgrid::kCombo, m->FindItem(dictmgrid::kCombo, "Dictionnaire-anglais"));
    m->Click(dictmgrid::kDelete);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(PathIn("Dictionnaire-anglais.dic"))));
}

// A dictionary the manager cannot read (here one far too big) is said, shows no words, and is never written over
// with the words of the dictionary shown before it.
TEST_F(KeyboardFrameTest, ADictionaryTheManagerCannotReadIsNeverWrittenOver) {
    GestionDico* m = DictionaryManagerWindow;
    ASSERT_NE(m, nullptr);
    shelltest::WriteFile(platform::UserFilePath("Animaux.dic"), "chat\t12 \n");
    const std::string big = platform::UserFilePath("Gros.dic");
    shelltest::WriteFile(big, "ours\t5 \n");
    std::filesystem::resize_file(big, kDictionaryFileMaxBytes + 1);
    FillDictionaryCombos();
    m->Choose(dictmgrid::kCombo, m->FindItem(dictmgrid::kCombo, "Animaux"));
    EXPECT_EQ(m->Text(dictmgrid::kText), QString::fromUtf8("chat\t12 \n"));
    const std::size_t before = dialogs->MessageBoxes().size();
    m->Choose(dictmgrid::kCombo, m->FindItem(dictmgrid::kCombo, "Gros"));
    EXPECT_EQ(dialogs->MessageBoxes().size(), before + 1);
    EXPECT_TRUE(m->Text(dictmgrid::kText).isEmpty());
    m->SetText(dictmgrid::kText, QString::fromUtf8("chat\t12 \n"));
    m->Click(dictmgrid::kUpdate);
    EXPECT_EQ(dialogs->MessageBoxes().size(), before + 2);
    EXPECT_TRUE(dialogs->MessageBoxes().back().text.contains(QString::fromUtf8("n'est pas remplacé")));
    EXPECT_EQ(std::filesystem::file_size(big), kDictionaryFileMaxBytes + 1);
    EXPECT_EQ(ReadFile(big).substr(0, 8), "ours\t5 \n");
    // Another dictionary chosen and read again is written as before.
    m->Choose(dictmgrid::kCombo, m->FindItem(dictmgrid::kCombo, "Animaux"));
    m->SetText(dictmgrid::kText, QString::fromUtf8("chat\t12 \nchien\t9 \n"));
    m->Click(dictmgrid::kUpdate);
    EXPECT_EQ(ReadFile(platform::UserFilePath("Animaux.dic")), "chat\t12 \nchien\t9 \n");
}

TEST_F(KeyboardFrameTest, TheSuggestionWindowSpeaksItsSelectedWordOutsideTheText) {
    g_predictionSuggestions[0] = "bonjour";
    g_predictionSuggestions[1] = "bonheur";
    SuggestionWindow->ClearRows();
    SuggestionWindow->AddItem(suggestid::kList, "  bonjour");
    SuggestionWindow->AddItem(suggestid::kList, "  bonheur");
    SuggestionWindow->SetCurSel(suggestid::kList, 1);
    SuggestionWindow->Click(suggestid::kSpeak);
    // The picture button acts once its flash is over.
    ASSERT_TRUE(WaitFor([this] { return !SpokenTexts(*engine).empty(); }));
    const std::vector<std::string> spoken = SpokenTexts(*engine);
    EXPECT_EQ(spoken.back(), "bonheur");
    EXPECT_EQ(g_lastReadingStart, -5);
    EXPECT_EQ(g_suggestionSpeaking, 1);
}

TEST_F(KeyboardFrameTest, AKeyAtRestIsReadByItsNameInsteadOfTyped) {
    CButtonK* a = keyboard->KeyOfId(Letter('a'));
    CButtonK* enter = keyboard->KeyOfId(keyid::kEnter);
    // The reading on rest follows its boxes: letters, named keys, labels.
    a->readPending = 1;
    a->Click();
    EXPECT_TRUE(input->TypedCharacters().empty()) << "a read request types nothing";
    EXPECT_TRUE(SpokenTexts(*engine).empty()) << "letters are not read while their box is unchecked";
    settings->SetCheck(keyboardsetid::kReadLetters, true);
    settings->SetCheck(keyboardsetid::kReadNamed, true);
    a->readPending = 1;
    a->Click();
    enter->readPending = 1;
    enter->Click();
    EXPECT_EQ(SpokenTexts(*engine), (std::vector<std::string>{"A", L("Entrée")}));
    EXPECT_TRUE(input->TypedCharacters().empty());
    EXPECT_TRUE(input->SentKeys().empty());
    // The pointer resting on a key asks for the reading after half a second, once per visit.
    CButtonK* b = keyboard->KeyOfId(Letter('b'));
    b->PointerEntered();
    ASSERT_TRUE(WaitFor([this] { return SpokenTexts(*engine).size() == 3; }));
    EXPECT_EQ(SpokenTexts(*engine).back(), "B");
    b->EndHover();
    EXPECT_TRUE(input->TypedCharacters().empty());
}

// The keyboard's settings picture opens its settings window above the keyboard, which stays above every window.
TEST_F(KeyboardFrameTest, TheSettingsPictureOpensTheSettingsAboveTheKeyboard) {
    ASSERT_TRUE(keyboard->isVisible());
    ASSERT_TRUE(keyboard->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto* picture = keyboard->findChild<QWidget*>(QString::number(CClavier::kSettings));
    ASSERT_NE(picture, nullptr);
    const QPoint middle = picture->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &release);
    ASSERT_TRUE(WaitFor([this] { return settings->isVisible(); }));
    EXPECT_TRUE(settings->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}
