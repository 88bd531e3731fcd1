// The shell's widgets: the text progress bar, the profile pane's tree, the animated picture, the task pane and
// the small edits.
#include "shell_fixture.h"

#include "morello2/app/panes.h"
#include "morello2/app/picture_ex.h"
#include "morello2/app/profile_tree.h"
#include "morello2/app/splash.h"
#include "morello2/app/text_progress.h"
#include "morello2/frame/main_frame.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

using namespace shelltest;

// ---- text progress bar ----

TEST(TextProgress, PercentageIsRoundedFromThePosition) {
    CTextProgressCtrl bar;
    bar.SetRange(0, 3);
    // With three steps the exact shares are 33.3 and 66.7, so the 67 expected at position 2 proves
    // rounding to nearest; cutting off the fraction would give 66.
    const std::pair<int, const char*> cases[] = {{0, "0%"}, {1, "33%"}, {2, "67%"}, {3, "100%"}};
    for (const auto& [pos, text] : cases) {
        bar.SetPos(pos);
        EXPECT_EQ(bar.DisplayText(), QString::fromLatin1(text)) << pos;
    }
}

TEST(TextProgress, PositionIsKeptInTheRangeAndStepItWraps) {
    CTextProgressCtrl bar;
    // SetRange returns the range it replaces, upper bound in the high 16 bits and lower in the low
    // 16. A new bar therefore starts at 0 to 100.
    EXPECT_EQ(bar.SetRange(10, 50), (100 << 16) | 0);
    bar.SetPos(5);
    EXPECT_EQ(bar.GetPos(), 10);
    bar.SetPos(80);
    EXPECT_EQ(bar.GetPos(), 50);
    bar.SetRange(0, 100);
    bar.SetPos(95);
    // StepIt and DeltaPos return the position held before the move, so each call is paired with a
    // GetPos. The step of 10 takes 95 to 105, which wraps past the range of 100 to 5 instead of
    // stopping at the end.
    EXPECT_EQ(bar.StepIt(), 95);
    EXPECT_EQ(bar.GetPos(), 5);
    // A negative step wraps the other way: 5 - 10 = -5, which becomes 95.
    bar.SetStep(-10);
    EXPECT_EQ(bar.StepIt(), 5);
    EXPECT_EQ(bar.GetPos(), 95);
    EXPECT_EQ(bar.DeltaPos(3), 95);
    EXPECT_EQ(bar.GetPos(), 98);
    int lower = -1, upper = -1;
    // The flag picks which bound is returned, true for the lower and false for the upper. The
    // pointers receive both bounds whatever the flag.
    EXPECT_EQ(bar.GetRange(true, &lower, &upper), 0);
    EXPECT_EQ(upper, 100);
    EXPECT_EQ(bar.GetRange(false), 100);
}

TEST(TextProgress, MarqueeHidesThePercentageForGood) {
    CTextProgressCtrl bar;
    bar.setWindowTitle(QString());
    bar.SetPos(40);
    EXPECT_EQ(bar.SetMarquee(true, 30), 1);
    EXPECT_TRUE(bar.DisplayText().isEmpty());
    // Marquee mode puts its own upper limit of 120 on the position, beyond the 100 of the normal
    // range, and SetPos clamps to it.
    EXPECT_EQ(bar.MarqueeLimit(), 120);
    bar.SetPos(200);
    EXPECT_EQ(bar.GetPos(), 120);
    // The direction is a global, not a member, so the test sets it before the tick. At the limit
    // of 120 the tick turns it to -1 and moves one step back, to 119.
    g_marqueeDirection = 1;
    bar.MarqueeTick();
    EXPECT_EQ(g_marqueeDirection, -1);
    EXPECT_EQ(bar.GetPos(), 119);
    // Switching the marquee off does not bring the percentage back: the text stays empty although
    // the bar is an ordinary one again.
    bar.SetMarquee(false, 0);
    EXPECT_TRUE(bar.DisplayText().isEmpty());
    // Put the shared direction back, since bars in later tests would otherwise start from what
    // this one left.
    g_marqueeDirection = 1;
}

TEST(TextProgress, HalfwayTheTextIsDrawnInTwoColours) {
    CTextProgressCtrl bar;
    bar.resize(200, 24);
    bar.SetBarColour(platform::Rgb(0, 0, 200));
    bar.SetBackgroundColour(platform::Rgb(255, 255, 255));
    bar.SetTextBarColour(platform::Rgb(255, 255, 0));
    bar.SetTextBackgroundColour(platform::Rgb(0, 0, 0));
    bar.SetPos(50);
    EXPECT_EQ(bar.DisplayText(), QStringLiteral("50%"));
    const QImage image = bar.grab().toImage();
    const QRect barRect = bar.BarRect();
    // At 50 of 100 the bar covers about half of the 200 pixel widget, with one pixel of tolerance.
    // Its edge then falls inside the centred text, which is what makes both text colours appear.
    EXPECT_NEAR(barRect.width(), 99, 1);
    int yellow = 0, black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The thresholds leave room for smoothed glyph edges. The white background fails the
            // yellow test on its blue of 255, and the bar fails the black test on its blue of 200,
            // so the two counters see text pixels.
            if (c.red() > 200 && c.green() > 200 && c.blue() < 80) ++yellow;
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60) ++black;
        }
    EXPECT_GT(yellow, 5);
    EXPECT_GT(black, 5);
    EXPECT_EQ(bar.GetBarColour(), platform::Rgb(0, 0, 200));
}

// ---- profile pane ----

TEST(ProfileTree, ItemColoursMoveFromCyanToYellow) {
    // The arguments are index and count. The expected values follow an integer step s = 250 /
    // count, with red = 5 + s * index and blue = 5 + s * (count - index). For (1, 2) s is 125, so
    // both are 130; for (199, 200) s is 1, giving 204 and 6.
    EXPECT_EQ(ProfileItemColour(0, 1), platform::Rgb(5, 255, 255));
    EXPECT_EQ(ProfileItemColour(0, 2), platform::Rgb(5, 255, 255));
    EXPECT_EQ(ProfileItemColour(1, 2), platform::Rgb(130, 255, 130));
    EXPECT_EQ(ProfileItemColour(0, 200), platform::Rgb(5, 255, 205));
    EXPECT_EQ(ProfileItemColour(199, 200), platform::Rgb(204, 255, 6));
}

// Builds a pane without a main frame and records what its hooks are asked to do. The hooks capture
// this fixture, so they must not outlive it.
class ProfilePaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProfilePaneHooks hooks;
        hooks.profileNames = [this] { return names; };
        hooks.applyProfile = [this](int k) { applied.push_back(k); };
        hooks.resetFormatting = [this] { ++resets; };
        hooks.openProfilesWindow = [this] { ++opened; };
        // The hooks go in before the pane exists, because rebuilding the tree needs profileNames
        // to fill the numbered rows.
        SetProfilePaneHooks(hooks);
        pane = std::make_unique<CWorkspaceBar>();
        RebuildProfileTree();
    }
    void TearDown() override {
        // The pane goes first, while its hooks still point at a live fixture; the hooks are then
        // emptied so that nothing keeps the captured pointer.
        pane.reset();
        SetProfilePaneHooks({});
    }
    void ClickItem(int index) {
        QTreeWidget& tree = pane->Tree();
        // Stands in for a click by changing the current item, the event the pane reacts to. Qt
        // signals nothing when the item is already current.
        tree.setCurrentItem(tree.topLevelItem(index));
    }
    std::vector<std::string> names{"Marie", "Modifier", "Paul"};
    std::vector<int> applied;
    int resets = 0;
    int opened = 0;
    std::unique_ptr<CWorkspaceBar> pane;
};

TEST_F(ProfilePaneTest, TreeListsTheFixedItemsThenTheNumberedProfiles) {
    QTreeWidget& tree = pane->Tree();
    // Five fixed rows, 0 to 4, then the three names: profile k sits on row 5 + k and is labelled k
    // + 1.
    ASSERT_EQ(tree.topLevelItemCount(), 8);
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("Appliquer un profil"));
    EXPECT_EQ(tree.topLevelItem(1)->text(0), QString::fromUtf8("Créer/Modifier les profils"));
    EXPECT_EQ(tree.topLevelItem(1)->background(0).color(), QColor(0, 172, 198));
    EXPECT_EQ(tree.topLevelItem(1)->foreground(0).color(), QColor(255, 255, 255));
    EXPECT_EQ(tree.topLevelItem(3)->text(0), QStringLiteral("0. Effacer la mise en forme du texte"));
    EXPECT_EQ(tree.topLevelItem(5)->text(0), QStringLiteral("1. Marie"));
    EXPECT_EQ(tree.topLevelItem(7)->text(0), QStringLiteral("3. Paul"));
    EXPECT_EQ(tree.topLevelItem(5)->background(0).color(), QColor(5, 255, 254)); // s = 250 / 3 = 83
    // The busy counter must be back to 0 after the rebuild, and filling the tree must not have
    // counted as choosing a profile.
    EXPECT_EQ(g_profileTreeBusy, 0);
    EXPECT_TRUE(applied.empty());
}

TEST_F(ProfilePaneTest, OneClickAppliesAProfileAndTheSameItemCanBeClickedAgain) {
    ClickItem(7);
    EXPECT_EQ(applied, (std::vector<int>{2}));
    // The pane moves the current item back to row 0 after applying. Without that, the second click
    // on row 7 would change nothing and apply nothing.
    EXPECT_EQ(pane->Tree().currentItem(), pane->Tree().topLevelItem(0));
    ClickItem(7);
    EXPECT_EQ(applied, (std::vector<int>{2, 2}));
}

TEST_F(ProfilePaneTest, AProfileNamedModifierIsAppliedLikeAnyOther) {
    // Row 6 holds the profile called "Modifier", a word also found in the label of row 1. The pane
    // must tell the two apart by row, not by text.
    ClickItem(6);
    EXPECT_EQ(applied, (std::vector<int>{1}));
    EXPECT_EQ(opened, 0);
}

TEST_F(ProfilePaneTest, FixedItemsResetOrOpenTheProfilesWindowAndEmptyItemsDoNothing) {
    ClickItem(3);
    EXPECT_EQ(resets, 1);
    ClickItem(1);
    EXPECT_EQ(opened, 1); // no frame: at once
    ClickItem(2);
    ClickItem(4);
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(resets, 1);
}

TEST_F(ShellTest, CreateEditProfilesGoesThroughFrameTimer357) {
    ASSERT_TRUE(Start());
    ASSERT_NE(CWorkspaceBar::Current(), nullptr);
    QTreeWidget& tree = CWorkspaceBar::Current()->Tree();
    // With a main frame present the window is not opened inside the selection change: the pane
    // arms timer 357 on the frame instead.
    tree.setCurrentItem(tree.topLevelItem(1));
    EXPECT_EQ(app->MainFrame()->TimerPeriod(357), 200);
    // Called directly so the test need not wait for the period. The handler disarms the timer, so
    // one click opens the window once.
    app->MainFrame()->OnTimer(357);
    EXPECT_FALSE(app->MainFrame()->IsTimerArmed(357));
}

// ---- animated picture ----

namespace {

// A 1 x 1 GIF frame: graphic control extension (disposal, delay) and image descriptor with its data.
QByteArray Frame(int disposal, int delay) {
    QByteArray f;
    f += QByteArray::fromHex("21F904");
    // The disposal method sits above the two lowest bits of the packed byte, so disposal 2 is
    // written as 8.
    f += char(disposal << 2);
    // The delay is two bytes, low byte first: 20 is written as 14 00 in hex.
    f += char(delay & 0xFF);
    f += char(delay >> 8);
    f += QByteArray::fromHex("0000");
    // The cut to 15 bytes drops the closing 3B, which ends a GIF. Gif() writes it once, after the
    // last frame.
    f += QByteArray::fromHex("2C00000000010001000002024401003B").left(15);
    return f;
}

QByteArray Gif(int frames) {
    QByteArray g = QByteArray::fromHex("4749463839610100010080000000FF00FFFFFF");
    // Frame i gets a delay of 10 * (i + 1), and the first one gets disposal 2 where the others get
    // 1, so the parser's results can be told apart by frame.
    for (int i = 0; i < frames; ++i)
        g += Frame(i == 0 ? 2 : 1, 10 * (i + 1));
    g += char(0x3B);
    return g;
}

} // namespace

TEST(PictureEx, FramesAreCutIntoStandaloneGifs) {
    const GifParse parse = ParseGif(Gif(3));
    EXPECT_TRUE(parse.isGif);
    EXPECT_EQ(parse.width, 1);
    // Two colours of three bytes each.
    EXPECT_EQ(parse.globalTableSize, 6);
    EXPECT_EQ(parse.frameCount, 3);
    ASSERT_EQ(parse.frames.size(), 3u);
    EXPECT_EQ(parse.frames[0].disposal, 2);
    EXPECT_EQ(parse.frames[1].delay, 20);
    // Each piece carries its own header and trailer, which lets an image reader load it without
    // the rest of the file.
    EXPECT_TRUE(parse.frames[2].gif.startsWith("GIF89a"));
    EXPECT_TRUE(parse.frames[2].gif.endsWith(char(0x3B)));
    QImage frame;
    EXPECT_TRUE(frame.loadFromData(parse.frames[1].gif, "GIF"));
}

TEST(PictureEx, TruncatedOrForeignDataNeverReadsPastTheEnd) {
    const QByteArray gif = Gif(2);
    // Cuts the file at every length from empty to one byte short. The results are not compared;
    // each call just has to return.
    for (int cut = 0; cut < gif.size(); ++cut)
        ParseGif(gif.left(cut));
    EXPECT_FALSE(ParseGif(QByteArray("PNG...")).isGif);
    // A version that is neither 87a nor 89a is still a GIF.
    QByteArray odd = gif;
    odd.replace(3, 3, "99z");
    EXPECT_EQ(ParseGif(odd).frameCount, 2);
    CPictureEx picture;
    // A bare signature with no screen size or frame after it is refused as a picture.
    EXPECT_FALSE(picture.LoadFromData(QByteArray("GIF89a")));
    EXPECT_FALSE(picture.LoadFromData(QByteArray("not a picture")));
    EXPECT_FALSE(picture.Load(QStringLiteral("absent")));
}

TEST(PictureEx, OneFrameIsStillAndSeveralPlay) {
    CPictureEx still;
    ASSERT_TRUE(still.LoadFromData(Gif(1)));
    // Drawing a single frame starts no playback, while Draw on several frames does.
    still.Draw();
    EXPECT_FALSE(still.IsPlaying());
    EXPECT_EQ(still.PictureSize(), QSize(1, 1));
    CPictureEx animated;
    ASSERT_TRUE(animated.LoadFromData(Gif(3)));
    EXPECT_EQ(animated.FrameCount(), 3);
    animated.SetFrameDelay(5);
    animated.Draw();
    EXPECT_TRUE(animated.IsPlaying());
    // The counter reaches 3, the number of frames, so it is not a zero-based index that stops at
    // 2.
    EXPECT_TRUE(WaitFor([&] { return animated.CurrentFrame() == 3; }));
    animated.Stop();
    EXPECT_FALSE(animated.IsPlaying());
}

// ---- panes and small controls ----

TEST(TaskPane, OneOfficeEntryAndASeparatorOnlyWhenAnEditorIsFound) {
    auto editorsTasks = [](const InstalledEditors& editors) { return TaskPaneGroups(editors)[1].tasks; };
    InstalledEditors both;
    // With both suites present a single entry is offered, so the count below must be 1 and not 2.
    both.libreOffice = both.openOffice = true;
    const auto withBoth = editorsTasks(both);
    int office = 0;
    for (const PaneTask& t : withBoth)
        office += t.name == "LibreOffice" || t.name == "OpenOffice";
    EXPECT_EQ(office, 1);
    EXPECT_EQ(withBoth.size(), 6u); // PDF-XChange, separator, LibreOffice, separator, Wordpad, Bloc Note
    const auto none = editorsTasks(InstalledEditors{});
    // Without an office suite its entry and the separator that goes with it both disappear, 6 - 2
    // = 4, which puts Wordpad at index 2.
    EXPECT_EQ(none.size(), 4u);
    EXPECT_EQ(none[2].name, "Wordpad");
    const auto groups = TaskPaneGroups(InstalledEditors{});
    EXPECT_EQ(groups[0].tasks.size(), 12u); // nine tasks, a separator after each of the first three
    EXPECT_EQ(groups[0].tasks[1].separator, true);
}

TEST(SmallControls, DropEditTakesTheFirstPathOfTheRightKind) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // drop.
    std::ofstream(file.toStdString()) << "x";
    CDropEdit edit;
    edit.TakeDroppedPaths({file, dir.filePath(QStringLiteral("b")), dir.filePath(QStringLiteral("c"))});
    EXPECT_EQ(edit.text(), file);
    // In file mode a folder is ignored and the earlier path stays; after SetFolderMode(true) the
    // same drop is taken.
    edit.TakeDroppedPaths({dir.path()});
    EXPECT_EQ(edit.text(), file);
    edit.SetFolderMode(true);
    edit.TakeDroppedPaths({dir.path()});
    EXPECT_EQ(edit.text(), dir.path());
    CReadOnlyEdit readOnly;
    EXPECT_FALSE(readOnly.HasBackgroundBrush());
    readOnly.SetBkColor(platform::Rgb(255, 255, 200));
    EXPECT_TRUE(readOnly.HasBackgroundBrush());
    EXPECT_TRUE(readOnly.isReadOnly());
}

TEST(Splash, RevealsInStripsThenShowsTheWholePicture) {
    CUltraSplash splash;
    EXPECT_EQ(splash.ShowSplashFromResource(957), 1);
    EXPECT_EQ(splash.RevealType(), 1);
    // The reveal type turns to -1 once the strips are done. The last position may fall short of
    // the full width by up to one strip, hence the lower bound below.
    EXPECT_TRUE(WaitFor([&] { return splash.RevealType() == -1; }));
    EXPECT_GE(splash.RevealPosition(), splash.Picture().width() - CUltraSplash::kStripWidth);
    splash.HideSplash();
    EXPECT_FALSE(splash.isVisible());
}

TEST(Splash, ShapeLeavesOutTheBlackPixels) {
    QImage shape(4, 4, QImage::Format_RGB32);
    shape.fill(Qt::white);
    EXPECT_EQ(CTransparentWnd::ShapeFromBitmap(shape, QSize(4, 4)), QRegion(0, 0, 4, 4));
    shape.setPixelColor(1, 1, Qt::black);
    const QRegion region = CTransparentWnd::ShapeFromBitmap(shape, QSize(4, 4));
    EXPECT_FALSE(region.contains(QPoint(1, 1)));
    EXPECT_TRUE(region.contains(QPoint(2, 1)));
    CTransparentWnd wait;
    // The picture index runs in a cycle, and eight steps bring it back to 0.
    for (int i = 0; i < 8; ++i)
        wait.NextPicture();
    EXPECT_EQ(wait.PictureIndex(), 0);
    // One splash is current at a time: showing the second hides the first and takes over
    // Current().
    CSplash first, second;
    first.Show();
    second.Show();
    EXPECT_EQ(CSplash::Current(), &second);
    EXPECT_FALSE(first.isVisible());
}

TEST_F(ShellTest, RecordingNoticeIsMadeOnceAndShown) {
    ASSERT_TRUE(Start());
    View()->ShowRecordingWindow();
    View()->ShowRecordingWindow();
    int notices = 0;
    // Counts visible notices over the whole application, so a second window made by the repeated
    // call would be seen.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<Enreg*>(widget) && widget->isVisible()) ++notices;
    EXPECT_EQ(notices, 1);
}
