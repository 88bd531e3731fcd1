// The ribbon's pictures: every picture the built ribbon, its application menu and its tab row show is drawn art
// of the program's images.json (never the stand-in for missing art), and every description there draws as written.
#include "frame_fixture.h"

#include "morello2/adaptation/colouring_windows.h"
#include "morello2/frame/ribbon_builders.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/ui/controls.h"
#include "platform/ui/images.h"
#include "platform/ui/resources.h"
#include "platform/ui/ribbon.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

using namespace frametest;
using platform::ui::ImageListById;
using platform::ui::IsPlaceholderIcon;
using platform::ui::Ribbon;
using platform::ui::RibbonCategory;
using platform::ui::RibbonElement;

namespace {

QJsonObject ProgramImageTable() {
    const QStringList files = platform::ui::FindResources(QStringLiteral("images.json"));
    if (files.isEmpty()) return {};
    QFile file(files.first());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The category whose panels hold the element, or null for the tab row and the quick-access bar.
const RibbonCategory* CategoryOf(const Ribbon& ribbon, const RibbonElement* element) {
    for (int c = 0; c < ribbon.CategoryCount(); ++c)
        for (const auto* panel : ribbon.Category(c)->Panels())
            for (const RibbonElement* e : panel->Elements())
                if (e == element) return ribbon.Category(c);
    return nullptr;
}

QString Describe(const Ribbon& ribbon, const RibbonElement* element) {
    const RibbonCategory* category = CategoryOf(ribbon, element);
    return QStringLiteral("%1: %2 \"%3\" (image %4)")
        .arg(category ? category->Name() : QStringLiteral("tab row or quick access"))
        .arg(element->CommandId())
        .arg(element->Text().isEmpty() ? element->ToolTip() : element->Text())
        .arg(element->ImageIndex());
}

// The elements the builders give no picture: the empty spacer buttons of the voice group and "Sélectionner".
bool WithoutPictureByDesign(int id) {
    constexpr int kNone[] = {0, viewcmd::kSelectAll};
    return std::find(std::begin(kNone), std::end(kNone), id) != std::end(kNone);
}

// A picture of a list of the frame at one index, with the list it comes from, for the tables below.
struct ListPictures {
    int list;
    std::vector<int> indexes;
};

// The lists and icons the frame itself uses outside the categories: the application menu, its second list,
// the panels' icons of the frame, the tab row, the application button and the window's icon.
const ListPictures kFrameLists[] = {
    {7211, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 15}},
    {7212, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 15}},
    {7235, {0, 1}},
    {2280, {0, 2, 3, 25}},
    {2296, {0}},
    {7225, {0, 2, 3, 25}},
};
constexpr int kFrameIcons[] = {7210, 95, 3023, 3021, 7205, 2275, 2274, 7199};

// The buttons whose picture shows a mode: their normal and their active image.
struct ModePictures {
    int id;
    int normal, active;
};
const ModePictures kModePictures[] = {
    {kIdMaskButtonEdition, 4, 5},   {kIdMaskButtonSyllables, 19, 20},
    {kIdMaskButtonReading, 30, 31}, {kIdMaskButtonExtendedReading, 30, 31},
    {kIdManualCut, 0, 2},           {kIdLabelMode, 1, 3},
    {kIdSpellingCheck, 8, 7},       {kIdClickReadLine, 8, 12},
    {kIdClickReadSentence, 9, 13},  {kIdClickReadWord, 10, 14},
    {kIdHoverRead, 11, 15},
};

// The blank picture of a category's lists, which a command hidden in the menu customisation takes.
struct BlankPicture {
    const char* category;
    int index;
};
const BlankPicture kBlankPictures[] = {
    {"Tranchet", 17}, {"Lecture vocale", 22},      {"Lecture étendue", 22}, {"Applications", 8}, {"Consigne", 8},
    {"OCR", 8},       {"Reconnaissance vocale", 8}};

// The elements that show a picture of another list than their category's (the colour buttons and the gallery
// that take the place of tool-bar buttons), or an index of their own.
struct BorrowedPicture {
    int id;
    int list, index;
};
const BorrowedPicture kBorrowedPictures[] = {
    {viewcmd::kTextColour, 13154, 11}, // text colour: the letter "A" over the colour
    {viewcmd::kHighlight, 13154, 10},  // highlight colour: "ab" over the colour
    {viewcmd::kTextColour2, 7214, 3},  // "Palette": the palette, not the scissors of "Couper" at 1
    {kIdNumberingGallery, 13150, 1},   // numbering: the numbered list of the "Paragraphe" tool bar
};

QImage Pixels(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool Blank(const QIcon& icon, int size) {
    if (icon.isNull()) return false;
    const QImage image = icon.pixmap(size, size).toImage();
    if (image.size() != QSize(size, size)) return false;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (image.pixelColor(x, y).alpha() != 0) return false;
    return true;
}

} // namespace

class RibbonPicturesTest : public RibbonFrameTest {};

TEST_F(RibbonPicturesTest, EveryDescriptionOfTheImageTableDrawsAsWritten) {
    const QJsonObject table = ProgramImageTable();
    ASSERT_FALSE(table.isEmpty()) << "the program's images.json is compiled in";
    QStringList problems;
    int described = 0;
    for (const char* name : {"shapes", "icons", "pictures"}) {
        const QJsonObject entries = table.value(QLatin1String(name)).toObject();
        for (auto it = entries.begin(); it != entries.end(); ++it, ++described)
            for (const QString& problem : platform::ui::ImageProblems(it.value().toObject()))
                problems << QStringLiteral("%1 %2: %3").arg(QLatin1String(name), it.key(), problem);
    }
    const QJsonObject lists = table.value("imageLists").toObject();
    for (auto list = lists.begin(); list != lists.end(); ++list) {
        const QJsonObject images = list.value().toObject().value("images").toObject();
        EXPECT_FALSE(images.isEmpty()) << "list " << list.key().toStdString();
        const platform::ui::ImageList& loaded = ImageListById(list.key().toInt());
        for (auto image = images.begin(); image != images.end(); ++image, ++described) {
            for (const QString& problem : platform::ui::ImageProblems(image.value().toObject()))
                problems << QStringLiteral("list %1 image %2: %3").arg(list.key(), image.key(), problem);
            // Each picture exists at the list's own size (the gallery's 76 pixels too), not scaled from another.
            const QIcon icon = loaded.At(image.key().toInt());
            EXPECT_TRUE(icon.availableSizes().contains(QSize(loaded.size, loaded.size)))
                << "list " << list.key().toStdString() << " image " << image.key().toStdString();
        }
    }
    EXPECT_GT(described, 200);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// Every "picture" a control of a dialog template names, anywhere in the template (groups and tab pages too), and
// the window's "icon".
void CollectPictures(const QJsonValue& value, const QString& file, std::vector<std::pair<QString, int>>& found) {
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            CollectPictures(item, file, found);
        return;
    }
    if (!value.isObject()) return;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == QLatin1String("picture") || it.key() == QLatin1String("icon"))
            found.emplace_back(file, it.value().toInt());
        else
            CollectPictures(it.value(), file, found);
    }
}

TEST_F(RibbonPicturesTest, EveryPictureTheDialogsNameIsDrawnArt) {
    const QJsonObject table = ProgramImageTable();
    const QJsonObject pictures = table.value("pictures").toObject(), icons = table.value("icons").toObject();
    std::vector<std::pair<QString, int>> named;
    for (const QString& folder : platform::ui::ResourceFolders()) {
        const QDir dialogs(QStringLiteral(":/%1/dialogs").arg(folder));
        for (const QString& name : dialogs.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            QFile file(dialogs.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            CollectPictures(QJsonDocument::fromJson(file.readAll()).object(), name, named);
        }
    }
    // The reading bar, the settings windows, the syllable tool bar, the voice note and the OCR zone window.
    ASSERT_GT(named.size(), 40u);
    QStringList missing;
    for (const auto& [file, id] : named) {
        const QString key = QString::number(id);
        if (id <= 0 || (!pictures.contains(key) && !icons.contains(key)) ||
            IsPlaceholderIcon(QIcon(platform::ui::PictureById(id))))
            missing << QStringLiteral("%1: %2").arg(file).arg(id);
    }
    EXPECT_TRUE(missing.isEmpty()) << "without a picture:\n" << missing.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RibbonPicturesTest, EveryButtonOfTheCategoriesShowsDrawnArt) {
    QStringList missing;
    int checked = 0;
    for (int c = 0; c < ribbon->CategoryCount(); ++c)
        for (const auto* panel : ribbon->Category(c)->Panels())
            for (const RibbonElement* element : panel->Elements()) {
                const QToolButton* button = element->Button();
                if (!button || WithoutPictureByDesign(element->CommandId())) continue;
                ++checked;
                if (IsPlaceholderIcon(button->icon())) missing << Describe(*ribbon, element);
            }
    EXPECT_GT(checked, 100);
    EXPECT_TRUE(missing.isEmpty()) << "without a picture:\n" << missing.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RibbonPicturesTest, ColourButtonsAndTheGalleryShowTheirToolBarPicture) {
    const QImage scissors = Pixels(ImageListById(7214).At(1).pixmap(16, 16).toImage());
    for (const BorrowedPicture& borrowed : kBorrowedPictures) {
        RibbonElement* element = ribbon->FindElement(borrowed.id);
        ASSERT_NE(element, nullptr) << borrowed.id;
        const QIcon wanted = ImageListById(borrowed.list).At(borrowed.index);
        ASSERT_FALSE(IsPlaceholderIcon(wanted)) << borrowed.list << " " << borrowed.index;
        const QImage picture = Pixels(wanted.pixmap(16, 16).toImage());
        EXPECT_NE(picture, scissors) << borrowed.id;
        platform::ui::ColourButton* colour = element->ColourPicker();
        if (!colour) {
            // The gallery's button: the picture itself, next to its drop-down arrow.
            EXPECT_EQ(Pixels(element->Button()->icon().pixmap(16, 16).toImage()), picture) << borrowed.id;
            continue;
        }
        // A colour button: the picture above a bar of the current colour, which follows the choice.
        auto shown = [&] { return Pixels(colour->icon().pixmap(QSize(16, 20)).toImage()); };
        ASSERT_EQ(shown().size(), QSize(16, 20)) << borrowed.id;
        EXPECT_EQ(shown().copy(0, 0, 16, 16), picture) << borrowed.id;
        for (const QColor& chosen : {QColor(255, 20, 24), QColor(0, 111, 189)}) {
            element->ChooseColour(chosen);
            EXPECT_EQ(shown().pixelColor(8, 17), chosen) << borrowed.id;
            EXPECT_EQ(shown().copy(0, 0, 16, 16), picture) << borrowed.id << " keeps its picture";
        }
    }
}

TEST_F(RibbonPicturesTest, TheNumberingGalleryShowsOnePictureOfEachStyle) {
    const RibbonElement* gallery = ribbon->FindElement(kIdNumberingGallery);
    ASSERT_NE(gallery, nullptr);
    ASSERT_NE(gallery->Button()->menu(), nullptr);
    const QList<QToolButton*> pictures = gallery->Button()->menu()->findChildren<QToolButton*>();
    // None, then the seven styles of the numbering command (1. 1) I. A. a) a. i.).
    ASSERT_EQ(pictures.size(), 8);
    std::vector<QImage> seen;
    for (int i = 0; i < pictures.size(); ++i) {
        EXPECT_FALSE(IsPlaceholderIcon(pictures[i]->icon())) << i;
        EXPECT_EQ(pictures[i]->iconSize(), QSize(76, 76));
        const QImage image = pictures[i]->icon().pixmap(76, 76).toImage();
        EXPECT_EQ(image.width(), 76) << "drawn at its own size, not scaled up";
        for (const QImage& other : seen)
            EXPECT_NE(image, other) << "style " << i << " looks like another";
        seen.push_back(image);
    }
}

TEST_F(RibbonPicturesTest, ModeButtonsHaveADistinctActivePicture) {
    for (const ModePictures& mode : kModePictures)
        for (RibbonElement* element : ribbon->FindElements(mode.id)) {
            ASSERT_EQ(element->ImageIndex(), mode.normal) << mode.id;
            const QImage normal = element->Button()->icon().pixmap(32, 32).toImage();
            const QImage normalSmall = element->Button()->icon().pixmap(16, 16).toImage();
            element->SetImage(mode.active);
            EXPECT_FALSE(IsPlaceholderIcon(element->Button()->icon())) << mode.id;
            EXPECT_NE(element->Button()->icon().pixmap(32, 32).toImage(), normal) << mode.id;
            EXPECT_NE(element->Button()->icon().pixmap(16, 16).toImage(), normalSmall) << mode.id << " at 16 pixels";
            element->SetImage(mode.normal);
            EXPECT_EQ(element->Button()->icon().pixmap(32, 32).toImage(), normal) << mode.id;
        }
}

TEST_F(RibbonPicturesTest, HiddenCommandsTakeTheBlankPictureOfTheirList) {
    for (const BlankPicture& blank : kBlankPictures) {
        const RibbonCategory* category = ribbon->FindCategory(QString::fromUtf8(blank.category));
        ASSERT_NE(category, nullptr) << blank.category;
        EXPECT_TRUE(Blank(category->SmallImages().At(blank.index), category->SmallImages().size)) << blank.category;
        EXPECT_TRUE(Blank(category->LargeImages().At(blank.index), category->LargeImages().size)) << blank.category;
        // No element of the category shows the blank picture as its own.
        RibbonElement* first = nullptr;
        for (const auto* panel : category->Panels())
            for (RibbonElement* element : panel->Elements()) {
                EXPECT_NE(element->ImageIndex(), blank.index) << Describe(*ribbon, element).toStdString();
                if (!first && element->ImageIndex() >= 0) first = element;
            }
        // A button given the blank picture keeps its place (the OCR category has icon buttons only).
        if (!first) continue;
        const int built = first->ImageIndex();
        const QSize size = first->Button()->sizeHint();
        first->SetImage(blank.index);
        EXPECT_EQ(first->Button()->sizeHint(), size) << blank.category;
        first->SetImage(built);
    }
}

TEST_F(RibbonPicturesTest, TheApplicationMenuAndTheTabRowShowDrawnArt) {
    // The pictures the frame takes from its own lists and icons, whether or not the frame shows them yet.
    for (const ListPictures& list : kFrameLists)
        for (int index : list.indexes)
            EXPECT_FALSE(IsPlaceholderIcon(ImageListById(list.list).At(index))) << list.list << " " << index;
    for (int icon : kFrameIcons)
        EXPECT_FALSE(IsPlaceholderIcon(platform::ui::IconById(icon))) << icon;

    // What the frame has built of them.
    QStringList missing;
    // The page-colour button shows its colour and the style button (no command) its text.
    for (const RibbonElement* element : ribbon->TabRow()->Elements()) {
        const QToolButton* button = element->Button();
        if (!button || element->ColourPicker() || element->CommandId() == 0) continue;
        if (IsPlaceholderIcon(button->icon())) missing << Describe(*ribbon, element);
    }
    if (platform::ui::ApplicationMenu* menu = ribbon->Menu()) {
        for (const QToolButton* entry : menu->Menu()->findChildren<QToolButton*>())
            if (entry->property("commandId").isValid() && IsPlaceholderIcon(entry->icon()))
                missing << QStringLiteral("menu entry %1 \"%2\"")
                               .arg(entry->property("commandId").toInt())
                               .arg(entry->text());
        EXPECT_FALSE(IsPlaceholderIcon(ribbon->ApplicationButton()->icon()));
        // The quick-access bar shows the pictures of the menu and the ribbon for its commands.
        for (const RibbonElement* element : ribbon->QuickAccessElements())
            if (IsPlaceholderIcon(element->Button()->icon())) missing << Describe(*ribbon, element);
    }
    EXPECT_TRUE(missing.isEmpty()) << "without a picture:\n" << missing.join(QLatin1Char('\n')).toStdString();
}

// Writes a sheet of every image list, of the icons and of the dialogs' pictures into the folder named by RIBBON_SHOTS:
// each picture at its size and enlarged three times, to judge the 16-pixel ones. Not part of the test run: run it
// with --gtest_also_run_disabled_tests --gtest_filter=*ContactSheets*.
TEST_F(RibbonPicturesTest, DISABLED_ContactSheetsOfTheImageLists) {
    const QByteArray folder = qgetenv("RIBBON_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "RIBBON_SHOTS not set";
    const QJsonObject table = ProgramImageTable();
    auto sheet = [&](const QString& name, const std::vector<std::pair<QString, QIcon>>& icons, int size) {
        const int zoom = size <= 16 ? 3 : size <= 32 ? 2 : 1;
        const int cell = std::max(size * (zoom + 1) + 12, 64);
        const int columns = 8;
        const int rows = int(icons.size() + columns - 1) / columns;
        QImage image(columns * cell, std::max(1, rows) * (size * zoom + 30), QImage::Format_ARGB32);
        image.fill(QColor(0xfc, 0xfc, 0xfc));
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(10);
        painter.setFont(font);
        for (std::size_t i = 0; i < icons.size(); ++i) {
            const int x = int(i % columns) * cell, y = int(i / columns) * (size * zoom + 30);
            const QPixmap pixmap = icons[i].second.pixmap(size, size);
            painter.drawPixmap(x + 4, y + 4, pixmap);
            painter.drawImage(QRect(x + size + 10, y + 4, size * zoom, size * zoom), pixmap.toImage());
            painter.setPen(Qt::black);
            painter.drawText(QPointF(x + 4, y + size * zoom + 20), icons[i].first);
        }
        painter.end();
        image.save(QString::fromUtf8(folder) + QStringLiteral("/%1.png").arg(name));
    };
    const QJsonObject lists = table.value("imageLists").toObject();
    for (auto list = lists.begin(); list != lists.end(); ++list) {
        const platform::ui::ImageList& loaded = ImageListById(list.key().toInt());
        std::vector<std::pair<QString, QIcon>> icons;
        for (int i = 0; i < int(loaded.images.size()); ++i)
            if (!loaded.At(i).isNull()) icons.emplace_back(QString::number(i), loaded.At(i));
        sheet(QStringLiteral("list-%1").arg(list.key()), icons, loaded.size);
    }
    std::vector<std::pair<QString, QIcon>> pictures;
    const QJsonObject pictureTable = table.value("pictures").toObject();
    for (auto it = pictureTable.begin(); it != pictureTable.end(); ++it)
        pictures.emplace_back(it.key(), QIcon(platform::ui::PictureById(it.key().toInt())));
    sheet(QStringLiteral("pictures"), pictures, 32);
    // The windows whose buttons are pictures: the syllable tool bar, the OCR zone and three settings windows.
    const std::pair<const char*, QWidget*> windows[] = {{"syllable-bar", SyllableToolBar},
                                                        {"ocr-zone", OcrZoneWindow},
                                                        {"syllable-settings", ConfigWindow},
                                                        {"complex-sounds", ComplexSoundsWindow},
                                                        {"letters", LetterTreatmentWindow}};
    for (const auto& [name, window] : windows) {
        if (!window) continue;
        window->show();
        QCoreApplication::processEvents();
        window->grab().save(QString::fromUtf8(folder) + QStringLiteral("/window-%1.png").arg(QLatin1String(name)));
        window->hide();
    }
    for (int size : {16, 32}) {
        std::vector<std::pair<QString, QIcon>> icons;
        const QJsonObject entries = table.value("icons").toObject();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            icons.emplace_back(it.key(), platform::ui::IconById(it.key().toInt()));
        sheet(QStringLiteral("icons-%1").arg(size), icons, size);
    }
}
