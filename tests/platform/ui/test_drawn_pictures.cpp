// Pictures drawn from descriptions: shapes, the small form, corner pictures, layers, runs of coloured letters,
// reading masks, lists keyed by index, and the problems a description can have.
#include "platform/ui/images.h"
#include "platform/ui/resources.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

QJsonObject Json(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

QColor PixelAt(const QPixmap& pixmap, int x, int y) {
    return pixmap.toImage().pixelColor(x, y);
}

// Whether some opaque pixel of the area is near the colour.
bool Holds(const QPixmap& pixmap, const QRect& area, const QColor& colour) {
    const QImage image = pixmap.toImage();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
                std::abs(c.blue() - colour.blue()) < 40)
                return true;
        }
    return false;
}

const QColor kRed("#d8362f"), kBlue("#1e6fd0"), kInk("#263238");

} // namespace

// The tables of tests/data/platform/ui/pictures, instead of the sample's.
class DrawnPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folders = ResourceFolders();
        SetResourceFolders({QStringLiteral("pictures")});
        ResetImageCache();
    }
    void TearDown() override {
        SetResourceFolders(m_folders);
        ResetImageCache();
    }
    QStringList m_folders;
};

TEST_F(DrawnPicturesTest, AShapeFillsInTheFieldsTheDescriptionDoesNotGive) {
    const QPixmap shape = RenderImage(Json(R"({"use": "red-dot"})"), 16);
    EXPECT_EQ(shape.toImage(),
              RenderImage(Json(R"({"draw": "symbol", "symbol": "dot", "colour": "red"})"), 16).toImage());
    EXPECT_EQ(PixelAt(shape, 8, 8), kRed) << "palette names are colours";
    // The description's own field wins over the shape's.
    EXPECT_EQ(PixelAt(RenderImage(Json(R"({"use": "red-dot", "colour": "blue"})"), 16), 8, 8), kBlue);
    EXPECT_EQ(PixelAt(PictureById(100), 16, 16), kRed);
}

TEST_F(DrawnPicturesTest, TheSmallFormIsDrawnAtSixteenPixelsAndBelowOnly) {
    const QJsonObject d = Json(R"({"draw": "swatch", "colour": "red", "small": {"draw": "swatch", "colour": "blue"}})");
    for (int size : {12, 16})
        EXPECT_EQ(PixelAt(RenderImage(d, size), size / 2, size / 2), kBlue) << size;
    for (int size : {17, 32, 48})
        EXPECT_EQ(PixelAt(RenderImage(d, size), size / 2, size / 2), kRed) << size;
    // A corner picture given with the description stays on the small form (the active picture of a mode).
    const QJsonObject active =
        Json(R"({"draw": "swatch", "colour": "red", "small": {"draw": "swatch", "colour": "blue"},
                                        "halo": false, "overlay": {"draw": "swatch", "colour": "green"}})");
    EXPECT_EQ(PixelAt(RenderImage(active, 16), 12, 12), QColor("#2e9d4f"));
    EXPECT_EQ(PixelAt(RenderImage(active, 16), 3, 3), kBlue);
}

TEST_F(DrawnPicturesTest, CornerPicturesAndLayersSitWhereTheirGridPutsThem) {
    // The corner picture takes the bottom-right 9 units; what it leaves is the picture below.
    const QPixmap corner = RenderImage(
        Json(R"({"draw": "swatch", "colour": "red", "halo": false, "overlay": {"draw": "swatch", "colour": "blue"}})"),
        32);
    EXPECT_EQ(PixelAt(corner, 26, 26), kBlue);
    EXPECT_EQ(PixelAt(corner, 6, 6), kRed);
    EXPECT_EQ(PixelAt(corner, 26, 6), kRed);
    const QPixmap smaller = RenderImage(Json(R"({"draw": "swatch", "colour": "red", "halo": false, "overlaySize": 4,
                                               "overlay": {"draw": "swatch", "colour": "blue"}})"),
                                        32);
    EXPECT_EQ(PixelAt(smaller, 20, 20), kRed) << "a corner of 4 units leaves this pixel";
    EXPECT_EQ(PixelAt(smaller, 28, 28), kBlue);

    const QPixmap layers = RenderImage(Json(R"({"layers": [
        {"draw": "swatch", "colour": "red", "rect": [0, 0, 8, 8]},
        {"draw": "swatch", "colour": "blue", "rect": [8, 8, 8, 8]}]})"),
                                       32);
    EXPECT_EQ(PixelAt(layers, 8, 8), kRed);
    EXPECT_EQ(PixelAt(layers, 24, 24), kBlue);
    EXPECT_EQ(PixelAt(layers, 24, 8).alpha(), 0) << "nothing outside the layers";
}

TEST_F(DrawnPicturesTest, RunsOfLettersKeepTheirOwnColoursInOrder) {
    const QPixmap text = RenderImage(
        Json(R"({"draw": "text", "runs": [{"text": "H", "colour": "red"}, {"text": "H", "colour": "blue"}]})"), 32);
    EXPECT_TRUE(Holds(text, QRect(0, 0, 16, 32), kRed));
    EXPECT_FALSE(Holds(text, QRect(0, 0, 15, 32), kBlue));
    EXPECT_TRUE(Holds(text, QRect(16, 0, 16, 32), kBlue));
    EXPECT_FALSE(Holds(text, QRect(17, 0, 15, 32), kRed));
    // A long word is made to fit: nothing is cut at the edges (at most the soft fringe of a letter reaches them).
    const QPixmap wide = RenderImage(Json(R"({"draw": "text", "text": "WWWWWWWW", "colour": "ink"})"), 32);
    for (int y = 0; y < 32; ++y) {
        EXPECT_LT(PixelAt(wide, 0, y).alpha(), 40) << y;
        EXPECT_LT(PixelAt(wide, 31, y).alpha(), 40) << y;
    }
    EXPECT_TRUE(Holds(wide, QRect(0, 0, 32, 32), kInk));
}

TEST_F(DrawnPicturesTest, AReadingMaskCoversEveryLineButTheOneItLeavesOpen) {
    const QPixmap mask = RenderImage(Json(R"({"draw": "lines", "count": 4, "clear": 1, "ink": "grey"})"), 32);
    // Lines of 6 pixels from y = 4: line 0 is covered, line 1 (y 10 to 16) is open, line 3 is covered.
    auto dark = [&](int x, int y) {
        const QColor c = PixelAt(mask, x, y);
        return c.alpha() > 150 && c.lightness() < 90;
    };
    EXPECT_TRUE(dark(16, 6));
    EXPECT_TRUE(dark(16, 25));
    EXPECT_FALSE(dark(16, 12));
    EXPECT_FALSE(dark(16, 14));
}

TEST_F(DrawnPicturesTest, ListsKeyedByIndexLeaveTheirGapsWithoutPicture) {
    const ImageList& list = ImageListById(500);
    ASSERT_EQ(list.images.size(), 4u);
    EXPECT_FALSE(list.At(0).isNull());
    EXPECT_TRUE(list.At(1).isNull());
    EXPECT_TRUE(list.At(2).isNull());
    EXPECT_EQ(PixelAt(list.At(3).pixmap(16, 16), 8, 8), kBlue);
    // A list of another size has its pictures drawn at that size.
    const ImageList& gallery = ImageListById(501);
    EXPECT_EQ(gallery.size, 76);
    EXPECT_TRUE(gallery.At(0).availableSizes().contains(QSize(76, 76)));
}

TEST_F(DrawnPicturesTest, ProblemsOfADescriptionAreNamed) {
    struct Case {
        const char* description;
        const char* problem; // a part of the first problem, or empty when the description is sound
    };
    const Case cases[] = {
        {R"({"use": "red-dot"})", ""},
        {R"({"theme": "edit-paste-symbolic", "tint": "teal"})", ""},
        {R"({"layers": [{"use": "red-dot", "rect": [0, 0, 8, 8]}], "overlay": {"use": "red-square"}})", ""},
        {R"({"use": "no-such-shape"})", "unknown shape"},
        {R"({"draw": "sketch"})", "unknown drawing"},
        {R"({"draw": "symbol", "symbol": "spiral"})", "unknown symbol"},
        {R"({"theme": "no-such-icon-symbolic"})", "not installed"},
        {R"({"draw": "swatch", "colour": "sky"})", "unknown colour"},
        {R"({"draw": "lines", "highlight": ["light-yellow", "sky"]})", "unknown colour"},
        {R"({"draw": "text", "runs": [{"text": "a", "back": "sky"}]})", "unknown colour"},
        {R"({"draw": "swatch", "overlay": {"use": "no-such-shape"}})", "unknown shape"},
        {R"({"draw": "swatch", "small": {"draw": "sketch"}})", "unknown drawing"},
        {R"({"layers": [{"draw": "swatch"}]})", "rect"},
        {R"({"draw": "cursor", "cursor": 12345})", "no cursor"},
        {R"({"file": "pictures/none.png"})", "no file"},
        {R"({"tint": "red"})", "describes no image"},
        {R"({"use": "loop-a"})", "without end"},
    };
    for (const Case& c : cases) {
        const QStringList problems = ImageProblems(Json(c.description));
        if (!*c.problem)
            EXPECT_TRUE(problems.isEmpty()) << c.description << ": " << problems.join("; ").toStdString();
        else
            EXPECT_TRUE(!problems.isEmpty() && problems.join("; ").contains(QLatin1String(c.problem)))
                << c.description << ": " << problems.join("; ").toStdString();
    }
}

TEST_F(DrawnPicturesTest, MissingArtIsThePlaceholderAndShapesThatLoopStillDraw) {
    EXPECT_TRUE(IsPlaceholderIcon(IconById(424242)));
    EXPECT_TRUE(IsPlaceholderIcon(QIcon()));
    EXPECT_FALSE(IsPlaceholderIcon(IconById(100)));
    EXPECT_TRUE(IsPlaceholderIcon(IconById(101))) << "a loop of shapes ends in the placeholder";
    EXPECT_EQ(RenderImage(Json(R"({"use": "loop-a"})"), 24).size(), QSize(24, 24));
    // A layer that cannot be drawn shows the placeholder in its place; the rest is drawn.
    const QPixmap partly = RenderImage(
        Json(R"({"layers": [{"draw": "sketch", "rect": [0, 0, 8, 8]}, {"use": "red-square", "rect": [8, 8, 8, 8]}]})"),
        32);
    EXPECT_EQ(PixelAt(partly, 24, 24), kRed);
    EXPECT_GT(PixelAt(partly, 8, 8).alpha(), 0);
}
