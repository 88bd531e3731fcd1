// Pictures and icons by resource id, and the cursors drawn in code.
#include "platform/ui/cursors.h"
#include "platform/ui/images.h"
#include "support/bounded_wait.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace platform::ui;

// Looks up pictures, icons and cursors by id and checks both the ids that exist and those that do
// not. The icon tests then compare two ways to the same answer: a theme lookup against a walk over
// the folders, and icons drawn on demand against icons drawn whole. The cursor tests go from a
// choice to its resource id, then to the cursor's frames, and last to a widget that shows them.
// The image cache is shared between tests, so the last test empties it before each icon it makes
// and once more at its end.
TEST(ImagesTest, IdsResolveToThemeIconsDrawnBadgesOrANeutralSquare) {
    EXPECT_FALSE(ThemeIconPath("edit-paste-symbolic").isEmpty()) << "the icon theme is installed";
    const QPixmap picture = PictureById(368);
    EXPECT_EQ(picture.size(), QSize(32, 32));
    // The tint paints the theme icon: its opaque pixels take the tint's colour.
    const QImage image = picture.toImage();
    // One matching pixel is enough, and both loops stop at it. Pixels with an alpha of 200 or less
    // are passed over, since blended edges need not carry the exact tint. QColor made from a pixel
    // drops its alpha, so only the colour is compared.
    bool tinted = false;
    for (int y = 0; y < image.height() && !tinted; ++y)
        for (int x = 0; x < image.width() && !tinted; ++x)
            tinted = qAlpha(image.pixel(x, y)) > 200 && QColor(image.pixel(x, y)) == QColor("#2e7d32");
    EXPECT_TRUE(tinted);
    EXPECT_FALSE(IconById(2212).isNull());
    EXPECT_FALSE(IconById(987654).isNull()) << "a missing id still draws something";
    const ImageList& list = ImageListById(7214);
    EXPECT_EQ(list.size, 16);
    EXPECT_GE(list.images.size(), 3u);
    EXPECT_FALSE(list.At(0).isNull());
    // An index on either side of the list gives a null icon, so callers need no range check of
    // their own.
    EXPECT_TRUE(list.At(-1).isNull());
    EXPECT_TRUE(list.At(1000).isNull());
    // An unknown list id gives an empty list, where an unknown icon id above still gives a drawn
    // icon.
    EXPECT_TRUE(ImageListById(424242).images.empty());
    QJsonObject badge{{"draw", "badge"}, {"text", "A"}, {"colour", "#ff0000"}};
    EXPECT_EQ(RenderImage(badge, 24).size(), QSize(24, 24));
}

TEST(CursorsTest, EnlargedCursorChoicesMapToTheirResources) {
    struct Case {
        int choice;
        int id;
    };
    // The rows stand at the ends of each run of choices. Choices 1 to 7 span 2872 to 2896, which
    // fits a step of 4 (2872 + 6 * 4), while 8 to 15 go up by 1. Choices 16 to 22 again fit a step
    // of 4, from 2874, and 24 to 29 a step of 1. Choices outside 1 to 29 give 0, which means no
    // resource.
    const Case cases[] = {{0, 0},     {1, 2872},  {7, 2896},  {8, 2908},  {15, 2915}, {16, 2874},
                          {22, 2898}, {23, 2945}, {24, 1946}, {29, 1951}, {30, 0},    {-1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(EnlargedCursorId(c.choice), c.id) << c.choice;
    // Starts at 1 because choice 0 has no cursor. Choice 15 is the last still one and 16 the first
    // animated one.
    for (int choice = 1; choice <= kEnlargedCursorCount; ++choice) {
        const auto cursor = CursorById(EnlargedCursorId(choice));
        ASSERT_TRUE(cursor) << choice;
        EXPECT_EQ(cursor->IsAnimated(), choice >= 16) << choice;
        EXPECT_GE(cursor->frames.front().pixmap().width(), 48) << "enlarged: at least 48 pixels";
    }
    // These ids lie between those of the table: 2873 stands between 2872 (choice 1) and 2874
    // (choice 16).
    for (int id : {2873, 2877, 2881, 2885, 2889, 2893, 2897})
        EXPECT_TRUE(CursorById(id)) << id;
    EXPECT_FALSE(CursorById(12345));
    EXPECT_TRUE(CursorPicture(12345).isNull());
    EXPECT_FALSE(CursorPicture(2884).isNull());
}

TEST(CursorsTest, ArrowHotSpotIsItsTipAndAnimatedCursorsTurnOnTheWidget) {
    const auto arrow = CursorById(2872);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->frames.front().hotSpot(), QPoint(2, 2));
    QWidget widget;
    const auto animated = CursorById(2874);
    ASSERT_TRUE(animated);
    SetWidgetCursor(&widget, *animated);
    // The cache key changes when the widget gets another pixmap, so it tells one frame from the
    // next without comparing pixels. The widget is not shown, so the frames must turn without it
    // being visible.
    const qint64 first = widget.cursor().pixmap().cacheKey();
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return widget.cursor().pixmap().cacheKey() != first; }));
    ClearWidgetCursor(&widget);
    EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
    // No events run between the clearing and this look, so the animator must be gone at once and
    // not by a deferred delete.
    EXPECT_TRUE(widget.findChildren<QObject*>("platform_ui_cursor_animator").isEmpty());
}

// The theme icon of a name is the first file standing for it in the installed themes, as a walk over every file
// of their folders finds it (roots, size folders, category folders, then files, each in name order).
TEST(ImagesTest, AThemeIconIsTheFirstFileOfTheThemesThatStandsForItsName) {
    QHash<QString, QString> walked;
    for (const char* root : {"/usr/share/icons/Adwaita", "/usr/share/icons/hicolor"})
        for (const char* size : {"scalable", "48x48", "32x32", "24x24", "16x16"}) {
            // A size folder that is not installed lists no entries and adds nothing to the walk.
            const QDir base(QString::fromLatin1(root) + QLatin1Char('/') + QLatin1String(size));
            for (const QString& category : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                for (const QFileInfo& info : QDir(base.filePath(category)).entryInfoList(QDir::Files)) {
                    QString name = info.fileName();
                    // The longest suffix comes first: with ".png" before it, "x.symbolic.png"
                    // would be entered as "x.symbolic" and not as "x". The break keeps a name from
                    // losing two suffixes, and a file with none of them is entered under its full
                    // name.
                    for (const char* suffix : {".symbolic.png", ".svg", ".png"})
                        if (name.endsWith(QLatin1String(suffix))) {
                            name.chop(int(qstrlen(suffix)));
                            break;
                        }
                    // QHash::insert replaces an existing value, so without this test the last file
                    // would win.
                    if (!walked.contains(name)) walked.insert(name, info.filePath());
                }
        }
    // With nothing walked, the loop below would pass without checking a single name.
    ASSERT_FALSE(walked.isEmpty()) << "the icon themes are installed";
    for (auto it = walked.cbegin(); it != walked.cend(); ++it)
        EXPECT_EQ(ThemeIconPath(it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(ThemeIconPath(QStringLiteral("no-such-icon-anywhere")).isEmpty());
    EXPECT_TRUE(ThemeIconPath(QString()).isEmpty());
}

// An icon drawn size by size as it is asked for gives the pictures of the icon drawn at every size at once, in
// every mode and state, whatever the order of the questions.
TEST(ImagesTest, AnIconDrawnAtItsFirstUseGivesThePicturesOfTheIconDrawnWhole) {
    struct Question {
        int size;
        QIcon::Mode mode;
        QIcon::State state;
    };
    // Sizes 16 and 32 each come twice with different modes, so a picture kept for one mode and
    // wrongly given for another shows up.
    const std::vector<Question> questions = {{16, QIcon::Normal, QIcon::Off},  {32, QIcon::Disabled, QIcon::Off},
                                             {24, QIcon::Active, QIcon::On},   {48, QIcon::Selected, QIcon::Off},
                                             {16, QIcon::Disabled, QIcon::On}, {20, QIcon::Normal, QIcon::Off},
                                             {64, QIcon::Normal, QIcon::Off},  {32, QIcon::Normal, QIcon::Off}};
    // Functions rather than icons, so that each round can make its icon anew after the cache is
    // emptied.
    const std::vector<std::pair<const char*, std::function<QIcon()>>> icons = {
        {"a drawn icon", [] { return IconById(2212); }},
        {"a theme picture", [] { return IconById(368); }},
        {"a missing one", [] { return IconById(987654); }},
        {"an image list's first", [] { return ImageListById(7214).At(0); }},
        {"a large list's", [] { return ImageListById(7215).At(1); }},
    };
    const auto answers = [&questions](const QIcon& icon, const std::vector<std::size_t>& order) {
        std::vector<QImage> images(questions.size());
        // Each image is stored at its question's index, not at its turn: the reversed order asks
        // question 7 first and still fills images[7]. Both orders can then be compared with the
        // same expected list.
        for (std::size_t i : order)
            images[i] = icon.pixmap(QSize(questions[i].size, questions[i].size), questions[i].mode, questions[i].state)
                            .toImage();
        return images;
    };
    std::vector<std::size_t> inOrder(questions.size()), reversed;
    for (std::size_t i = 0; i < questions.size(); ++i)
        inOrder[i] = i;
    reversed.assign(inOrder.rbegin(), inOrder.rend());
    for (const auto& [what, make] : icons) {
        SCOPED_TRACE(what);
        ResetImageCache();
        const QIcon whole = make();
        // Must come before the first pixmap is asked for, or the reference would itself be drawn
        // size by size.
        EXPECT_FALSE(whole.availableSizes().isEmpty()); // draws every size
        const std::vector<QImage> expected = answers(whole, inOrder);
        for (const auto* order : {&inOrder, &reversed}) {
            ResetImageCache();
            const std::vector<QImage> found = answers(make(), *order);
            for (std::size_t i = 0; i < questions.size(); ++i)
                EXPECT_EQ(found[i], expected[i]) << "size " << questions[i].size << " mode " << questions[i].mode;
        }
    }
    ResetImageCache();
}
