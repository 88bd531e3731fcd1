// The magnifier windows: the follow lens's size, place, mask and source over a frozen picture of the text, its
// hiding after a stop, its inverted colours, and the panel that starts the full-screen magnifier.
#include "frame_fixture.h"

#include "clasper/clasper.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/magnifier_windows.h"
#include "morello2/tools/screen_tool_windows.h"

#include <QPainter>

using namespace frametest;
using shelltest::WaitFor;

namespace {

struct SetConfCall {
    int width, height;
    float zoom;
    int frame, elliptic, mode, invert;
};
std::vector<SetConfCall> g_setConfCalls;
int g_starts = 0;
int RecordSetConf(int w, int h, float z, int f, int e, int m, int i) {
    g_setConfCalls.push_back({w, h, z, f, e, m, i});
    return m;
}
int RecordStart() {
    return ++g_starts;
}

// The lens as it paints itself.
QImage PaintedLens(CImageWnd& image) {
    QImage out(image.lensWidth, image.lensHeight, QImage::Format_RGB32);
    out.fill(Qt::gray);
    QPainter painter(&out);
    image.Lens()->DrawLens(painter);
    return out;
}

} // namespace

class MagnifierTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(Start());
        View()->window()->resize(900, 600);
        image = ImageWindowOf(*View());
        ASSERT_NE(image, nullptr);
    }
    void TearDown() override {
        g_magnifierSetConf = &SetConf;
        g_magnifierStart = &Startloupe;
        FrameTest::TearDown();
    }
    CImageWnd* image = nullptr;
};

TEST_F(MagnifierTest, AWordOfEightyByThirtyGetsALensOfOneHundredTwentyBySeventy) {
    EXPECT_EQ(image->parentWidget(), View());
    EXPECT_EQ(ImageWindowOf(*View()), image); // one per view
    image->lensWidth = 80;
    image->lensHeight = 30;
    image->MoveLens(80, 30, 300, 200);
    EXPECT_EQ(image->lensWidth, 120);
    EXPECT_EQ(image->lensHeight, 70);
    EXPECT_EQ(image->maskPenWidth, 30);
    EXPECT_EQ(image->lensLeft, 240);
    EXPECT_EQ(image->lensTop, 165);
    EXPECT_EQ(image->Lens()->geometry(), QRect(240, 165, 120, 70));
    EXPECT_EQ(image->active, 1);
    EXPECT_TRUE(image->isVisible());
    EXPECT_TRUE(image->Lens()->isVisible());
    EXPECT_EQ(image->Snapshot().size(), View()->size());
}

TEST_F(MagnifierTest, TheLensMagnifiesThePartUnderItsCentre) {
    // A frozen picture with one black square in a white field, where the lens's source lies.
    QPixmap picture(900, 600);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.fillRect(QRect(296, 196, 8, 8), Qt::black);
    }
    image->lensWidth = 80;
    image->lensHeight = 30;
    image->MoveLens(80, 30, 300, 200);
    image->snapshot = picture;
    image->zoomTenths = 15;
    // At zoom 15 and 120 pixels wide the source is (120 / 15) x 10 = 80 pixels wide, under the lens's centre:
    // the square comes out 1.5 times bigger in the middle of the lens.
    QImage lens = PaintedLens(*image);
    EXPECT_EQ(lens.pixelColor(60, 35), QColor(Qt::black));
    EXPECT_EQ(lens.pixelColor(60 + 2, 35), QColor(Qt::black));
    EXPECT_EQ(lens.pixelColor(60 + 10, 35), QColor(Qt::white));
    // The thick white mask covers the border, the opening leaves the word.
    EXPECT_EQ(lens.pixelColor(3, 35), QColor(Qt::white));
    EXPECT_EQ(lens.pixelColor(60, 3), QColor(Qt::white));
    // Inverted: the magnified part turns over and the mask goes black.
    image->inverted = 1;
    lens = PaintedLens(*image);
    EXPECT_EQ(lens.pixelColor(60, 35), QColor(Qt::white));
    EXPECT_EQ(lens.pixelColor(45, 35), QColor(Qt::black));
    EXPECT_EQ(lens.pixelColor(3, 35), QColor(Qt::black));
    // The high-resolution path keeps the centre at zoom 15.
    image->inverted = 0;
    image->highResolution = 1;
    lens = PaintedLens(*image);
    EXPECT_EQ(lens.pixelColor(60, 35), QColor(Qt::black));
    EXPECT_EQ(lens.pixelColor(75, 35), QColor(Qt::white));
    // At the left edge of the text the lens keeps its scale: what lies beyond the picture is white paper.
    image->highResolution = 0;
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.fillRect(QRect(16, 196, 8, 8), Qt::black);
    }
    image->lensHeight = 30;
    image->MoveLens(80, 30, 20, 200);
    image->snapshot = picture;
    EXPECT_EQ(image->lensLeft, -40);
    lens = PaintedLens(*image);
    EXPECT_EQ(lens.pixelColor(60, 35), QColor(Qt::black));
    EXPECT_EQ(lens.pixelColor(60 + 10, 35), QColor(Qt::white));
    EXPECT_EQ(lens.pixelColor(45, 35), QColor(Qt::white));
}

TEST_F(MagnifierTest, AfterAStopTheLensStaysHiddenUntilAReadingStarts) {
    image->lensWidth = 80;
    image->lensHeight = 30;
    image->MoveLens(80, 30, 300, 200);
    image->HideMagnifier();
    EXPECT_EQ(image->active, 0);
    EXPECT_EQ(image->stopping, 1);
    EXPECT_FALSE(image->isVisible());
    image->MoveLens(80, 30, 300, 200);
    EXPECT_FALSE(image->Lens()->isVisible());
    EXPECT_EQ(image->active, 0);
    ClearFollowLensStop(*View());
    image->lensHeight = 30;
    image->MoveLens(80, 30, 300, 200);
    EXPECT_TRUE(image->Lens()->isVisible());
}

TEST_F(MagnifierTest, TheFollowSettingsOfTheSpeechWindowChooseZoomInversionAndResolution) {
    DialogSynt* synthesis = SynthesisSettingsWindow;
    ASSERT_NE(synthesis, nullptr);
    View()->SetText("Le chat dort.");
    synthesis->SetCurSel(synthid::kMagnifierZoom, 2);
    synthesis->SetCheck(synthid::kMagnifierInvert, true);
    synthesis->SetCheck(synthid::kMagnifierHighRes, false);
    FollowWordWithLens(*View(), 3, 7);
    EXPECT_EQ(image->zoomTenths, 25);
    EXPECT_EQ(image->inverted, 1);
    EXPECT_EQ(image->highResolution, 0);
    EXPECT_EQ(image->active, 1);
    // The lens is centred on the word.
    const QRect lens = image->Lens()->geometry();
    const QPoint caretAtChat = View()->PosFromChar(3) + View()->viewport()->geometry().topLeft();
    EXPECT_GT(lens.right(), caretAtChat.x());
    EXPECT_LT(lens.left(), caretAtChat.x() + 60);
    HideFollowLens(*View());
    EXPECT_EQ(image->active, 0);
}

// The first word of a line gets its whole lens, reaching into the page margin, not one cut at the text's edge.
TEST_F(MagnifierTest, TheLensOfALinesFirstWordIsNotCutAtTheEdgeOfTheText) {
    View()->SetText("Bienvenue dans Tellaro");
    FollowWordWithLens(*View(), 0, 9);
    ASSERT_EQ(image->active, 1);
    const QRect lens = image->Lens()->geometry();
    const QRect text = View()->viewport()->geometry();
    EXPECT_LT(lens.left(), text.left()) << "the lens reaches into the margin";
    EXPECT_TRUE(image->rect().contains(lens)) << "the lens lies wholly on the view";
    // Its centre is the word's centre, in the view's coordinates.
    const QPoint start = View()->PosFromChar(0) + text.topLeft(), end = View()->PosFromChar(9) + text.topLeft();
    EXPECT_NEAR(lens.center().x(), (start.x() + end.x()) / 2, 2);
    HideFollowLens(*View());
}

TEST_F(MagnifierTest, ThePanelStartsTheMagnifierWithTheSevenSettings) {
    g_setConfCalls.clear();
    g_starts = 0;
    g_magnifierSetConf = &RecordSetConf;
    g_magnifierStart = &RecordStart;
    Frame()->SendCommand(kIdMagnifier);
    CDialogLoupe* panel = MagnifierWindow;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->pos(), QPoint(5, 5));
    const int startsBefore = g_dynamicMagnifierStarts;
    panel->Click(magnifierid::kStart);
    ASSERT_TRUE(WaitFor([] { return g_starts == 1; }));
    EXPECT_EQ(g_dynamicMagnifierStarts, startsBefore + 1);
    ASSERT_EQ(g_setConfCalls.size(), 1u);
    const CDialConfigLoupe* m = MagnifierSettingsWindow;
    EXPECT_EQ(g_setConfCalls[0].width, m->m_width);
    EXPECT_EQ(g_setConfCalls[0].height, m->m_height);
    EXPECT_FLOAT_EQ(g_setConfCalls[0].zoom, float(m->m_zoom));
    EXPECT_EQ(g_setConfCalls[0].frame, m->m_border);
    EXPECT_EQ(g_setConfCalls[0].elliptic, m->m_elliptic);
    EXPECT_EQ(g_setConfCalls[0].mode, m->m_lensMode);
    EXPECT_EQ(g_setConfCalls[0].invert, m->m_invert);
    panel->Click(magnifierid::kSettings);
    EXPECT_TRUE(WaitFor([] { return MagnifierSettingsWindow->isVisible(); }));
}
