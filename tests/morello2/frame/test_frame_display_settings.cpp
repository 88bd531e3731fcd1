// The display and tool settings windows in the started program: the custom pronunciations window with its file
// and its effect on reading, the menu customisation window and the ribbon, the enlarged pointers and the
// magnifier settings handed to the magnifier library.
#include "frame_fixture.h"

#include "morello2/adaptation/custom_pronunciations.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/frame_state.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/speech_windows.h"
#include "platform/system/folders.h"
#include "platform/system/safe_file.h"
#include "platform/ui/cursors.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/ribbon.h"

#include <QApplication>
#include <QFile>

using namespace frametest;

namespace {

std::string ModphonBytes() {
    QFile file(QString::fromStdString(platform::UserFilePath("modphon")));
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll().toStdString();
}

} // namespace

class PronunciationWindowTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ResetReadingSegments();
        ASSERT_TRUE(Start());
        w = PronunciationsWindow;
        ASSERT_NE(w, nullptr);
        view = View();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        ResetReadingSegments();
        g_readingPunctuation = 0;
        ResetCustomPronunciations();
        FrameTest::TearDown();
    }
    void Add(const std::string& written, const std::string& spoken) {
        w->OnNewAssociation();
        w->SetText1252(Cpronon::kWritten, written);
        w->SetText1252(Cpronon::kSpoken, spoken);
        w->Click(Cpronon::kSave);
    }
    // What the voice is given for the whole text of the editor.
    std::string Spoken(const std::string& text) {
        engine->PlayAll();
        view->SetText(text);
        view->SetSel(0, view->GetTextLength());
        const size_t before = SpokenTexts(*engine).size();
        view->OnStartReading();
        if (!shelltest::WaitFor([&] { return SpokenTexts(*engine).size() > before; })) return "<nothing>";
        const std::string spoken = SpokenTexts(*engine).back();
        Frame()->StopReading();
        return spoken;
    }
    Cpronon* w = nullptr;
    CMorello2View* view = nullptr;
};

TEST_F(PronunciationWindowTest, ASavedAssociationIsWrittenToTheFileAndSpokenInTheNextReading) {
    Add("pomme de terre", "pome de t\xE8re");
    Add("oignon", "ognon");
    EXPECT_EQ(ModphonBytes(), "pommedeterre\r\npome-de-t\xE8re\r\noignon\r\nognon\r\n");
    EXPECT_EQ(w->ItemCount(Cpronon::kList), 2);
    EXPECT_EQ(w->ItemText(Cpronon::kList, 0), "pommedeterre");
    EXPECT_FALSE(w->IsControlEnabled(Cpronon::kWritten));
    // The table now holds the two entries, then the fixed read-outs.
    EXPECT_EQ(g_readingPronunciationCount, 5);
    EXPECT_EQ(g_readingPronunciationWords[0], "pommedeterre");
    EXPECT_EQ(Spoken("Un oignon."), "Un ognon. ");
    // The punctuation is read aloud only when the synthesis settings ask for it.
    g_readingPunctuation = 1;
    EXPECT_EQ(Spoken("Un oignon?"), "Un ognon point-dint\xE9rrogation?  ");
    g_readingPunctuation = 0;
    // The box "Ne pas utiliser ..." switches them off.
    w->Click(Cpronon::kDoNotUse);
    EXPECT_EQ(g_useCustomPronunciations, 0);
    EXPECT_EQ(Spoken("Un oignon."), "Un oignon. ");
    w->Click(Cpronon::kDoNotUse);
    EXPECT_EQ(g_useCustomPronunciations, 1);
    // Saving a written form again in other capitals changes its spoken text and adds nothing.
    Add("OIGNON", "on yon");
    EXPECT_EQ(g_customPronunciationCount, 2);
    EXPECT_EQ(g_customPronunciationSpoken[1], "on-yon");
}

TEST_F(PronunciationWindowTest, ADeletedAssociationIsNotSpokenAnyMoreWithoutARestart) {
    Add("oignon", "ognon");
    Add("chat", "sha");
    ASSERT_EQ(Spoken("chat oignon"), "sha ognon ");
    w->SetCurSel(Cpronon::kList, 0);
    w->Notify(Cpronon::kList, platform::ui::Notify::SelChange);
    EXPECT_EQ(w->Text1252(Cpronon::kWritten), "oignon");
    EXPECT_EQ(w->Text1252(Cpronon::kSpoken), "ognon");
    w->Click(Cpronon::kDeleteSelection);
    EXPECT_EQ(ModphonBytes(), "chat\r\nsha\r\n");
    // The association now at the same place is shown.
    EXPECT_EQ(w->Text1252(Cpronon::kWritten), "chat");
    EXPECT_EQ(Spoken("chat oignon"), "sha oignon ");
    // "Supprimer tout" asks first; "Non" keeps the list.
    dialogs->answers.push_back(platform::ui::Answer::No);
    w->Click(Cpronon::kDeleteAll);
    EXPECT_EQ(g_customPronunciationCount, 1);
    dialogs->answers.push_back(platform::ui::Answer::Yes);
    w->Click(Cpronon::kDeleteAll);
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_EQ(dialogs->LastMessageBox()->text, QString::fromUtf8("Êtes-vous sûr de vouloir tout effacer ?"));
    EXPECT_EQ(ModphonBytes(), "");
    EXPECT_EQ(w->ItemCount(Cpronon::kList), 0);
    EXPECT_EQ(Spoken("chat oignon"), "chat oignon ");
}

TEST_F(PronunciationWindowTest, BlankFormsAreRefusedAndTheListStopsAt991Associations) {
    Add("   ", "rien");
    EXPECT_EQ(g_customPronunciationCount, 0);
    EXPECT_EQ(ModphonBytes(), "<missing>");
    std::vector<std::string> words, spoken;
    for (int k = 0; k < kCustomPronunciationLimit; ++k) {
        words.push_back("mot" + std::to_string(k));
        spoken.push_back("dit");
    }
    ASSERT_TRUE(platform::WriteFileSafely(platform::UserFilePath("modphon"), FormatPronunciationFile(words, spoken)));
    w->LoadList();
    ASSERT_EQ(g_customPronunciationCount, 991);
    EXPECT_EQ(g_readingPronunciationCountWithPunctuation, 1000);
    const std::string before = ModphonBytes();
    Add("encore", "un");
    EXPECT_EQ(g_customPronunciationCount, 991);
    EXPECT_EQ(ModphonBytes(), before);
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QStringLiteral("991")));
    // An existing one can still be changed.
    Add("mot5", "autre");
    EXPECT_EQ(g_customPronunciationSpoken[5], "autre");
}

TEST_F(PronunciationWindowTest, AFileThatCannotBeWrittenIsReportedAndTheFormerFileStays) {
    Add("chat", "sha");
    platform::InjectSafeWriteFailure(platform::SafeWriteStep::Rename);
    Add("chien", "shien");
    platform::InjectSafeWriteFailure(platform::SafeWriteStep::None);
    EXPECT_EQ(ModphonBytes(), "chat\r\nsha\r\n");
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QStringLiteral("prononciations")));
}

TEST_F(PronunciationWindowTest, TheTestButtonSpeaksThePronunciationOutsideTheDocument) {
    w->SetText1252(Cpronon::kSpoken, "pome-de-t\xE8re");
    const size_t before = SpokenTexts(*engine).size();
    w->Click(Cpronon::kTest);
    // The picture button flashes before its action runs.
    ASSERT_TRUE(shelltest::WaitFor([&] { return SpokenTexts(*engine).size() == before + 1; }));
    EXPECT_EQ(SpokenTexts(*engine).back(), "pome-de-t\xE8re");
    EXPECT_EQ(g_lastReadingEnd, -5);
}
