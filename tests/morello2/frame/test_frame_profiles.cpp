// Pupil profiles in the running program: built in the profiles window and its panel, applied from the ribbon's
// combo and while typing, saved, exported and imported, and refused when the file or the table cannot take them.
#include "frame_fixture.h"

#include "morello2/adaptation/profile_apply.h"
#include "morello2/adaptation/profile_file.h"
#include "morello2/adaptation/profile_panel.h"
#include "morello2/adaptation/profiles.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/frame_state.h"
#include "morello2/language/letter_index.h"
#include "morello2/language/pronunciation_lists.h"
#include "morello2/prediction/dictionary_tables.h"
#include "platform/system/cp1252.h"
#include "platform/system/safe_file.h"
#include "platform/ui/ribbon.h"

#include <QComboBox>
#include <QKeyEvent>

#include <algorithm>
#include <filesystem>
#include <set>

using namespace frametest;
using platform::ColorRef;
using tellaro_test::WaitFor;

namespace {

constexpr ColorRef kRed = platform::Rgb(255, 0, 0), kBlue = platform::Rgb(0, 0, 255),
                   kGrey = platform::Rgb(155, 155, 155), kGreen = platform::Rgb(0, 160, 0);

int SoundMode(std::string_view sound) {
    for (size_t k = 0; k < g_complexSounds.size(); ++k)
        if (g_complexSounds[k] == sound) return kModeFirstSound + static_cast<int>(k);
    return -1;
}

class ProfileFrameTest : public RibbonFrameTest {
protected:
    void SetUp() override {
        RibbonFrameTest::SetUp();
        ASSERT_NE(ProfilesWindow, nullptr);
        ASSERT_TRUE(ProfilesWindow->IsCreated());
        ASSERT_NE(View(), nullptr);
        g_mainDictionary.Clear();
        for (const char* noun : {"loup", "chaton"})
            g_mainDictionary.Append(WordBucket(noun), DictionaryEntry{noun, 1.0f, 17, 0});
        g_configurationSaveEnabled = 1;
    }
    void TearDown() override {
        platform::InjectSafeWriteFailure(platform::SafeWriteStep::None);
        g_mainDictionary.Clear();
        RibbonFrameTest::TearDown();
    }
    CProfils& W() { return *ProfilesWindow; }
    CDlgScrollable& Panel() { return *W().Panel(); }
    void Create(const char* name) {
        W().Type(profileid::kNewName, QString::fromUtf8(name));
        W().Click(profileid::kCreate);
    }
    // A picture button runs its action after its flash: the choice moving to the next item says it ran.
    void Add(int mode) {
        W().Choose(profileid::kAdaptationList, mode);
        W().Click(profileid::kAdd);
        ASSERT_TRUE(WaitFor([&] { return W().CurSel(profileid::kAdaptationList) == mode + 1; }));
    }
    QComboBox* RibbonCombo() { return ribbon->FindElement(kIdProfileCombo)->Combo(); }
    // The profile of the issue: syllables with silent letters, the sound "ou" in green, common nouns underlined.
    void BuildLea() {
        Create("L\xC3\xA9\x61");
        Add(kModeSyllables);
        Add(SoundMode("ou"));
        Add(kModeFirstGrammar + 6); // (Gram.) Noms communs
        // The panel: the sound's row (position 5) green, the nouns' row (6) underlined without a colour.
        Panel().ChooseColour(CDlgScrollable::kText1 + 5, QColor(0, 160, 0));
        Panel().Choose(CDlgScrollable::kValue + 6, 3);
        Panel().Click(CDlgScrollable::kUseText + 6);
    }
    std::string ProfileFile() const { return shelltest::ReadFile(ProfileFilePath()); }
    ColorRef TextAt(int pos) const { return View()->GetCharFormatAt(pos).textColor; }
    bool UnderlinedAt(int pos) const { return View()->GetCharFormatAt(pos).effects & platform::kCfeUnderline; }
    void TypeText(const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, c == ' ' ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(View(), &press);
        }
    }
};

} // namespace

TEST_F(ProfileFrameTest, AProfileBuiltInTheWindowColoursAParagraphFromTheRibbon) {
    BuildLea();
    ASSERT_EQ(g_profileCount, 1);
    EXPECT_EQ(W().ItemCount(profileid::kProfileRows), 3);
    ASSERT_EQ(RibbonCombo()->count(), 6);
    EXPECT_EQ(RibbonCombo()->itemText(5), QString::fromUtf8("Profil Léa"));
    const AdaptationRecord& sound = g_profileAdaptations[0][1];
    EXPECT_EQ(sound.textColours[0], kGreen);
    EXPECT_EQ(g_profileAdaptations[0][2].value, 3);
    EXPECT_EQ(g_profileAdaptations[0][2].useText, 0);
    // Every change was saved at once.
    const ParsedProfileFile saved = ParseProfileFile(ProfileFile());
    ASSERT_EQ(saved.profiles.size(), 1u);
    ASSERT_EQ(saved.profiles[0].rows.size(), 3u);
    EXPECT_EQ(saved.profiles[0].rows[1].textColours[0], kGreen);

    View()->SetText("Le petit loup court.");
    View()->SetSel(0, 0);
    RibbonCombo()->setCurrentIndex(5);
    Frame()->SendCommand(kIdProfileCombo);
    // pe-tit in the two syllable colours, its silent t grey and the t of "court"; "ou" green in loup and court;
    // loup underlined only.
    EXPECT_EQ(View()->GetText(), "Le petit loup court.");
    EXPECT_EQ(TextAt(3), kRed);
    EXPECT_EQ(TextAt(5), kBlue);
    EXPECT_EQ(TextAt(7), kGrey);
    EXPECT_EQ(TextAt(10), kGreen);
    EXPECT_EQ(TextAt(11), kGreen);
    EXPECT_EQ(TextAt(15), kGreen);
    EXPECT_EQ(TextAt(18), kGrey);
    EXPECT_TRUE(UnderlinedAt(9) && UnderlinedAt(12));
    EXPECT_FALSE(UnderlinedAt(3) || UnderlinedAt(14));
    EXPECT_EQ(g_treatmentRunning, 0);
    EXPECT_EQ(g_profileApplyRunning, 0);
    EXPECT_EQ(RibbonCombo()->currentIndex(), 5);
}

// The heads "Couleurs du Texte" and "Couleurs du Surlignage" (1690, 1691) stand over rows that have colours; with
// none, their columns are empty and they showed cut to "Cou".
TEST_F(ProfileFrameTest, TheColourHeadsShowOnlyOverARowWithColours) {
    const auto headsShown = [this] {
        const QWidget* text = Panel().Control(CDlgScrollable::kTextHead);
        const QWidget* back = Panel().Control(CDlgScrollable::kBackHead);
        EXPECT_TRUE(text && back);
        EXPECT_EQ(text && text->isVisibleTo(&Panel()), back && back->isVisibleTo(&Panel()));
        return text && text->isVisibleTo(&Panel());
    };
    Create("Vide");
    EXPECT_FALSE(headsShown());
    Add(kModeWordSpacing);
    EXPECT_FALSE(headsShown()) << "the word spacing has no colour";
    Add(kModeSyllables);
    EXPECT_TRUE(headsShown());
}

TEST_F(ProfileFrameTest, WithAutoEachTypedWordTakesTheProfile) {
    BuildLea();
    View()->SetText("");
    ribbon->FindElement(kIdAutoProfileCheck)->Click();
    ASSERT_EQ(g_liveProfileApply, 1);
    TypeText(QStringLiteral("le chaton. "));
    EXPECT_EQ(View()->GetText(), "le chaton. ");
    EXPECT_TRUE(UnderlinedAt(3)) << "chaton is a common noun";
    EXPECT_FALSE(UnderlinedAt(0));
    EXPECT_EQ(TextAt(3), kRed) << "cha-ton in the syllable colours";
    EXPECT_EQ(TextAt(6), kBlue);
    // The full stop and the blank typed after the word take none of its formatting.
    EXPECT_FALSE(UnderlinedAt(9));
    EXPECT_EQ(TextAt(9), 0u);
    EXPECT_EQ(TextAt(10), 0u);
    EXPECT_EQ(View()->GetSel().min, 11);
}

// Far into a long text the typed word takes the profile as at its start, and a word longer than the stretch read
// around the caret takes it from its first letter.
TEST_F(ProfileFrameTest, WithAutoAWordTypedFarIntoALongTextTakesTheProfileWhole) {
    BuildLea();
    std::string filler;
    while (filler.size() < 3000)
        filler += "un mot ";
    View()->SetText(filler);
    View()->SetSel(View()->GetTextLength(), View()->GetTextLength());
    ribbon->FindElement(kIdAutoProfileCheck)->Click();
    ASSERT_EQ(g_liveProfileApply, 1);
    const int at = View()->GetTextLength();
    TypeText(QStringLiteral("le chaton. "));
    EXPECT_TRUE(UnderlinedAt(at + 3)) << "chaton is a common noun";
    EXPECT_EQ(TextAt(at + 3), kRed);
    EXPECT_EQ(TextAt(at + 6), kBlue);
    EXPECT_EQ(TextAt(at + 9), 0u);

    // A word of 700 letters, then one more typed at its end: the whole word takes the profile.
    std::string longWord;
    while (longWord.size() < 700)
        longWord += "chaton";
    View()->SetSel(View()->GetTextLength(), View()->GetTextLength());
    const int start = View()->GetTextLength();
    View()->ReplaceSel(longWord);
    ASSERT_EQ(TextAt(start), 0u);
    TypeText(QStringLiteral("s"));
    EXPECT_NE(TextAt(start), 0u) << "the word's first letters are coloured too";
}

TEST_F(ProfileFrameTest, StopDuringAProfileSetsTheProfileStop) {
    BuildLea();
    g_profileApplyRunning = 1;
    Frame()->SendCommand(kIdStopTreatment);
    EXPECT_EQ(g_cancelProfileApply, 1);
    g_profileApplyRunning = 0;
}

TEST_F(ProfileFrameTest, ExportThenImportIntoAFreshSetGivesTheSameProfiles) {
    BuildLea();
    Create("Paul");
    Add(kModeCapitals);
    const std::string exported = PathIn("export.cm");
    dialogs->files.push_back({QString::fromStdString(exported)});
    W().Choose(profileid::kExportImport, 3);
    EXPECT_EQ(W().CurSel(profileid::kExportImport), 0);
    const std::string original = SerializeProfiles(-1, 0);
    ASSERT_FALSE(shelltest::ReadFile(exported).empty());

    // A fresh set: every profile deleted through the window.
    while (g_profileCount > 0)
        W().Click(profileid::kDelete);
    EXPECT_EQ(RibbonCombo()->count(), 5);
    EXPECT_EQ(RibbonCombo()->currentIndex(), 3);
    dialogs->files.push_back({QString::fromStdString(exported)});
    W().Choose(profileid::kExportImport, 6);
    EXPECT_EQ(ProfileNames(), (std::vector<std::string>{"L\xE9\x61", "Paul"}));
    EXPECT_EQ(SerializeProfiles(-1, 0), original);
    EXPECT_EQ(RibbonCombo()->count(), 7);

    // Importing it again with "yes, keep both" gives new names, never twice the same.
    dialogs->files.push_back({QString::fromStdString(exported)});
    dialogs->answers.push_back(platform::ui::Answer::Yes);
    W().Choose(profileid::kExportImport, 6);
    EXPECT_EQ(ProfileNames(), (std::vector<std::string>{"L\xE9\x61", "Paul", "L\xE9\x61-2", "Paul-2"}));
    // And with "no", they replace their namesakes.
    dialogs->files.push_back({QString::fromStdString(exported)});
    dialogs->answers.push_back(platform::ui::Answer::No);
    W().Choose(profileid::kExportImport, 6);
    EXPECT_EQ(g_profileCount, 4);
}

TEST_F(ProfileFrameTest, AnInvalidImportSaysSoAndChangesNothing) {
    BuildLea();
    const std::string before = ProfileFile();
    shelltest::WriteFile(PathIn("faux.cm"), "{\\rtf1 pas un profil}");
    dialogs->files.push_back({QString::fromStdString(PathIn("faux.cm"))});
    W().Choose(profileid::kExportImport, 6);
    ASSERT_TRUE(dialogs->LastMessageBox());
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QString::fromUtf8("n'est pas un fichier profil valide !")));
    EXPECT_EQ(g_profileCount, 1);
    EXPECT_EQ(ProfileFile(), before);
}

TEST_F(ProfileFrameTest, A201stProfileIsRefusedAndTheFileKeptWhole) {
    for (int k = 0; k < kProfileTableCapacity; ++k)
        ASSERT_EQ(CreateProfileRecord("P" + std::to_string(k)), ProfileEdit::Done);
    ASSERT_TRUE(SaveProfiles(-1, {}));
    const std::string before = ProfileFile();
    Create("Un de trop");
    ASSERT_TRUE(dialogs->LastMessageBox());
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QStringLiteral("200 profils")));
    EXPECT_EQ(g_profileCount, 200);
    EXPECT_EQ(ProfileFile(), before);
}

TEST_F(ProfileFrameTest, ADamagedProfileFileIsNotTakenNorWrittenOver) {
    BuildLea();
    const std::string good = ProfileFile();
    for (const std::string& bad : {good.substr(0, good.size() / 2), std::string("Ceci n'est pas un profil")}) {
        shelltest::WriteFile(ProfileFilePath(), bad);
        ResetProfileTables();
        LoadProfiles();
        EXPECT_EQ(g_profileCount, 0);
        // With no profile nothing is written: the file stays as it was for the user to mend.
        EXPECT_FALSE(SaveProfiles(-1, {}));
        EXPECT_EQ(ProfileFile(), bad);
    }
    // The good file loads back into the window's lists.
    shelltest::WriteFile(ProfileFilePath(), good);
    LoadProfiles();
    EXPECT_EQ(ProfileNames(), (std::vector<std::string>{"L\xE9\x61"}));
    EXPECT_EQ(W().ItemCount(profileid::kProfileCombo), 1);
    EXPECT_EQ(RibbonCombo()->count(), 6);
}

TEST_F(ProfileFrameTest, AFailedSaveIsSaidAndLeavesTheFormerFile) {
    BuildLea();
    const std::string before = ProfileFile();
    platform::InjectSafeWriteFailure(platform::SafeWriteStep::Write);
    W().Choose(profileid::kAdaptationList, kModeCapitals);
    W().Click(profileid::kAdd);
    ASSERT_TRUE(WaitFor([&] { return g_profileHeaders[0].rowCount == 4; }));
    platform::InjectSafeWriteFailure(platform::SafeWriteStep::None);
    ASSERT_TRUE(dialogs->LastMessageBox());
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QString::fromUtf8("n'ont pas pu être enregistrés")));
    EXPECT_EQ(ProfileFile(), before);
}

TEST_F(ProfileFrameTest, TheStartingProfilesComeFromTheProgramFolder) {
    // No user file: the shipped starting set is read.
    ResetProfileTables();
    CreateProfileRecord("Syllabes");
    CreateProfileRecord("CP");
    shelltest::WriteFile(g_appFolder + "/" + kInitialProfileFileName, SerializeProfiles(-1, 0));
    ResetProfileTables();
    LoadProfiles();
    EXPECT_EQ(ProfileNames(), (std::vector<std::string>{"Syllabes", "CP"}));
    EXPECT_EQ(RibbonCombo()->itemText(6), QStringLiteral("Profil CP"));
}

// The starting profile "CP débutant" chosen in the ribbon's combo changes the font, the spacing and the colours of
// the text in one step: one "Annuler" gives the text back as it was, and the typing before it stays undoable.
TEST_F(ProfileFrameTest, AProfileFromTheComboIsOneUndoStep) {
    ResetProfileTables();
    std::filesystem::copy_file(TELLARO_BIN_DIR "/" + std::string(kInitialProfileFileName),
                               g_appFolder + "/" + kInitialProfileFileName,
                               std::filesystem::copy_options::overwrite_existing);
    LoadProfiles();
    const int item = RibbonCombo()->findText(QString::fromUtf8("Profil CP débutant"));
    ASSERT_GE(item, 0);
    View()->setFocus();
    TypeText(QStringLiteral("un petit loup"));
    const std::string typed = View()->GetText();
    const std::string before = View()->StreamOutRtf();
    ASSERT_TRUE(View()->CanUndo());
    View()->SetSel(0, 0);
    RibbonCombo()->setCurrentIndex(item);
    Frame()->SendCommand(kIdProfileCombo);
    ASSERT_NE(View()->StreamOutRtf(), before) << "the profile changed nothing";
    EXPECT_NE(TextAt(3), TextAt(4)) << "the syllables are coloured";

    Frame()->SendCommand(viewcmd::kUndo);
    EXPECT_EQ(View()->GetText(), typed);
    EXPECT_EQ(View()->StreamOutRtf(), before);
    EXPECT_TRUE(View()->CanUndo()) << "the typing before the profile is still in the history";
    Frame()->SendCommand(viewcmd::kRedo);
    EXPECT_NE(View()->StreamOutRtf(), before);
}

// Grammar rows added in the profiles window start in a colour of their own: applied from the combo, the verb and the
// nouns of a sentence are told apart.
TEST_F(ProfileFrameTest, GrammarRowsStartInColoursOfTheirOwn) {
    for (const auto& [word, code] : std::initializer_list<std::pair<const char*, int>>{
             {"les", 4}, {"\xE9l\xE8ves", 33}, {"rangent", 10}, {"leurs", 4}, {"cartables", 34}})
        g_mainDictionary.Append(WordBucket(word), DictionaryEntry{word, 1.0f, code, 0});
    Create("Grammaire");
    Add(kModeFirstGrammar + 4); // (Gram.) Verbes conjugués
    Add(kModeFirstGrammar + 6); // (Gram.) Noms communs
    Add(kModeFirstGrammar + 2); // (Gram.) Déterminants - Possessifs
    std::set<ColorRef> colours;
    for (int r = 0; r < 3; ++r)
        colours.insert(g_profileAdaptations[0][r].textColours[0]);
    EXPECT_EQ(colours.size(), 3u) << "each category has its own colour";

    View()->SetText("Les \xE9l\xE8ves rangent leurs cartables.");
    View()->SetSel(0, 0);
    RibbonCombo()->setCurrentIndex(RibbonCombo()->findText(QStringLiteral("Profil Grammaire")));
    Frame()->SendCommand(kIdProfileCombo);
    const ColorRef verb = g_profileAdaptations[0][0].textColours[0], noun = g_profileAdaptations[0][1].textColours[0],
                   possessive = g_profileAdaptations[0][2].textColours[0];
    EXPECT_EQ(TextAt(12), verb);       // rangent
    EXPECT_EQ(TextAt(5), noun);        // élèves
    EXPECT_EQ(TextAt(26), noun);       // cartables
    EXPECT_EQ(TextAt(20), possessive); // leurs
    EXPECT_EQ(TextAt(1), platform::Rgb(0, 0, 0));
}
