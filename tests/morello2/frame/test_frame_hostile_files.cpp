// Files the program reads that are not what they should be (a folder, a pipe, a file far too big): the program
// starts, says what it could not read, and goes on.
#include "frame_fixture.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/morello2_view.h"
#include "platform/ui/dialog_service.h"

#include <QDir>

#include <filesystem>
#include <sys/stat.h>

using namespace frametest;
using shelltest::ReadFile;
using shelltest::WriteFile;

namespace {

class HostileFileTest : public FrameTest {
protected:
    void MakeFolder(const std::string& name) { std::filesystem::create_directories(PathIn(name) + "/inside"); }
    std::string Trace() const { return ReadFile(PathIn("debug.txt")); }
};

TEST_F(HostileFileTest, AFolderInPlaceOfTheConfigurationIsTracedAndSkipped) {
    MakeFolder("defaut2.cm");
    ASSERT_TRUE(Start());
    Frame()->OnTimer(kTimerDelayedStart);
    EXPECT_NE(Trace().find("configuration not read (not a regular file)"), std::string::npos) << Trace();
    EXPECT_TRUE(std::filesystem::is_directory(PathIn("defaut2.cm/inside")));
    ASSERT_NE(View(), nullptr);
}

TEST_F(HostileFileTest, AFolderInPlaceOfAStyleFileChangesNothing) {
    MakeFolder("cext1");
    ASSERT_TRUE(Start());
    View()->SetText("Un texte");
    View()->SetSel(0, 2);
    View()->ApplyCharSpacingPreset(1);
    EXPECT_EQ(View()->GetSel().min, 0);
    EXPECT_EQ(View()->GetSel().max, 2);
    EXPECT_NE(Trace().find("style file not read (not a regular file)"), std::string::npos);
}

// A folder and a pipe with no writer named on the command line: the window comes up with a new text, and the
// warning, given once the window is up, says why the name was not opened.
TEST_F(HostileFileTest, AFolderOrAPipeOnTheCommandLineIsRefusedWithItsReason) {
    MakeFolder("lecture.rtf");
    ASSERT_EQ(::mkfifo(PathIn("tube.rtf").c_str(), 0600), 0);
    for (const char* name : {"lecture.rtf", "tube.rtf"}) {
        SCOPED_TRACE(name);
        dialogs->shown.clear();
        ASSERT_TRUE(Start({QString::fromStdString(PathIn(name))}));
        EXPECT_TRUE(Frame()->isVisible());
        ASSERT_EQ(Frame()->Documents().size(), 1u);
        EXPECT_EQ(View()->GetText(), "");
        ASSERT_TRUE(shelltest::WaitFor([this] { return !dialogs->MessageBoxes().empty(); }));
        const QString text = dialogs->MessageBoxes().front().text;
        EXPECT_TRUE(text.startsWith(QString::fromUtf8("Tellaro ne peut pas ouvrir ce fichier"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8("ne désigne pas un fichier"))) << text.toStdString();
        EXPECT_NE(Trace().find("file not opened (not a regular file)"), std::string::npos);
        Stop();
    }
}

TEST_F(HostileFileTest, AFileAboveTheBoundIsNeitherOpenedNorRead) {
    // A sparse file: its size is above the bound without taking the disk space.
    const std::string big = PathIn("grand.rtf");
    WriteFile(big, "{\\rtf1 ");
    std::filesystem::resize_file(big, kMaxOpenedFileBytes + 1);
    ASSERT_TRUE(Start({QString::fromStdString(big)}));
    ASSERT_EQ(Frame()->Documents().size(), 1u);
    ASSERT_TRUE(shelltest::WaitFor([this] { return !dialogs->MessageBoxes().empty(); }));
    EXPECT_TRUE(dialogs->MessageBoxes().front().text.contains(QString::fromUtf8("trop volumineux")));
    // The view's own loader refuses it too, at once rather than after its retries.
    EXPECT_FALSE(View()->LoadRtfFile(big));
    EXPECT_NE(Trace().find("RTF file not read (too big)"), std::string::npos);
}

} // namespace
