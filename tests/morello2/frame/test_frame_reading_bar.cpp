// The reading bar's window in the frame: its reduced width and its right-click menu (the system's sound panel).
#include "frame_fixture.h"

#include "morello2/speech/reading_bar.h"
#include "morello2/speech/speech_windows.h"
#include "platform/ui/dialog_service.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>

#include <algorithm>

using namespace frametest;

class ReadingBarWindowTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(ReadingBar, nullptr);
        ReadingBar->ShowNoActivate();
        shelltest::RunEventsFor(50);
    }
    // Where each control of the bar lies, in the bar.
    std::vector<std::pair<int, QRect>> Places() const {
        std::vector<std::pair<int, QRect>> places;
        for (int id : {readbarid::kRead, readbarid::kStop, readbarid::kPause, readbarid::kShrink, readbarid::kOcr,
                       readbarid::kProfileCombo, readbarid::kTarget})
            if (QWidget* control = ReadingBar->Control(id))
                places.emplace_back(id, QRect(control->mapTo(ReadingBar, QPoint(0, 0)), control->size()));
        return places;
    }
    // The bar's right-click menu, answered with this command.
    void RightClickAndChoose(int command) {
        dialogs->menuChoices.push_back(command);
        const QPoint at(4, 4);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, ReadingBar->mapToGlobal(at));
        QCoreApplication::sendEvent(ReadingBar, &event);
    }
    // A search path holding only the given stand-in programs (scripts that do nothing); TearDown puts it back.
    void PathWith(const std::vector<QString>& programs) {
        if (!m_pathBeforeOpener) m_pathBeforeOpener = qgetenv("PATH");
        QDir(m_openerBin.path()).removeRecursively();
        QDir().mkpath(m_openerBin.path());
        for (const QString& name : programs) {
            const QString path = m_openerBin.path() + QLatin1Char('/') + name;
            shelltest::WriteFile(path.toStdString(), "#!/bin/sh\nexit 0\n");
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", m_openerBin.path().toLocal8Bit());
    }
};

// Reduced, the bar shows its first controls where they are at full width and cuts off the others; it used to
// squeeze the profile combo to its arrow, under the buttons beside it.
TEST_F(ReadingBarWindowTest, TheReducedBarCutsOffItsLastControlsInsteadOfSqueezingThem) {
    ASSERT_TRUE(ReadingBar->IsReduced());
    const auto reduced = Places();
    ReadingBar->OnShrinkEnlarge();
    shelltest::RunEventsFor(50);
    ASSERT_FALSE(ReadingBar->IsReduced());
    ASSERT_EQ(ReadingBar->width(), ReadingBar->FullWidth());
    const auto full = Places();
    EXPECT_EQ(reduced, full);
    const QWidget* combo = ReadingBar->Control(readbarid::kProfileCombo);
    ASSERT_NE(combo, nullptr);
    EXPECT_GE(combo->width(), combo->minimumSizeHint().width());
    // No two controls lie over each other.
    for (std::size_t i = 0; i < full.size(); ++i)
        for (std::size_t j = i + 1; j < full.size(); ++j)
            EXPECT_FALSE(full[i].second.intersects(full[j].second)) << full[i].first << " " << full[j].first;
    ReadingBar->OnShrinkEnlarge();
    shelltest::RunEventsFor(50);
    EXPECT_LT(ReadingBar->width(), ReadingBar->FullWidth());
    EXPECT_EQ(Places(), full);
}

TEST_F(ReadingBarWindowTest, TheRightClickMenuOpensTheDesktopsSoundMixerOrSaysThereIsNone) {
    PathWith({});
    RightClickAndChoose(30921);
    ASSERT_EQ(dialogs->PopupMenus().size(), 1u);
    EXPECT_EQ(dialogs->PopupMenus().back().texts,
              QStringList{QString::fromUtf8("Ouvrir le panneau d'enregistrement de Windows")});
    ASSERT_EQ(dialogs->MessageBoxes().size(), 1u);
    EXPECT_TRUE(dialogs->MessageBoxes().back().text.contains(QStringLiteral("pavucontrol")))
        << dialogs->MessageBoxes().back().text.toStdString();
    EXPECT_TRUE(processes.calls.empty());

    PathWith({QStringLiteral("pavucontrol")});
    RightClickAndChoose(30921);
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls[0].kind, platform::RecordingProcessRunner::Kind::StartDetached);
    EXPECT_EQ(processes.calls[0].program, (m_openerBin.path() + "/pavucontrol").toStdString());
    EXPECT_EQ(dialogs->MessageBoxes().size(), 1u) << "nothing more to say";

    // The menu closed without a choice does nothing.
    RightClickAndChoose(0);
    EXPECT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(dialogs->PopupMenus().size(), 3u);
}
