// The grammar corrector's editor object over a text and its commands while the corrector is absent.
#include "morello2/app/app_globals.h"
#include "morello2/documents/antidote_link.h"
#include "platform/richedit/rich_edit.h"
#include "platform/system/process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace {

// The client holds no editor of its own: it reaches one through the first callback. That callback
// reads current through this, so a test that reassigns current changes what the next call sees.
class ServeurClientTest : public ::testing::Test {
protected:
    void SetUp() override { edit.SetText("Bonjour le monde"); }
    platform::RichEdit edit;
    platform::RichEdit* current = &edit;
    ServeurClient client{[this] { return current; }, [] { return QStringLiteral("Lettre"); }};
};

TEST_F(ServeurClientTest, RangesFromThePeerAreCutToTheText) {
    struct Case {
        long start;
        long end;
        const char* text;
    };
    // The end is exclusive and both ends are cut to the 16 characters of the text. A start of -5
    // becomes 0, an end of -1 means the end of the text, and a reversed range such as 5..2 is
    // empty rather than swapped. The LONG_MIN and LONG_MAX row fails if a bound is narrowed or
    // subtracted before it is cut.
    const Case cases[] = {
        {0, 7, "Bonjour"},
        {3, 3, ""},
        {5, 2, ""},
        {-5, 3, "Bon"},
        {8, 1000000, "le monde"},
        {0, -1, "Bonjour le monde"},
        {LONG_MIN, LONG_MAX, "Bonjour le monde"},
        {100, 200, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client.DonneIntervalle(1, 1, c.start, c.end).toStdString(), c.text) << c.start << ".." << c.end;
}

TEST_F(ServeurClientTest, AReplacedRangeReadsBackAndTheAnswersKeepTheirForm) {
    // "le" and "ce" have the same length, so the same 8..10 reads the new word back.
    client.RemplaceIntervalle(1, 1, 8, 10, QStringLiteral("ce"));
    EXPECT_EQ(client.DonneIntervalle(1, 1, 8, 10), QStringLiteral("ce"));
    EXPECT_EQ(edit.GetText(), "Bonjour ce monde");
    // Both ends lie past the 16 characters and are cut to the end, which turns the replacement
    // into an append.
    client.RemplaceIntervalle(1, 1, 50, 90, QString::fromUtf8(" été"));
    EXPECT_EQ(client.DonneIntervalle(1, 1, 0, -1), QString::fromUtf8("Bonjour ce monde été"));
    client.SelectionneIntervalle(1, 1, 0, 7);
    EXPECT_EQ(client.DonneDebutSelection(1, 1), 0);
    EXPECT_EQ(client.DonneFinSelection(1, 1), 7);
    EXPECT_EQ(client.DonnePolice(1, 1), QStringLiteral("Arial"));
    EXPECT_EQ(client.DonneNbZonesDeTexte(1), 1);
    EXPECT_EQ(client.DonneLongueurZoneDeTexte(1, 1), edit.GetTextLength());
    EXPECT_EQ(client.DonneTitreDocCourant(), QStringLiteral("Lettre"));

    // With no current editor the length is -1, the text empty, and the id and selection start 0.
    // The last call has no result to compare: it only has to return without touching an editor.
    current = nullptr;
    EXPECT_EQ(client.DonneLongueurZoneDeTexte(1, 1), -1);
    EXPECT_EQ(client.DonneIntervalle(1, 1, 0, 5), QString());
    EXPECT_EQ(client.DonneIdDocumentCourant(), 0);
    EXPECT_EQ(client.DonneDebutSelection(1, 1), 0);
    client.RemplaceIntervalle(1, 1, 0, 5, QStringLiteral("x"));
}

TEST(GrammarCorrectorCommands, EachCommandNamesItsToolAndPlaysTheTutorialWhileAbsent) {
    // The ids follow no single formula: taking 1700 away fits 1703 and 1725, but 1710 would give
    // 10, the tool of 12016, and must give -1.
    EXPECT_EQ(GrammarToolOfCommand(12016), 10);
    EXPECT_EQ(GrammarToolOfCommand(13229), 0);
    EXPECT_EQ(GrammarToolOfCommand(1703), 3);
    EXPECT_EQ(GrammarToolOfCommand(1725), 25);
    EXPECT_EQ(GrammarToolOfCommand(13329), 30);
    EXPECT_EQ(GrammarToolOfCommand(1710), -1);

    QTemporaryDir folder;
    const std::string before = g_appFolder;
    g_appFolder = folder.path().toStdString();
    platform::RecordingProcessRunner processes;
    platform::SetProcesses(&processes);
    // Zero marks the corrector as absent, which is what sends a command to the tutorial video.
    g_antidoteFound = 0;
    OnGrammarToolCommand(12016);
    EXPECT_TRUE(processes.calls.empty()) << "no video folder: nothing is played";

    QDir(folder.path()).mkdir("videoa");
    QFile(folder.filePath("videoa/a.avi")).open(QIODevice::WriteOnly);
    QFile(folder.filePath("videoa/tutoriel.avi")).open(QIODevice::WriteOnly);
    // The record is emptied before each command, so a count of one belongs to that command alone.
    for (int id : {12016, 1703, 1725, 13329}) {
        processes.calls.clear();
        OnGrammarToolCommand(id);
        ASSERT_EQ(processes.calls.size(), 1u) << id;
        EXPECT_EQ(processes.calls[0].arguments.back(), g_appFolder + "/videoa/tutoriel.avi") << id;
    }
    // The recorder is a local variable, so its registration is withdrawn before it is destroyed.
    platform::SetProcesses(nullptr);
    g_appFolder = before;
}

} // namespace
