// Icons, pictures and image lists by resource id: the tables of "images.json", theme icons and drawn images.
#include "platform/ui/images.h"

#include "platform/ui/cursors.h"
#include "platform/ui/resources.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QJsonArray>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace platform::ui {
namespace {

// Turns JSON descriptions of pictures into pixmaps and icons and keeps those made for a resource
// id. LoadTables merges the images.json files into shared tables, in which the lookups by id find
// a description. Render then draws it: Resolve fills in a named shape, RenderBody paints layers, a
// drawn kind, a theme icon or a file, and a corner picture goes on top. Where nothing can be
// drawn, a neutral badge stands in. Icons mostly wait with drawing until they are used.
// ImageProblems walks the same descriptions and puts into words what drawing passes over silently.
constexpr int kDefaultPictureSize = 32;
constexpr int kMaxDepth = 8;        ///< shapes that use shapes: deeper than this is a loop
constexpr double kGrid = 16.0;      ///< layers and drawn shapes are laid out on a grid of 16 units
constexpr double kOverlay = 0.5625; ///< a corner picture takes 9 of the 16 units
// Searched in this order, and the first hit ends the search.
const QStringList kThemeRoots = {QStringLiteral("/usr/share/icons/Adwaita"),
                                 QStringLiteral("/usr/share/icons/hicolor")};
// Scalable files come first, then bitmaps from large to small, since shrinking a picture loses
// less than enlarging it.
const QStringList kSizeFolders = {QStringLiteral("scalable"), QStringLiteral("48x48"), QStringLiteral("32x32"),
                                  QStringLiteral("24x24"), QStringLiteral("16x16")};

// The one palette of the drawn pictures, so that every picture speaks with the same colours.
const std::pair<const char*, const char*> kPalette[] = {
    {"ink", "#263238"},        {"grey", "#607d8b"},         {"silver", "#b0bec5"},       {"paper", "#ffffff"},
    {"blue", "#1e6fd0"},       {"red", "#d8362f"},          {"green", "#2e9d4f"},        {"orange", "#f08400"},
    {"yellow", "#f5c400"},     {"purple", "#8a3fc2"},       {"teal", "#00909e"},         {"pink", "#d81b72"},
    {"brown", "#8d5a3b"},      {"light-yellow", "#fff27a"}, {"light-green", "#bfe8a8"},  {"light-blue", "#b5dcfb"},
    {"light-pink", "#f9c4dc"}, {"light-orange", "#ffd29a"}, {"light-purple", "#dcc8f0"}, {"light-grey", "#dfe5e8"},
};

// The fields that hold one colour, and those that hold a list of colours.
const char* const kColourFields[] = {"colour",     "tint", "back",      "fill",       "disc",
                                     "ink",        "mask", "band",      "markColour", "markBack",
                                     "textColour", "cut",  "underline", "strike",     "arcs"};
// CollectProblems reads these as arrays, hence the separate list. A colour field that a painter
// reads but neither list names would have its misspelt colours go unreported.
const char* const kColourListFields[] = {"highlight", "colours", "stripes"};

// What is kept between calls: the merged tables and the pictures made from them. The picture
// caches rest on the tables, so ResetImageCache drops both together. The theme caches depend on
// the installed themes alone and stay. The list cache has to be a container whose entries do not
// move on insertion, as std::map is, because ImageListById returns a reference into it.
struct Tables {
    bool loaded = false;
    QJsonObject icons;
    QJsonObject pictures;
    QJsonObject imageLists;
    QJsonObject shapes;
    std::map<int, QIcon> iconCache;
    std::map<int, QPixmap> pictureCache;
    std::map<int, ImageList> listCache;
    QHash<QString, QString> themePaths;               // the names looked up so far, empty when not installed
    QHash<QString, QStringList> themeCategoryFolders; // by size folder: its category folders, in name order
};

// Created at the first call, so the order in which static objects are set up does not matter.
// There is one instance and no lock; the calls belong on the GUI thread, as pixmaps do.
Tables& State() {
    static Tables tables;
    return tables;
}

// Tables of earlier folders win over later ones, entry by entry.
void LoadTables() {
    Tables& t = State();
    if (t.loaded) return;
    // Set before the reading, so that the files are looked for once even when none is found.
    // ResetImageCache clears it to have them read again.
    t.loaded = true;
    const QStringList files = FindResources(QStringLiteral("images.json"));
    // Goes from the last file to the first because insert replaces an entry with the same key, so
    // the first file is written last and wins. If two files describe "12", the entry of the
    // earlier one is kept whole; the fields of the two are not mixed.
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        QFile file(*it);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QJsonObject json = ParseJsonObject(file.readAll(), *it);
        for (const auto& [key, target] : {std::pair{"icons", &t.icons}, std::pair{"pictures", &t.pictures},
                                          std::pair{"imageLists", &t.imageLists}, std::pair{"shapes", &t.shapes}}) {
            // A file may hold just some of the four tables: a missing one reads as an empty object
            // and adds nothing.
            const QJsonObject table = json.value(QLatin1String(key)).toObject();
            for (auto entry = table.begin(); entry != table.end(); ++entry)
                target->insert(entry.key(), entry.value());
        }
    }
}

// The icon name a theme file stands for: its name without the picture suffix.
QString ThemeIconName(QString fileName) {
    // The longest suffix has to be tried first: with ".png" ahead of it, "edit.symbolic.png" would
    // become "edit.symbolic" instead of "edit".
    for (const char* suffix : {".symbolic.png", ".svg", ".png"})
        if (fileName.endsWith(QLatin1String(suffix))) {
            fileName.chop(int(qstrlen(suffix)));
            break;
        }
    return fileName;
}

// The first file of the themes that stands for name: the roots, their size folders and their category folders in
// order, the files of a folder in name order. Only the few file names that can stand for name are looked at, so
// that the thousands of files of the themes are never listed.
QString FindThemeIcon(const QString& name) {
    Tables& t = State();
    QStringList candidates;
    // Keeps the file names that lead back to the name asked for. For "edit.symbolic" the file
    // "edit.symbolic.png" is left out, as it stands for "edit". Names that begin with a dot are
    // left out too.
    for (const QString& file :
         {name, name + QLatin1String(".png"), name + QLatin1String(".svg"), name + QLatin1String(".symbolic.png")})
        if (ThemeIconName(file) == name && !file.startsWith(QLatin1Char('.'))) candidates << file;
    // The order of a folder's listing (by name, case aside).
    std::sort(candidates.begin(), candidates.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // The nesting sets the preference: the root counts more than the size, so a 16x16 file of
    // Adwaita is taken before a scalable one of hicolor.
    for (const QString& root : kThemeRoots)
        for (const QString& sizeFolder : kSizeFolders) {
            const QString base = root + QLatin1Char('/') + sizeFolder;
            auto folders = t.themeCategoryFolders.find(base);
            // Each size folder is listed once. A folder that does not exist is remembered as an
            // empty list, so it costs nothing the next time.
            if (folders == t.themeCategoryFolders.end())
                folders = t.themeCategoryFolders.insert(base, QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot));
            for (const QString& category : *folders)
                for (const QString& file : candidates) {
                    const QFileInfo info(base + QLatin1Char('/') + category + QLatin1Char('/') + file);
                    if (info.isFile()) return info.filePath();
                }
        }
    return {};
}

// ---- colours and measures ----

QColor ParseColour(const QString& text) {
    // The palette goes first so that names Qt knows as well, such as "red", get the shade of these
    // pictures: #d8362f, not #ff0000. Other text is left to QColor, which takes forms such as
    // "#rrggbb" and gives an invalid colour for what it does not know.
    for (const auto& [name, value] : kPalette)
        if (text == QLatin1String(name)) return QColor(QLatin1String(value));
    return QColor(text);
}

// A field that is missing, not a string or not a colour gives the fallback without a word;
// ImageProblems is the place that reports it. Callers pass an invalid QColor() where "no colour"
// is a possible answer and test the result with isValid.
QColor ColourOf(const QJsonObject& description, const char* key, QColor fallback) {
    const QJsonValue value = description.value(QLatin1String(key));
    if (!value.isString()) return fallback;
    const QColor colour = ParseColour(value.toString());
    return colour.isValid() ? colour : fallback;
}

// Unreadable entries are skipped, so the result can be shorter than the array, or empty. Callers
// that go round it with % must deal with the empty case first.
std::vector<QColor> ColoursOf(const QJsonObject& description, const char* key) {
    std::vector<QColor> colours;
    for (const QJsonValue& value : description.value(QLatin1String(key)).toArray()) {
        const QColor colour = ParseColour(value.toString());
        if (colour.isValid()) colours.push_back(colour);
    }
    return colours;
}

// One unit of the 16-unit grid, and the stroke every drawn outline uses at that size.
double Unit(int size) {
    // A picture of 32 pixels has units of 2 pixels.
    return size / kGrid;
}
// Small pictures share a fixed 1.75 pixels, since a proportional line would be too thin to see.
// Above that it grows with the size: about 2.9 pixels at 32 and 4.4 at 48.
double Stroke(int size) {
    return size <= 16 ? 1.75 : size / 11.0;
}

// Round caps reach half the width past each end of a line; PaintText draws its arcs half a stroke
// shorter at both ends to make up for it.
QPen StrokePen(const QColor& colour, double width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The fill is needed because the content of a new pixmap is undefined.
QPixmap Transparent(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Bold unless the description says otherwise. The size is rounded to whole pixels and held at 4 or
// more, as Qt does not accept a pixel size of 0.
QFont PictureFont(const QJsonObject& d, double pixelSize, bool condensed = false) {
    QFont font(d.value("font").toString() == QLatin1String("serif") ? QStringLiteral("DejaVu Serif")
                                                                    : QStringLiteral("DejaVu Sans"));
    font.setBold(d.value("bold").toBool(true));
    font.setItalic(d.value("italic").toBool(false));
    if (condensed) font.setStretch(QFont::Condensed);
    font.setPixelSize(std::max(4, int(std::lround(pixelSize))));
    return font;
}

// ---- drawn kinds ----

void PaintBadge(QPainter& painter, const QJsonObject& description, int size) {
    const QColor colour = ColourOf(description, "colour", QColor(0x60, 0x7d, 0x8b));
    // Moved in by half a pixel, so that the 1-pixel border runs along pixel centres: it stays
    // sharp and inside the picture.
    const QRectF box(0.5, 0.5, size - 1.0, size - 1.0);
    QPainterPath path;
    if (description.value("shape").toString() == QLatin1String("circle"))
        path.addEllipse(box);
    else
        path.addRoundedRect(box, size / 5.0, size / 5.0);
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, colour.lighter(125));
    gradient.setColorAt(1, colour.darker(115));
    painter.fillPath(path, gradient);
    painter.setPen(QPen(colour.darker(150), 1));
    painter.drawPath(path);
    const QString text = description.value("text").toString();
    if (!text.isEmpty()) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        // The longer the text, the smaller the letters: at 32 pixels one character gets 19 pixels,
        // two get 14, and three or more get 11.
        font.setPixelSize(std::max(6, int(size * (text.size() > 2 ? 0.36 : text.size() > 1 ? 0.46 : 0.62))));
        painter.setFont(font);
        painter.setPen(ColourOf(description, "textColour", Qt::white));
        painter.drawText(box, Qt::AlignCenter, text);
    }
}

// The frame has a fixed grey, so that a white swatch still shows on a white ground. drawRect
// reaches one pixel further than the width and height it is given, hence size - 1.
void PaintSwatch(QPainter& painter, const QJsonObject& description, int size) {
    painter.fillRect(QRect(1, 1, size - 2, size - 2), ColourOf(description, "colour", Qt::black));
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(QRect(0, 0, size - 1, size - 1));
}

void PaintCursor(QPainter& painter, const QJsonObject& description, int size) {
    const QPixmap cursor = CursorPicture(description.value("cursor").toInt());
    // With no cursor picture for the id the pixmap stays transparent. It does not become the
    // neutral badge, because RenderBody takes a painted pixmap as a success.
    if (!cursor.isNull())
        painter.drawPixmap(0, 0, cursor.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Letters in runs of their own colour, with a highlight behind a run, arcs under the runs (syllables), a cut
// between them, and a bar under or through the whole text.
void PaintText(QPainter& painter, const QJsonObject& d, int size) {
    // An invalid back means no highlight. The raise is a share of the capitals' height, and the
    // scale a factor on the font size. Font and width are filled in by the fitting loop below.
    struct Run {
        QString text;
        QColor colour, back;
        double raise = 0, scale = 1;
        QFont font;
        double width = 0;
    };
    const QColor ink = ColourOf(d, "colour", ParseColour("ink"));
    std::vector<Run> runs;
    const QJsonArray array = d.value("runs").toArray();
    auto add = [&runs](const QString& text, const QColor& colour, const QColor& back, double raise, double scale) {
        Run run;
        run.text = text;
        run.colour = colour;
        run.back = back;
        run.raise = raise;
        run.scale = scale;
        runs.push_back(run);
    };
    // Without "runs" the whole text becomes one run, even when it is empty. So there is at least
    // one run, which the calls of front() and back() below depend on.
    if (array.isEmpty()) add(d.value("text").toString(), ink, ColourOf(d, "back", QColor()), 0, 1);
    for (const QJsonValue& value : array) {
        const QJsonObject run = value.toObject();
        add(run.value("text").toString(), ColourOf(run, "colour", ink), ColourOf(run, "back", QColor()),
            run.value("raise").toDouble(0), run.value("scale").toDouble(1));
    }
    // Words of three letters or more take the narrow face, so that their letters stay large.
    int letters = 0;
    for (const Run& run : runs)
        letters += int(run.text.size());
    const bool condensed = d.value("condensed").toBool(letters >= 3);
    const double u = Unit(size);
    // A cut needs room for its stroke, so it opens a gap of 1.6 units by default, which is 3.2
    // pixels at size 32. Without a cut the runs touch.
    const double gap = d.value("gap").toDouble(d.contains("cut") ? 1.6 : 0) * u;
    const double maxWidth = size * d.value("width").toDouble(0.94);
    double pixelSize = d.value("height").toDouble(0.72) * size;
    double total = 0, overhangLeft = 0;
    // Fits the text by trial: measure at the present size, then shrink until it is narrow enough
    // or 5 pixels are reached. Each round takes off at least 5 per cent, so the loop moves on even
    // when font sizes round to the same whole pixel. Text 100 wide where 60 is allowed is
    // multiplied by 0.6; where 99 is allowed, by 0.95.
    for (;;) {
        total = 0;
        for (Run& run : runs) {
            run.font = PictureFont(d, pixelSize * run.scale, condensed);
            run.width = QFontMetricsF(run.font).horizontalAdvance(run.text);
            total += run.width;
        }
        total += gap * double(runs.size() - 1);
        // The ink of the first and last letters may reach past their advance.
        const QRectF first = QFontMetricsF(runs.front().font).tightBoundingRect(runs.front().text);
        const QRectF last = QFontMetricsF(runs.back().font).tightBoundingRect(runs.back().text);
        // A negative left edge means that the ink starts before the drawing position, as slanted
        // letters can; a positive one is not an overhang and counts as 0.
        overhangLeft = std::max(0.0, -first.left());
        total += overhangLeft + std::max(0.0, last.right() - runs.back().width);
        if (total <= maxWidth || pixelSize <= 5) break;
        pixelSize = std::max(5.0, pixelSize * std::min(0.95, maxWidth / total));
    }
    // Text still too wide at the smallest size is narrowed, rather than cut at the edges.
    if (total > maxWidth) {
        // Moves the middle of the picture to the origin, narrows there and moves back, so that the
        // text stays centred. The transformation stays on the painter, so highlights, arcs and
        // cuts are narrowed along with the letters.
        painter.translate(size / 2.0, 0);
        painter.scale(maxWidth / total, 1);
        painter.translate(-size / 2.0, 0);
    }
    const QFont base = PictureFont(d, pixelSize, condensed);
    const double cap = QFontMetricsF(base).capHeight();
    // The "y" field is where the middle of the capitals goes, as a share of the height. The
    // baseline lies half a capital below it, since y grows downwards.
    const double baseline = d.value("y").toDouble(0.5) * size + cap / 2;
    const double pad = std::max(1.0, 0.7 * u);
    const double stroke = Stroke(size);
    // The total includes the overhangs on both sides, so the start moves right by the left one;
    // otherwise the ink of the first letter would leave its centred place.
    double x = (size - total) / 2 + overhangLeft + d.value("x").toDouble(0) * size;
    const double left = x;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        // Subtracting lifts the run: a raise of 0.5 sets it half a capital higher, as for a
        // superscript.
        const double runBaseline = baseline - run.raise * cap;
        const double runCap = QFontMetricsF(run.font).capHeight();
        // Painted before the letters of the run, so that it lies behind them.
        if (run.back.isValid()) {
            const QRectF back(x - pad * 0.6, runBaseline - runCap - pad, run.width + pad * 1.2, runCap + 2 * pad);
            painter.setPen(Qt::NoPen);
            painter.setBrush(run.back);
            painter.drawRoundedRect(back, pad, pad);
        }
        painter.setFont(run.font);
        painter.setPen(run.colour);
        painter.drawText(QPointF(x, runBaseline), run.text);
        if (d.contains("arcs")) {
            // A syllable arc under the run, in the run's colour unless the arcs have one of their own.
            const QColor arc = ColourOf(d, "arcs", run.colour);
            const double top = runBaseline + stroke * 1.2;
            const double depth = d.value("arcDepth").toDouble(2.2) * u;
            QPainterPath path(QPointF(x + stroke * 0.5, top));
            // A quadratic curve goes only half way to its control point. Placing that point at
            // twice the depth makes the arc dip by exactly the depth, 4.4 pixels at size 32 with
            // the default.
            path.quadTo(QPointF(x + run.width / 2, top + depth * 2), QPointF(x + run.width - stroke * 0.5, top));
            painter.setBrush(Qt::NoBrush);
            painter.setPen(StrokePen(arc, stroke));
            painter.drawPath(path);
        }
        x += run.width;
        if (i + 1 < runs.size()) {
            // The cut stands in the middle of the gap. Its length comes from the base font and not
            // from the run, so cuts between runs of different scale are equally long.
            if (d.contains("cut")) {
                painter.setPen(StrokePen(ColourOf(d, "cut", ink), stroke));
                painter.drawLine(QPointF(x + gap / 2, runBaseline - cap - pad),
                                 QPointF(x + gap / 2, runBaseline + pad));
            }
            x += gap;
        }
    }
    // Here x is the right end of the last run, because no gap is added after it; left and x
    // therefore span the whole text.
    if (d.contains("underline")) {
        painter.setPen(StrokePen(ColourOf(d, "underline", ink), stroke));
        painter.drawLine(QPointF(left, baseline + stroke * 1.4), QPointF(x, baseline + stroke * 1.4));
    }
    if (d.contains("strike")) {
        painter.setPen(StrokePen(ColourOf(d, "strike", ink), stroke));
        painter.drawLine(QPointF(left - pad * 0.5, baseline - cap * 0.45),
                         QPointF(x + pad * 0.5, baseline - cap * 0.45));
    }
}

// Lines of text as bars: highlighted in turn, one of them marked, or all but one behind a reading mask.
void PaintLines(QPainter& painter, const QJsonObject& d, int size) {
    const double u = Unit(size);
    // At least one line, so that the division for the pitch below cannot be by zero, and at most
    // eight.
    const int count = std::clamp(d.value("count").toInt(4), 1, 8);
    const double top = d.value("top").toDouble(2) * u, bottom = d.value("bottom").toDouble(14) * u;
    const double leftEdge = d.value("left").toDouble(2) * u, rightEdge = d.value("right").toDouble(14) * u;
    const double pitch = (bottom - top) / count;
    // The bar takes 0.4 of its line's height but is not much thicker than a stroke. At 32 pixels
    // with four lines the pitch is 6, and the smaller of 2.4 and 3.2 gives 2.4.
    const double thickness = std::max(1.5, std::min(pitch * 0.4, Stroke(size) * 1.1));
    std::vector<double> lengths;
    for (const QJsonValue& value : d.value("lengths").toArray())
        lengths.push_back(std::clamp(value.toDouble(1), 0.1, 1.0));
    // The lengths are shares of the full line. When there are fewer of them than lines, they are
    // used again from the start.
    if (lengths.empty()) lengths = {1.0, 0.8, 1.0, 0.6};
    const std::vector<QColor> highlight = ColoursOf(d, "highlight");
    const QColor ink = ColourOf(d, "ink", ParseColour("grey"));
    const QString align = d.value("align").toString();
    const int marked = d.value("mark").toInt(-1);
    const int clear = d.value("clear").toInt(-1);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double y = top + pitch * i;
        // The band is a little lower than the pitch, which leaves a gap between the highlights of
        // neighbouring lines. The bar is centred on the band, not on the pitch.
        const QRectF band(leftEdge - u, y, rightEdge - leftEdge + 2 * u, pitch - std::max(0.5, 0.3 * u));
        if (!highlight.empty()) {
            painter.setBrush(highlight[std::size_t(i) % highlight.size()]);
            painter.drawRoundedRect(band, 0.6 * u, 0.6 * u);
        }
        // Comes after the highlight, so the mark covers it on that line.
        if (i == marked && d.contains("markBack")) {
            painter.setBrush(ColourOf(d, "markBack", Qt::yellow));
            painter.drawRoundedRect(band, 0.6 * u, 0.6 * u);
        }
        const double full = rightEdge - leftEdge;
        double length = full * lengths[std::size_t(i) % lengths.size()];
        // Justified text ignores the lengths: each line is full except the last, which ends at 55
        // per cent like the end of a paragraph.
        if (align == QLatin1String("justify")) length = i + 1 < count ? full : full * 0.55;
        double x = leftEdge;
        if (align == QLatin1String("center")) x = leftEdge + (full - length) / 2;
        if (align == QLatin1String("right")) x = rightEdge - length;
        painter.setBrush(i == marked ? ColourOf(d, "markColour", ink) : ink);
        const double centre = y + (pitch - std::max(0.5, 0.3 * u)) / 2;
        painter.drawRoundedRect(QRectF(x, centre - thickness / 2, length, thickness), thickness / 2, thickness / 2);
    }
    // The default of -1, like a number past the last line, means that there is no mask.
    if (clear >= 0 && clear < count) {
        // The mask covers the page but the line being read, which a coloured frame points out.
        const double y = top + pitch * clear;
        const QRectF band(0.5 * u, y - 0.2 * u, size - u, pitch + 0.2 * u);
        QPainterPath cover;
        cover.addRoundedRect(QRectF(0, 0, size, size), 1.5 * u, 1.5 * u);
        QPainterPath hole;
        hole.addRect(band);
        QColor mask = ColourOf(d, "mask", ParseColour("ink"));
        // Replaces the alpha of the mask colour; the covered lines still show faintly through it.
        mask.setAlphaF(0.78);
        // The hole is cut out of the shape before filling, so the line being read is not dimmed at
        // all.
        painter.fillPath(cover.subtracted(hole), mask);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(StrokePen(ColourOf(d, "band", ParseColour("yellow")), Stroke(size) * 0.8));
        painter.drawRoundedRect(band, 0.5 * u, 0.5 * u);
    }
}

// Rows of words as blocks, coloured in turn; some words may be marked with a highlight.
void PaintWords(QPainter& painter, const QJsonObject& d, int size) {
    const double u = Unit(size);
    std::vector<std::vector<double>> rows;
    for (const QJsonValue& row : d.value("rows").toArray()) {
        // Word lengths are relative numbers; the scale worked out below turns them into pixels.
        rows.emplace_back();
        for (const QJsonValue& length : row.toArray())
            rows.back().push_back(std::max(0.5, length.toDouble(3)));
    }
    if (rows.empty()) rows = {{4, 3, 5}, {3, 6}, {5, 4}};
    std::vector<QColor> colours = ColoursOf(d, "colours");
    if (colours.empty()) colours = {ParseColour("grey")};
    const double gapUnits = d.value("gap").toDouble(1.4);
    double widest = 0;
    for (const auto& row : rows) {
        double width = gapUnits * double(row.size() - 1);
        for (double length : row)
            width += length;
        widest = std::max(widest, width);
    }
    const double left = d.value("left").toDouble(1.5) * u, right = d.value("right").toDouble(14.5) * u;
    // One scale serves all rows: the widest fills the space and the others end earlier, like text
    // with a ragged edge. The default rows measure 14.8, 10.4 and 10.4 with their gaps, so 14.8 is
    // stretched or shrunk to the 13 units between left and right.
    const double scale = (right - left) / std::max(1.0, widest);
    const double top = d.value("top").toDouble(2) * u, bottom = d.value("bottom").toDouble(14) * u;
    const double pitch = (bottom - top) / double(rows.size());
    // The default three rows at 32 pixels have a pitch of 8, so the blocks are 4.4 high, the
    // smaller of 4.4 and 6.
    const double height = std::max(2.0, std::min(pitch * 0.55, d.value("thickness").toDouble(3) * u));
    // Each mark is a pair of row and word, both counted from 0; entries of another length are
    // passed over.
    auto markedAt = [&](std::size_t r, std::size_t c) {
        for (const QJsonValue& mark : d.value("mark").toArray()) {
            const QJsonArray at = mark.toArray();
            if (at.size() == 2 && at[0].toInt() == int(r) && at[1].toInt() == int(c)) return true;
        }
        return false;
    };
    // Counts on across the rows, so the colours continue from one row to the next instead of
    // starting again.
    std::size_t word = 0;
    painter.setPen(Qt::NoPen);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        double x = left;
        const double centre = top + pitch * (double(r) + 0.5);
        for (std::size_t c = 0; c < rows[r].size(); ++c, ++word) {
            const double width = rows[r][c] * scale;
            const bool marked = markedAt(r, c);
            if (marked && d.contains("markBack")) {
                painter.setBrush(ColourOf(d, "markBack", Qt::yellow));
                const double pad = std::max(1.0, 0.8 * u);
                painter.drawRoundedRect(QRectF(x - pad, centre - height / 2 - pad, width + 2 * pad, height + 2 * pad),
                                        pad, pad);
            }
            // A marked word keeps its own turn of colour unless "markColour" is given.
            painter.setBrush(marked ? ColourOf(d, "markColour", colours[word % colours.size()])
                                    : colours[word % colours.size()]);
            painter.drawRoundedRect(QRectF(x, centre - height / 2, width, height), height / 2.5, height / 2.5);
            x += width + gapUnits * scale;
        }
    }
}

// A flag of a language: stripes of equal or weighted widths, with the crosses of a union flag or a leaf.
void PaintFlag(QPainter& painter, const QJsonObject& d, int size) {
    const double u = Unit(size);
    // The flag is 15 by 10 units. Height and top are rounded to whole pixels to keep the
    // horizontal edges sharp.
    const double width = 15 * u, height = std::round(10 * u);
    const QRectF box((size - width) / 2, std::round((size - height) / 2), width, height);
    QPainterPath outline;
    outline.addRoundedRect(box, 0.8 * u, 0.8 * u);
    painter.save();
    painter.setClipPath(outline);
    const std::vector<QColor> stripes = ColoursOf(d, "stripes");
    std::vector<double> weights;
    for (const QJsonValue& w : d.value("weights").toArray())
        weights.push_back(std::max(0.1, w.toDouble(1)));
    // Missing weights count as 1 and surplus ones are cut off, so that both lists can be read with
    // one index. Weights 1, 2, 1 give shares of 0.25, 0.5 and 0.25. Without stripes the sum is 0,
    // but then the loop that divides by it does not run.
    weights.resize(stripes.size(), 1.0);
    double sum = 0;
    for (double w : weights)
        sum += w;
    const bool vertical = d.value("vertical").toBool(false);
    double at = 0;
    for (std::size_t i = 0; i < stripes.size(); ++i) {
        const double share = weights[i] / sum;
        // The extra half pixel makes each stripe run under the next, so that no hairline shows
        // between them; the clip trims what goes past the edge.
        const QRectF stripe =
            vertical ? QRectF(box.left() + box.width() * at, box.top(), box.width() * share + 0.5, box.height())
                     : QRectF(box.left(), box.top() + box.height() * at, box.width(), box.height() * share + 0.5);
        painter.fillRect(stripe, stripes[i]);
        at += share;
    }
    const QColor red = ColourOf(d, "colour", QColor("#c8102e"));
    // The order makes the picture: ground, white diagonals, thinner red ones over them, then the
    // white cross and the red one inside it. The ground covers any stripes painted before.
    if (d.value("union").toBool(false)) {
        painter.fillRect(box, QColor("#012169"));
        const QPointF c = box.center();
        painter.setPen(QPen(Qt::white, box.height() * 0.2));
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.bottomLeft(), box.topRight());
        painter.setPen(QPen(red, box.height() * 0.08));
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.bottomLeft(), box.topRight());
        painter.fillRect(QRectF(box.left(), c.y() - box.height() * 0.18, box.width(), box.height() * 0.36), Qt::white);
        painter.fillRect(QRectF(c.x() - box.height() * 0.18, box.top(), box.height() * 0.36, box.height()), Qt::white);
        painter.fillRect(QRectF(box.left(), c.y() - box.height() * 0.1, box.width(), box.height() * 0.2), red);
        painter.fillRect(QRectF(c.x() - box.height() * 0.1, box.top(), box.height() * 0.2, box.height()), red);
    }
    if (d.value("leaf").toBool(false)) {
        // A leaf of seven points, drawn as a star over a short stem.
        const QPointF c = box.center() - QPointF(0, box.height() * 0.04);
        const double r = box.height() * 0.36;
        QPolygonF leaf;
        for (int i = 0; i < 14; ++i) {
            // Starts at the top, a quarter turn back, because y grows downwards. Even steps are
            // the seven points and odd ones the notches between them, at 0.45 of the radius.
            const double angle = -M_PI / 2 + i * M_PI / 7;
            const double radius = i % 2 == 0 ? r : r * 0.45;
            leaf << c + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(red);
        painter.drawPolygon(leaf);
        painter.fillRect(QRectF(c.x() - r * 0.08, c.y(), r * 0.16, r * 1.1), red);
    }
    // Ends the clip before the outline is drawn; otherwise the outer half of its line would be cut
    // away.
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ParseColour("silver"), 1));
    painter.drawPath(outline);
}

// The mouse pointer: an arrow with a light fill and a dark outline, on the 16-unit grid.
void PaintPointer(QPainter& painter, const QJsonObject& d, int size) {
    const double u = Unit(size);
    // The first point is the tip. The outline is not closed by hand, as drawPolygon joins the last
    // point to the first.
    const QPolygonF arrow = QPolygonF({{3, 1}, {3, 13.5}, {6.2, 10.6}, {8.4, 15}, {10.6, 14}, {8.4, 9.6}, {12.6, 9.6}});
    QPolygonF scaled;
    for (const QPointF& p : arrow)
        scaled << p * u;
    painter.setBrush(ColourOf(d, "fill", Qt::white));
    painter.setPen(StrokePen(ColourOf(d, "colour", ParseColour("ink")), std::max(1.0, Stroke(size) * 0.8)));
    painter.drawPolygon(scaled);
}

// Small symbols on the 16-unit grid, drawn with the pictures' stroke.
using SymbolPainter = void (*)(QPainter&, double u, const QColor&, double stroke);

// Takes points in grid units and leaves the line open, drawn with whatever pen the painter has.
void Polyline(QPainter& p, double u, std::initializer_list<QPointF> points) {
    QPolygonF line;
    for (const QPointF& point : points)
        line << point * u;
    p.drawPolyline(line);
}

// The outline is drawn with the current pen as well, so the shape grows by half a stroke and gets
// rounded corners. The brush stays set afterwards.
void Filled(QPainter& p, double u, const QColor& colour, std::initializer_list<QPointF> points) {
    QPolygonF shape;
    for (const QPointF& point : points)
        shape << point * u;
    p.setBrush(colour);
    p.drawPolygon(shape);
}

// PaintSymbol sets a pen in the symbol's colour and no brush before it calls one of these, so a
// painter that fills has to set its own brush. The lambdas must not capture anything, or they
// would not convert to plain function pointers. CollectProblems checks names against the same
// table.
const std::pair<const char*, SymbolPainter> kSymbols[] = {
    {"check",
     [](QPainter& p, double u, const QColor&, double) {
         Polyline(p, u, {{3.5, 8.5}, {6.8, 11.8}, {12.5, 4.8}});
     }},
    {"plus",
     [](QPainter& p, double u, const QColor&, double) {
         Polyline(p, u, {{8, 3.5}, {8, 12.5}});
         Polyline(p, u, {{3.5, 8}, {12.5, 8}});
     }},
    {"minus",
     [](QPainter& p, double u, const QColor&, double) {
         Polyline(p, u, {{3.5, 8}, {12.5, 8}});
     }},
    {"cross",
     [](QPainter& p, double u, const QColor&, double) {
         Polyline(p, u, {{4.5, 4.5}, {11.5, 11.5}});
         Polyline(p, u, {{11.5, 4.5}, {4.5, 11.5}});
     }},
    {"up",
     [](QPainter& p, double u, const QColor& c, double) {
         Filled(p, u, c, {{3, 11.5}, {13, 11.5}, {8, 4}});
     }},
    {"down",
     [](QPainter& p, double u, const QColor& c, double) {
         Filled(p, u, c, {{3, 4.5}, {13, 4.5}, {8, 12}});
     }},
    {"right",
     [](QPainter& p, double u, const QColor& c, double) {
         Polyline(p, u, {{2.5, 8}, {10, 8}});
         Filled(p, u, c, {{9, 3.5}, {14, 8}, {9, 12.5}});
     }},
    {"equals",
     [](QPainter& p, double u, const QColor&, double) {
         Polyline(p, u, {{3.5, 6}, {12.5, 6}});
         Polyline(p, u, {{3.5, 10}, {12.5, 10}});
     }},
    {"approx",
     [](QPainter& p, double u, const QColor&, double) {
         for (double y : {6.0, 10.5}) {
             QPainterPath wave(QPointF(3, y) * u);
             // Two curves meet at x = 8. The control points on either side of it, (7.5, y + 2) and
             // (8.5, y - 2), lie on one line through that point, so the wave has no kink there.
             wave.cubicTo(QPointF(5.5, y - 2.5) * u, QPointF(7.5, y + 2) * u, QPointF(8, y) * u);
             wave.cubicTo(QPointF(8.5, y - 2) * u, QPointF(10.5, y + 2.5) * u, QPointF(13, y) * u);
             p.setBrush(Qt::NoBrush);
             p.drawPath(wave);
         }
     }},
    {"dot",
     [](QPainter& p, double u, const QColor& c, double) {
         p.setBrush(c);
         p.drawEllipse(QPointF(8, 8) * u, 4 * u, 4 * u);
     }},
    {"arc",
     [](QPainter& p, double u, const QColor&, double) {
         QPainterPath arc(QPointF(2.5, 6) * u);
         // The control point at 15 pulls the curve half way down from 6, so its lowest point is at
         // 10.5.
         arc.quadTo(QPointF(8, 15) * u, QPointF(13.5, 6) * u);
         p.setBrush(Qt::NoBrush);
         p.drawPath(arc);
     }},
    {"corners",
     [](QPainter& p, double u, const QColor&, double) {
         Polyline(p, u, {{1.5, 5}, {1.5, 1.5}, {5, 1.5}});
         Polyline(p, u, {{11, 1.5}, {14.5, 1.5}, {14.5, 5}});
         Polyline(p, u, {{14.5, 11}, {14.5, 14.5}, {11, 14.5}});
         Polyline(p, u, {{5, 14.5}, {1.5, 14.5}, {1.5, 11}});
     }},
    {"eyes",
     [](QPainter& p, double u, const QColor& c, double stroke) {
         for (double x : {5.5, 10.5}) {
             p.setBrush(Qt::white);
             // The pen has to be set again for each eye, because the pupil before it was drawn
             // without one.
             p.setPen(QPen(c, std::max(1.0, stroke * 0.6)));
             p.drawEllipse(QPointF(x, 8) * u, 2.3 * u, 2.8 * u);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // Both pupils are shifted the same way, right and down, so that the eyes look in one
             // direction.
             p.drawEllipse(QPointF(x + 0.5, 8.6) * u, 1.1 * u, 1.3 * u);
         }
     }},
    {"tag",
     [](QPainter& p, double u, const QColor& c, double) {
         QPolygonF tag({QPointF(1.5, 4), QPointF(11, 4), QPointF(15, 8), QPointF(11, 12), QPointF(1.5, 12)});
         for (QPointF& point : tag)
             point *= u;
         QColor fill = c;
         // The body gets a faint tint of the colour, while the pen draws the outline in full.
         fill.setAlphaF(0.18);
         p.setBrush(fill);
         p.drawPolygon(tag);
         p.setBrush(c);
         p.drawEllipse(QPointF(11.3, 8) * u, 0.9 * u, 0.9 * u);
     }},
    {"eraser",
     [](QPainter& p, double u, const QColor& c, double) {
         // The origin goes to the middle of the picture so that the turn is made about it; the
         // saved state keeps the turn away from whatever is drawn next.
         p.save();
         p.translate(8 * u, 8 * u);
         p.rotate(-40);
         const QRectF body(-6 * u, -3 * u, 12 * u, 6 * u);
         p.setBrush(Qt::white);
         p.drawRoundedRect(body, u, u);
         p.setBrush(c);
         // Laid over the left end of the white body, 5.5 of its 12 units.
         p.drawRoundedRect(QRectF(-6 * u, -3 * u, 5.5 * u, 6 * u), u, u);
         p.restore();
     }},
    {"caret",
     [](QPainter& p, double u, const QColor&, double) {
         Polyline(p, u, {{8, 2.5}, {8, 13.5}});
         Polyline(p, u, {{5.5, 2.5}, {10.5, 2.5}});
         Polyline(p, u, {{5.5, 13.5}, {10.5, 13.5}});
     }},
    {"bolt",
     [](QPainter& p, double u, const QColor& c, double) {
         Filled(p, u, c, {{9.5, 1}, {3.5, 9}, {7.5, 9}, {6, 15}, {12.5, 6.5}, {8.5, 6.5}});
     }},
    {"burst",
     [](QPainter& p, double u, const QColor&, double) {
         Polyline(p, u, {{2, 7.5}, {5, 7.5}});
         Polyline(p, u, {{3, 3}, {5.5, 5.5}});
         Polyline(p, u, {{7.5, 2}, {7.5, 5}});
     }},
    {"motion",
     [](QPainter& p, double u, const QColor&, double) {
         Polyline(p, u, {{1.5, 5}, {5.5, 5}});
         Polyline(p, u, {{0.5, 8.5}, {4.5, 8.5}});
         Polyline(p, u, {{1.5, 12}, {5.5, 12}});
     }},
    {"waves",
     [](QPainter& p, double u, const QColor&, double) {
         p.setBrush(Qt::NoBrush);
         // Three arcs about the point (3, 8). Qt counts angles in sixteenths of a degree from the
         // right-hand side, so -50 with a span of 100 opens evenly to the right.
         for (double r : {3.0, 6.0, 9.0})
             p.drawArc(QRectF(QPointF(3 - r, 8 - r) * u, QSizeF(2 * r, 2 * r) * u), -50 * 16, 100 * 16);
     }},
};

// The pointer leads into the table itself, which is why the loop has to bind by reference: the
// address of a copy would be useless after the return.
const SymbolPainter* FindSymbol(const QString& name) {
    for (const auto& [symbol, paint] : kSymbols)
        if (name == QLatin1String(symbol)) return &paint;
    return nullptr;
}

void PaintSymbol(QPainter& painter, const QJsonObject& d, int size) {
    const SymbolPainter* paint = FindSymbol(d.value("symbol").toString());
    // An unknown symbol leaves the picture transparent; the warning about it comes from
    // ImageProblems.
    if (!paint) return;
    const double u = Unit(size);
    const bool onDisc = d.contains("disc");
    if (onDisc) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ColourOf(d, "disc", ParseColour("green")));
        painter.drawEllipse(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
    }
    // On a disc the symbol is white and its stroke half as thick again, so that it stands out;
    // without one it is drawn in ink with the plain stroke.
    const QColor colour = ColourOf(d, "colour", onDisc ? Qt::white : ParseColour("ink"));
    const double stroke = d.value("weight").toDouble(onDisc ? 1.5 : 1.0) * Stroke(size);
    painter.setPen(StrokePen(colour, stroke));
    painter.setBrush(Qt::NoBrush);
    (*paint)(painter, u, colour, stroke);
}

// A picture of a numbering style for the gallery: three numbered lines on a card.
void PaintNumbering(QPainter& painter, const QJsonObject& d, int size) {
    const QRectF card(1.5, 1.5, size - 3.0, size - 3.0);
    painter.setPen(QPen(ParseColour("silver"), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, size / 14.0, size / 14.0);
    QStringList labels;
    for (const QJsonValue& label : d.value("labels").toArray())
        labels << label.toString();
    QFont font = PictureFont(d, size * 0.19);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // The widest label sets one column for all, so that the bars start at the same place.
    double labelWidth = 0;
    for (const QString& label : labels)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label));
    const double left = size * 0.12;
    // Without labels the bars move to the left margin instead of leaving the column empty.
    const double lineLeft = labels.isEmpty() ? left : left + labelWidth + size * 0.07;
    const double thickness = size * 0.055;
    for (int i = 0; i < 3; ++i) {
        // The three lines sit at 0.25, 0.5 and 0.75 of the height.
        const double centre = size * (0.25 + 0.25 * i);
        if (i < labels.size()) {
            painter.setPen(ColourOf(d, "colour", ParseColour("blue")));
            // Aligned to the right, so that "9." and "10." end at the same place, and lowered by
            // half a capital to sit level with the bar.
            painter.drawText(
                QPointF(left + labelWidth - metrics.horizontalAdvance(labels[i]), centre + metrics.capHeight() / 2),
                labels[i]);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(ParseColour("grey"));
        const double right = size * (i == 2 ? 0.68 : 0.88);
        painter.drawRoundedRect(QRectF(lineLeft, centre - thickness / 2, right - lineLeft, thickness), thickness / 2,
                                thickness / 2);
    }
}

// The blank picture of a list: it stands for a command the user has hidden, and keeps the button's size.
void PaintBlank(QPainter&, const QJsonObject&, int) {}

using KindPainter = void (*)(QPainter&, const QJsonObject&, int);
// The values "draw" may take. Each painter gets a transparent square with antialiasing on, the
// description with its shape already filled in, and the side of the square in pixels.
const std::pair<const char*, KindPainter> kKinds[] = {
    {"blank", PaintBlank},     {"badge", PaintBadge},   {"swatch", PaintSwatch},       {"cursor", PaintCursor},
    {"text", PaintText},       {"lines", PaintLines},   {"words", PaintWords},         {"flag", PaintFlag},
    {"pointer", PaintPointer}, {"symbol", PaintSymbol}, {"numbering", PaintNumbering},
};

// Null for an unknown kind; RenderBody then gives up and Render puts the neutral badge in its
// place.
const KindPainter* FindKind(const QString& name) {
    for (const auto& [kind, paint] : kKinds)
        if (name == QLatin1String(kind)) return &paint;
    return nullptr;
}

// ---- descriptions ----

// The description with its shape ("use") filled in: the shape's fields, then the description's own.
QJsonObject Resolve(const QJsonObject& description, int depth = 0) {
    // A shape may use another shape, and the depth limit ends a circle of them. Fields are
    // replaced whole: a shape with "draw" "symbol" and "symbol" "plus", used with "symbol"
    // "minus", draws a minus. An unknown shape adds nothing, so the description's own fields
    // remain.
    if (!description.contains("use") || depth > kMaxDepth) return description;
    // Needed because a description can be drawn directly through RenderImage, before any lookup by
    // id has loaded the shapes.
    LoadTables();
    QJsonObject merged = Resolve(State().shapes.value(description.value("use").toString()).toObject(), depth + 1);
    for (auto it = description.begin(); it != description.end(); ++it)
        if (it.key() != QLatin1String("use")) merged.insert(it.key(), it.value());
    return merged;
}

// IsPlaceholderIcon compares pictures with this one pixel by pixel, so it must come out the same
// each time for a given size.
QPixmap Neutral(int size) {
    QPixmap pixmap = Transparent(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintBadge(painter, QJsonObject{{"colour", "#b0bec5"}}, size);
    return pixmap;
}

QPixmap Tinted(QPixmap pixmap, const QColor& tint) {
    if (!tint.isValid()) return pixmap;
    QPainter painter(&pixmap);
    // Keeps the transparency of the picture and replaces its colours, so an icon of several
    // colours becomes a silhouette in the tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), tint);
    return pixmap;
}

// Declared ahead because layers and corner pictures are full descriptions, drawn by the same
// function one level deeper.
QPixmap Render(const QJsonObject& given, int size, int depth);

// The picture of the description itself, without its corner picture; null when it cannot be drawn.
QPixmap RenderBody(const QJsonObject& d, int size, int depth) {
    // The first field present decides, in the order layers, draw, theme, file. An unknown drawing
    // gives up at once, while a theme icon that cannot be had goes on to "file", so a description
    // can name both and have the file as a substitute. CollectProblems tests in the same order.
    if (d.contains("layers")) {
        QPixmap pixmap = Transparent(size);
        QPainter painter(&pixmap);
        const double u = Unit(size);
        for (const QJsonValue& value : d.value("layers").toArray()) {
            const QJsonObject layer = value.toObject();
            const QJsonArray rect = layer.value("rect").toArray();
            // A layer without a rect of four entries covers the whole grid.
            const double x = rect.size() == 4 ? rect[0].toDouble() : 0, y = rect.size() == 4 ? rect[1].toDouble() : 0;
            const double w = rect.size() == 4 ? rect[2].toDouble() : kGrid,
                         h = rect.size() == 4 ? rect[3].toDouble() : kGrid;
            // Pictures are square, so a layer takes the shorter side of its rect and is centred
            // along the longer one. The rect [0, 4, 16, 8] at 32 pixels gives a side of 16 at (8,
            // 8). Rounding the place to whole pixels keeps the layer sharp.
            const int side = std::max(1, int(std::lround(std::min(w, h) * u)));
            painter.drawPixmap(
                QPointF(std::round((x + (w - std::min(w, h)) / 2) * u), std::round((y + (h - std::min(w, h)) / 2) * u)),
                Render(layer, side, depth + 1));
        }
        return pixmap;
    }
    if (d.contains("draw")) {
        const KindPainter* paint = FindKind(d.value("draw").toString());
        if (!paint) return {};
        QPixmap pixmap = Transparent(size);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        (*paint)(painter, d, size);
        return pixmap;
    }
    if (d.contains("theme")) {
        const QString path = ThemeIconPath(d.value("theme").toString());
        if (!path.isEmpty()) {
            // QIcon does not enlarge bitmaps: a file of 24 pixels asked for at 48 comes back at
            // 24, hence the scaling below.
            const QPixmap pixmap = QIcon(path).pixmap(size, size);
            if (!pixmap.isNull())
                return Tinted(pixmap.width() == size
                                  ? pixmap
                                  : pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                              ColourOf(d, "tint", QColor()));
        }
    }
    if (d.contains("file")) {
        const QStringList paths = FindResources(d.value("file").toString());
        if (!paths.isEmpty()) {
            const QPixmap pixmap(paths.first());
            // The proportions are kept, so a file that is not square gives a pixmap shorter on one
            // side than the size asked for.
            if (!pixmap.isNull()) return pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
    }
    return {};
}

QPixmap Render(const QJsonObject& given, int size, int depth) {
    // The depth counts layers and corner pictures inside one another and stops descriptions that
    // contain themselves through a shape. The neutral badge gets a size of at least 1, as there is
    // nothing to paint on at 0.
    if (depth > kMaxDepth || size <= 0) return Neutral(std::max(1, size));
    QJsonObject d = Resolve(given);
    // At 16 pixels or less "small" takes the place of the whole description; apart from the three
    // fields below nothing is inherited. The test is on the size being drawn, so a 16-pixel layer
    // of a large picture uses its small form too.
    if (size <= 16 && d.value("small").isObject()) {
        // The simpler form keeps the corner picture (a mode's check mark) unless it gives its own.
        QJsonObject small = Resolve(d.value("small").toObject());
        for (const char* field : {"overlay", "overlaySize", "halo"})
            if (!small.contains(QLatin1String(field)) && d.contains(QLatin1String(field)))
                small.insert(QLatin1String(field), d.value(QLatin1String(field)));
        d = small;
    }
    QPixmap pixmap = RenderBody(d, size, depth);
    // Has to come before the corner picture, which needs a pixmap to be painted on.
    if (pixmap.isNull()) pixmap = Neutral(size);
    if (d.value("overlay").isObject()) {
        // The corner picture sits on a light disc, so that it reads apart from the picture below it.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The size is given in grid units, 9 by default: at 32 pixels the side is 18 and the
        // corner picture starts at (14, 14).
        const int side = int(std::lround(size * d.value("overlaySize").toDouble(kOverlay * kGrid) / kGrid));
        const QPointF corner(size - side, size - side);
        if (d.value("halo").toBool(true)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 235));
            // The disc reaches half a unit past the corner picture; at the right and bottom the
            // edge of the pixmap cuts it.
            painter.drawEllipse(corner + QPointF(side / 2.0, side / 2.0), side / 2.0 + Unit(size) * 0.5,
                                side / 2.0 + Unit(size) * 0.5);
        }
        painter.drawPixmap(corner, Render(d.value("overlay").toObject(), side, depth + 1));
    }
    return pixmap;
}

// Follows the paths Render takes, through shapes, small forms, corner pictures and layers, and
// collects texts instead of drawing. Its order of tests mirrors RenderBody, so a change to one
// belongs in the other. A fault in a shape can be found twice, in the shape and again in the
// description filled in from it; ImageProblems removes the repeats.
void CollectProblems(const QJsonObject& given, int depth, QStringList& problems) {
    // Two shapes that use each other would otherwise be followed for ever.
    if (depth > kMaxDepth) {
        problems << QStringLiteral("shapes that use each other without end");
        return;
    }
    LoadTables();
    // Stops at an unknown shape, because what it should have supplied would only cause further
    // messages.
    if (given.contains("use") && !State().shapes.contains(given.value("use").toString())) {
        problems << QStringLiteral("unknown shape \"%1\"").arg(given.value("use").toString());
        return;
    }
    if (given.contains("use"))
        CollectProblems(State().shapes.value(given.value("use").toString()).toObject(), depth + 1, problems);
    // From here on the filled-in description is checked, so that what counts is what would be
    // drawn.
    const QJsonObject d = Resolve(given);
    for (const char* field : kColourFields) {
        const QJsonValue value = d.value(QLatin1String(field));
        // A missing field is not a string and passes as fine.
        if (value.isString() && !ParseColour(value.toString()).isValid())
            problems << QStringLiteral("unknown colour \"%1\"").arg(value.toString());
    }
    for (const char* field : kColourListFields)
        for (const QJsonValue& value : d.value(QLatin1String(field)).toArray())
            if (!ParseColour(value.toString()).isValid())
                problems << QStringLiteral("unknown colour \"%1\"").arg(value.toString());
    // Runs carry colours of their own, which the field lists above do not reach.
    for (const QJsonValue& run : d.value("runs").toArray())
        for (const char* field : {"colour", "back"}) {
            const QJsonValue value = run.toObject().value(QLatin1String(field));
            if (value.isString() && !ParseColour(value.toString()).isValid())
                problems << QStringLiteral("unknown colour \"%1\"").arg(value.toString());
        }
    if (d.contains("small")) CollectProblems(d.value("small").toObject(), depth + 1, problems);
    if (d.contains("overlay")) CollectProblems(d.value("overlay").toObject(), depth + 1, problems);
    if (d.contains("layers")) {
        for (const QJsonValue& layer : d.value("layers").toArray()) {
            // Drawing accepts such a layer and spreads it over the whole grid, but it is reported
            // here all the same.
            if (layer.toObject().value("rect").toArray().size() != 4)
                problems << QStringLiteral("a layer without its rect [x, y, w, h]");
            CollectProblems(layer.toObject(), depth + 1, problems);
        }
        return;
    }
    if (d.contains("draw")) {
        const QString kind = d.value("draw").toString();
        if (!FindKind(kind))
            problems << QStringLiteral("unknown drawing \"%1\"").arg(kind);
        else if (kind == QLatin1String("symbol") && !FindSymbol(d.value("symbol").toString()))
            problems << QStringLiteral("unknown symbol \"%1\"").arg(d.value("symbol").toString());
        else if (kind == QLatin1String("cursor") && CursorPicture(d.value("cursor").toInt()).isNull())
            problems << QStringLiteral("no cursor %1").arg(d.value("cursor").toInt());
        return;
    }
    if (d.contains("theme")) {
        // Depends on the themes of the machine. It is reported even when a "file" would stand in
        // for the icon in drawing.
        if (ThemeIconPath(d.value("theme").toString()).isEmpty())
            problems << QStringLiteral("theme icon \"%1\" not installed").arg(d.value("theme").toString());
        return;
    }
    if (d.contains("file")) {
        if (FindResources(d.value("file").toString()).isEmpty())
            problems << QStringLiteral("no file \"%1\"").arg(d.value("file").toString());
        return;
    }
    problems << QStringLiteral("describes no image");
}

// The sizes an icon of a description is drawn at: four, and its own.
std::vector<int> IconSizes(int ownSize) {
    std::vector<int> sizes{16, 24, 32, 48};
    // An own size already among the four is not added again, and 0 means none: 20 gives 16, 24,
    // 32, 48 and 20. The direct and the deferred icon both take their sizes from here and must go
    // on doing so to look alike.
    if (ownSize > 0 && std::find(sizes.begin(), sizes.end(), ownSize) == sizes.end()) sizes.push_back(ownSize);
    return sizes;
}

// The icon of a description drawn at all its sizes at once.
QIcon RenderedIcon(const QJsonObject& description, int ownSize) {
    QIcon icon;
    for (int size : IconSizes(ownSize))
        icon.addPixmap(RenderImage(description, size));
    return icon;
}

// An icon drawn the first time it is asked for anything: the start builds hundreds of icons (every ribbon tab,
// every dialog made in advance) of which a few are shown. Each call goes to the icon drawn at once, which the
// icon itself would have held, so what is drawn stays the same.
class DeferredIconEngine : public QIconEngine {
public:
    // Only stores what is needed to draw later; nothing is drawn here.
    DeferredIconEngine(QJsonObject description, int ownSize)
        : m_description(std::move(description)), m_ownSize(ownSize) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // The rect can be of any size, so the choice among all the sizes is left to the whole
        // icon.
        Drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // A square picture of one of the icon's own sizes is the one drawn at that size, whatever the others (the
        // closest in size wins): only it is drawn, most icons being only ever shown at one size.
        if (size.width() == size.height() && !m_drawn) {
            const std::vector<int> sizes = IconSizes(m_ownSize);
            if (std::find(sizes.begin(), sizes.end(), size.width()) != sizes.end()) {
                auto drawn = m_drawnSizes.find(size.width());
                if (drawn == m_drawnSizes.end()) {
                    QIcon one;
                    // Held as an icon rather than a pixmap, so that QIcon makes the disabled and
                    // selected forms from it as it would for the whole icon. The entry is kept, so
                    // a second request does not draw again.
                    one.addPixmap(RenderImage(m_description, size.width()));
                    drawn = m_drawnSizes.emplace(size.width(), one).first;
                }
                // A picture from a file that is not square can be 32 by 20 where 32 by 32 was
                // asked for. Then the whole icon is drawn after all and QIcon chooses among its
                // sizes.
                if (drawn->second.availableSizes().value(0) == size) return drawn->second.pixmap(size, mode, state);
            }
        }
        return Drawn().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The answer depends on the real sizes of the pictures, so asking for it draws the whole
        // icon.
        return Drawn().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override {
        return Drawn().availableSizes(mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        // The addition goes into the whole icon, which is drawn first if need be. Once that
        // exists, pixmap no longer takes its short way by single size, so the added picture is
        // considered.
        Drawn().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        Drawn().addFile(fileName, size, mode, state);
    }
    QString key() const override { return QStringLiteral("TellaroDeferredIcon"); }
    // The copy takes along the description and the pictures drawn so far, then goes its own way:
    // what one of them draws or adds later does not reach the other.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    // Qt asks these questions by number, with an untyped pointer whose real type depends on the
    // number: a struct with mode, state and room for the sizes, or a bool. Other numbers go to the
    // base class.
    void virtual_hook(int id, void* data) override {
        switch (id) {
        case QIconEngine::AvailableSizesHook: {
            auto* arg = static_cast<QIconEngine::AvailableSizesArgument*>(data);
            arg->sizes = Drawn().availableSizes(arg->mode, arg->state);
            return;
        }
        case QIconEngine::IsNullHook:
            // Never null: every size is drawn, a picture that cannot be drawn as the neutral square.
            *static_cast<bool*>(data) = false;
            return;
        default:
            QIconEngine::virtual_hook(id, data);
        }
    }

private:
    QIcon& Drawn() const {
        // Draws the whole icon at the first need. It is const because Qt's const queries can be
        // the first to need it.
        if (!m_drawn) {
            // The sizes drawn already are not drawn again.
            QIcon icon;
            // Adds the pictures in the same order as RenderedIcon, so that the result is the icon
            // that would have been drawn at once.
            for (int size : IconSizes(m_ownSize)) {
                const auto drawn = m_drawnSizes.find(size);
                icon.addPixmap(drawn != m_drawnSizes.end()
                                   ? drawn->second.pixmap(drawn->second.availableSizes().value(0))
                                   : RenderImage(m_description, size));
            }
            m_drawn = icon;
            // The pictures now live in the whole icon, and pixmap no longer looks here once that
            // is set.
            m_drawnSizes.clear();
        }
        return *m_drawn;
    }
    // Kept as it was given: a "use" in it is looked up when drawing, in the shapes loaded at that
    // moment.
    QJsonObject m_description;
    int m_ownSize = 0;
    // Both members are filled from const methods, hence mutable; they store results and do not
    // change what the icon shows.
    mutable std::optional<QIcon> m_drawn;
    mutable std::map<int, QIcon> m_drawnSizes; // one size each, until the whole icon is drawn
};

QIcon IconFromDescription(const QJsonObject& description, int ownSize = 0) {
    // The icon hands the sizes it is asked for to the drawn one as they are, which is right at one device pixel
    // per pixel; a scaled screen gets the icon drawn at once.
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) return RenderedIcon(description, ownSize);
    // QIcon takes over the engine and deletes it.
    return QIcon(new DeferredIconEngine(description, ownSize));
}

} // namespace

QIcon ImageList::At(int index) const {
    // An index outside the list, negative ones included, gives a null icon, the same answer as for
    // an index the list left out.
    if (index < 0 || index >= int(images.size())) return {};
    return images[size_t(index)];
}

QString ThemeIconPath(const QString& name) {
    Tables& t = State();
    auto found = t.themePaths.find(name);
    // A name that was not found is kept with an empty path, so the theme folders are searched once
    // for it and not at every drawing.
    if (found == t.themePaths.end()) found = t.themePaths.insert(name, FindThemeIcon(name));
    return *found;
}

// Starts the depth count at 0. A description that says nothing usable, an empty one included,
// still gives a picture: the neutral badge.
QPixmap RenderImage(const QJsonObject& description, int size) {
    return Render(description, size, 0);
}

// An empty result means that nothing was found amiss.
QStringList ImageProblems(const QJsonObject& description) {
    QStringList problems;
    CollectProblems(description, 0, problems);
    problems.removeDuplicates();
    return problems;
}

bool IsPlaceholderIcon(const QIcon& icon) {
    if (icon.isNull()) return true;
    // Asking for the sizes makes a deferred icon draw itself completely, so this check has its
    // cost on many icons.
    const QList<QSize> sizes = icon.availableSizes();
    const int size = sizes.isEmpty() ? 16 : sizes.first().width();
    const QImage shown = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Both sides are brought to one format first, since images of different formats do not compare
    // as equal. A description that draws exactly this plain badge counts as a placeholder too.
    return shown == Neutral(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QIcon IconById(int id) {
    LoadTables();
    Tables& t = State();
    if (auto it = t.iconCache.find(id); it != t.iconCache.end()) return it->second;
    const QString key = QString::number(id);
    QJsonObject description = t.icons.value(key).toObject();
    // Icons and pictures share their descriptions: an id missing from one table is looked for in
    // the other. PictureById does the same the other way round. An id in neither gets the neutral
    // icon, which is cached like the rest.
    if (description.isEmpty()) description = t.pictures.value(key).toObject();
    const QIcon icon = IconFromDescription(description);
    t.iconCache.emplace(id, icon);
    return icon;
}

QPixmap PictureById(int id) {
    LoadTables();
    Tables& t = State();
    if (auto it = t.pictureCache.find(id); it != t.pictureCache.end()) return it->second;
    const QString key = QString::number(id);
    QJsonObject description = t.pictures.value(key).toObject();
    if (description.isEmpty()) description = t.icons.value(key).toObject();
    // The picture is drawn at its own size, or at 32 pixels when it names none; icons come in
    // several sizes instead.
    const int size = description.value("size").toInt(kDefaultPictureSize);
    const QPixmap pixmap = RenderImage(description, size);
    t.pictureCache.emplace(id, pixmap);
    return pixmap;
}

// The reference belongs to the cache. It stays valid while further lists are loaded and ends with
// ResetImageCache.
const ImageList& ImageListById(int id) {
    LoadTables();
    Tables& t = State();
    if (auto it = t.listCache.find(id); it != t.listCache.end()) return it->second;
    const QJsonObject json = t.imageLists.value(QString::number(id)).toObject();
    ImageList list;
    list.size = json.value("size").toInt(16);
    const QJsonValue images = json.value("images");
    // In an array the position is the index, so no index can be left out; an entry that is not an
    // object gives the neutral picture, not a null icon.
    if (images.isArray()) {
        for (const QJsonValue& image : images.toArray())
            list.images.push_back(IconFromDescription(image.toObject(), list.size));
    } else {
        // Keyed by index: the indexes left out stay null, as no picture.
        const QJsonObject byIndex = images.toObject();
        for (auto entry = byIndex.begin(); entry != byIndex.end(); ++entry) {
            bool ok = false;
            const int index = entry.key().toInt(&ok);
            // Keys that are not numbers are passed over. The upper bound keeps one large key from
            // growing the list to a huge number of empty icons.
            if (!ok || index < 0 || index > 4096) continue;
            // The keys come in text order, "10" before "2", so the list grows only when an index
            // lies past its end.
            if (index >= int(list.images.size())) list.images.resize(std::size_t(index) + 1);
            list.images[std::size_t(index)] = IconFromDescription(entry.value().toObject(), list.size);
        }
    }
    return t.listCache.emplace(id, std::move(list)).first->second;
}

// Makes the next lookup read the images.json files again. Icons and pixmaps handed out before are
// values of their own and stay usable, but references from ImageListById do not. Results of theme
// searches are kept, as they do not come from these tables.
void ResetImageCache() {
    Tables& t = State();
    t.loaded = false;
    t.icons = {};
    t.pictures = {};
    t.imageLists = {};
    t.shapes = {};
    t.iconCache.clear();
    t.pictureCache.clear();
    t.listCache.clear();
}

} // namespace platform::ui
