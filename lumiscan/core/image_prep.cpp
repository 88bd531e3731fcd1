// ImagePrep: Leptonica pipelines that turn a capture into a clean one-bit image for Tesseract.
#include "lumiscan/core/image_prep.h"

#include "lumiscan/core/streamed_binarize.h"
#include "platform/system/file_reader.h"

#include <leptonica/allheaders.h>

#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct PixDeleter {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

struct BoxDeleter {
    void operator()(Box* box) const { boxDestroy(&box); }
};
using BoxPtr = std::unique_ptr<Box, BoxDeleter>;

// The size of a picture once Leptonica has decoded it: colour takes 32 bits a pixel, sixteen-bit samples are cut
// to eight, grey and one-bit pictures keep their depth.
long long decodedBytes(long long width, long long height, int bitsPerSample, int samplesPerPixel) {
    const long long depth = samplesPerPixel >= 2 ? 32 : std::clamp(bitsPerSample, 1, 8);
    return (width * depth + 31) / 32 * 4 * height;
}

constexpr int kBorderWidth = 10;
constexpr int kOtsuTileSize = 2000;
constexpr int kUnsharpHalfWidth = 5;
constexpr float kUnsharpFraction = 2.5f;
constexpr int kNoiseMaxSize = 3;
constexpr l_int32 kOutputResolution = 300;
constexpr int kTextLineWindowHalf = 20;
constexpr int kTextLineWindowSize = 40;
constexpr int kMaxGrowPasses = 10;

bool foregroundAt(Pix* bits, int x, int y) {
    if (x < 0 || y < 0 || x >= int(pixGetWidth(bits)) || y >= int(pixGetHeight(bits))) return false;
    const l_uint32* line = pixGetData(bits) + std::ptrdiff_t(y) * pixGetWpl(bits);
    return GET_DATA_BIT(line, x) != 0;
}

bool clearRect(Pix* bits, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return true;
    BoxPtr box(boxCreate(x, y, width, height));
    return box && pixClearInRect(bits, box.get()) == 0;
}

// Shared by the row and column passes: counts foreground per line until minDots is reached.
template <typename IsForeground> bool lineHoldsText(int length, int minDots, IsForeground isForeground) {
    const int needed = std::max(minDots, 1);
    int count = 0;
    for (int i = 0; i < length; ++i) {
        if (isForeground(i) && ++count >= needed) return true;
    }
    return false;
}

struct Run {
    int start;
    int end;
};

// The furigana pass over lines 0..lineTotal-1 (rows or columns); clear(from, extent) erases a band of lines.
template <typename IsTextLine, typename ClearBand>
bool eraseFuriganaLines(int lineTotal, float scaleFactor, int& lineCount, IsTextLine isTextLine, ClearBand clear) {
    const int minRun = int(scaleFactor * 5.0f);
    std::vector<Run> runs;
    bool inRun = false;
    int start = 0;
    int length = 0;
    for (int i = 0; i < lineTotal; ++i) {
        const bool text = isTextLine(i);
        const bool last = i == lineTotal - 1;
        if (text) {
            if (inRun) {
                ++length;
                if (last && length >= minRun) runs.push_back({start, i});
            } else if (!last) {
                inRun = true;
                start = i;
                length = 1;
            }
        } else if (inRun) {
            if (length >= minRun) runs.push_back({start, i});
            inRun = false;
        }
    }
    if (runs.empty()) return true;

    std::vector<int> heights;
    heights.reserve(runs.size());
    for (const Run& run : runs)
        heights.push_back(std::abs(run.end - run.start) + 1);
    std::sort(heights.begin(), heights.end());
    const std::size_t upperHalf = heights.size() / 2;
    double sum = 0;
    for (std::size_t i = upperHalf; i < heights.size(); ++i)
        sum += heights[i];
    const double mainHeight = sum / double(heights.size() - upperHalf);
    const int threshold = int(mainHeight * 0.6);

    int clearFrom = 0;
    int small = 0;
    for (const Run& run : runs) {
        if (std::abs(run.end - run.start) + 1 < threshold) {
            ++small;
            continue;
        }
        if (!clear(clearFrom, run.start - clearFrom)) return false;
        clearFrom = run.end + 1;
    }
    lineCount = std::max(int(runs.size()) - small, 1);
    if (clearFrom != 0 && clearFrom < lineTotal - 1 && !clear(clearFrom, lineTotal - clearFrom)) return false;
    return true;
}

} // namespace

ImagePrep::ImagePrep() {
    // Leptonica's own messages would mix with the program's output; failures are reported by the callers.
    setMsgSeverity(L_SEVERITY_NONE);
}

void ImagePrep::setScaleFactor(float factor) {
    if (std::isnan(factor)) {
        m_scaleFactor = kMaxScaleFactor;
        return;
    }
    m_scaleFactor = std::min(std::max(factor, kMinScaleFactor), kMaxScaleFactor);
}

Pix* ImagePrep::convertImageToPix(const QString& path, LoadRefusal* why) {
    LoadRefusal refusal = LoadRefusal::None;
    Pix* pix = nullptr;
    const platform::FileRead file =
        platform::ReadWholeFile(QFile::encodeName(path).toStdString(), std::uintmax_t(kMaxImageFileBytes));
    if (file.error == platform::ReadError::Missing) {
        refusal = LoadRefusal::Missing;
    } else if (file.error == platform::ReadError::NotRegularFile) {
        refusal = LoadRefusal::NotRegularFile;
    } else if (file.error == platform::ReadError::TooBig) {
        refusal = LoadRefusal::TooBig;
    } else if (!file.ok() || file.bytes.empty()) {
        refusal = LoadRefusal::Undecodable;
    } else {
        const auto* data = reinterpret_cast<const l_uint8*>(file.bytes.data());
        l_int32 format = 0, width = 0, height = 0, bps = 0, spp = 0, colormap = 0;
        if (pixReadHeaderMem(data, file.bytes.size(), &format, &width, &height, &bps, &spp, &colormap) != 0 ||
            width <= 0 || height <= 0)
            refusal = LoadRefusal::Undecodable;
        else if (decodedBytes(width, height, bps, spp) > kMaxDecodedImageBytes)
            refusal = LoadRefusal::TooBig;
        else if (!(pix = pixReadMem(data, file.bytes.size())))
            refusal = LoadRefusal::Undecodable;
    }
    if (why) *why = refusal;
    return pix;
}

Pix* ImagePrep::makeGray(Pix* image) {
    if (image == nullptr) return nullptr;
    if (pixGetDepth(image) == 32) return pixConvertRGBToGray(image, 0.0f, 0.0f, 0.0f);
    // Grey, one-bit and palette scans are converted too, so every image file reaches the pipeline.
    Pix* grey = pixConvertTo8(image, 0);
    if (grey == image) {
        pixDestroy(&grey);
        grey = pixCopy(nullptr, image);
    }
    return grey;
}

int ImagePrep::roughLineCount(Pix* image) {
    constexpr int kMany = std::numeric_limits<int>::max();
    if (image == nullptr) return 0;
    const int depth = int(pixGetDepth(image));
    if ((depth != 32 && depth != 8) || pixGetColormap(image) != nullptr) return kMany;
    const int w = int(pixGetWidth(image));
    const int h = int(pixGetHeight(image));
    const int wpl = int(pixGetWpl(image));
    const l_uint32* data = pixGetData(image);
    // A few thousand pixels of each row are enough to tell a line of text from a blank row.
    const int step = std::max(1, w / 2000);
    const int perRow = (w + step - 1) / step;
    std::vector<int> dark(static_cast<std::size_t>(h), 0);
    long long darkTotal = 0;
    for (int y = 0; y < h; ++y) {
        const l_uint32* line = data + std::ptrdiff_t(y) * wpl;
        int count = 0;
        for (int x = 0; x < w; x += step) {
            int grey = 0;
            if (depth == 8) {
                grey = int(GET_DATA_BYTE(line, x));
            } else {
                const l_uint32 pixel = line[x];
                grey = (int((pixel >> 24) & 0xff) * 77 + int((pixel >> 16) & 0xff) * 150 +
                        int((pixel >> 8) & 0xff) * 29) >>
                       8;
            }
            count += grey < 128;
        }
        dark[std::size_t(y)] = count;
        darkTotal += count;
    }
    const bool darkGround = darkTotal * 2 > (long long)perRow * h;
    // A frame's edges, a scroll bar, the border of a list ink every row a little.
    const int minInk = perRow / 50 + 2;
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < h; ++y) {
        const int ink = darkGround ? perRow - dark[std::size_t(y)] : dark[std::size_t(y)];
        const bool inked = ink >= minInk;
        lines += inked && !inLine;
        inLine = inked;
    }
    return lines;
}

Pix* ImagePrep::binarize(Pix* grey) {
    if (grey == nullptr) return nullptr;
    Pix* bits = nullptr;
    if (pixOtsuAdaptiveThreshold(grey, kOtsuTileSize, kOtsuTileSize, 0, 0, 0.0f, nullptr, &bits) != 0) {
        pixDestroy(&bits);
        return nullptr;
    }
    return bits;
}

Pix* ImagePrep::scale(Pix* grey, float factor) {
    return grey ? pixScaleGrayLI(grey, factor, factor) : nullptr;
}

Pix* ImagePrep::unsharpMask(Pix* grey) {
    return grey ? pixUnsharpMaskingGray(grey, kUnsharpHalfWidth, kUnsharpFraction) : nullptr;
}

Pix* ImagePrep::scaleUnsharpBinarize(Pix* grey, float factor) {
    PixPtr scaled(scale(grey, factor));
    if (!scaled) return nullptr;
    PixPtr sharp(unsharpMask(scaled.get()));
    scaled.reset();
    if (!sharp) return nullptr;
    return binarize(sharp.get());
}

Pix* ImagePrep::deskew(Pix* bits) {
    return bits ? pixFindSkewAndDeskew(bits, 0, nullptr, nullptr) : nullptr;
}

Pix* ImagePrep::removeNoise(Pix* bits) {
    return bits ? pixSelectBySize(bits, kNoiseMaxSize, kNoiseMaxSize, 8, L_SELECT_IF_EITHER, L_SELECT_IF_GT, nullptr)
                : nullptr;
}

Pix* ImagePrep::addBorder(Pix* bits) {
    // A background (white) frame: a foreground frame would be read as text around every extract.
    return bits
               ? pixAddBlackOrWhiteBorder(bits, kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth, L_GET_WHITE_VAL)
               : nullptr;
}

Pix* ImagePrep::eraseFurigana(Pix* bits, float factor) {
    if (bits == nullptr) return nullptr;
    if (!m_removeFurigana) return pixClone(bits);
    const bool ok = m_vertical ? eraseFuriganaVertical(bits, factor, m_lineCount)
                               : eraseFuriganaHorizontal(bits, factor, m_lineCount);
    return ok ? removeNoise(bits) : nullptr;
}

namespace {

// A component counts as a solid ground (a button, a title bar, a highlighted menu item) when it is this many times
// as wide and as high as the median character, covers at least this share of its bounding box and encloses
// something (its text).
constexpr int kBlockMinWidthInCharacters = 4;
constexpr double kBlockMinHeightInCharacters = 1.8;
constexpr double kBlockMinFill = 0.5;
constexpr int kBlockMinPixels = 12; // when too few characters give no median height
constexpr std::size_t kMaxBlocks = 200;
constexpr double kBlockMinMatch = 0.7;
// A capture is read within the box of its foreground when that box covers less than this share of it.
constexpr double kCropBelowCover = 0.6;

// A solid ground: its bounding box and its filled shape (the component with the holes it encloses).
struct Ground {
    PixRect rect;
    PixPtr shape;
    bool lightText = true; // light text on it (turned over), else dark text on a ground darker than the page
};

// Calls visit(box, part, pixels) for each 8-connected component of the one-bit image at least minWidth wide and
// minHeight high, with its own pixels and their count, until visit returns false.
template <typename Visit> void forEachComponent(Pix* bits, int minWidth, int minHeight, Visit visit) {
    PIXA* parts = nullptr;
    BOXA* boxes = pixConnComp(bits, &parts, 8);
    if (boxes == nullptr) return;
    const int count = boxaGetCount(boxes);
    for (int i = 0; i < count; ++i) {
        PixRect box;
        boxaGetBoxGeometry(boxes, i, &box.x, &box.y, &box.width, &box.height);
        if (box.width < minWidth || box.height < minHeight) continue;
        PixPtr part(pixaGetPix(parts, i, L_CLONE));
        l_int32 pixels = 0;
        if (!part || pixCountPixels(part.get(), &pixels, nullptr) != 0) continue;
        if (!visit(box, part.get(), pixels)) break;
    }
    boxaDestroy(&boxes);
    pixaDestroy(&parts);
}

// The solid grounds of a one-bit image.
std::vector<Ground> findSolidBlocks(Pix* bits, double characterHeight) {
    std::vector<Ground> blocks;
    const int minHeight = std::max(kBlockMinPixels, int(characterHeight * kBlockMinHeightInCharacters));
    const int minWidth = std::max(2 * kBlockMinPixels, int(characterHeight * kBlockMinWidthInCharacters));
    forEachComponent(bits, minWidth, minHeight, [&](const PixRect& box, Pix* part, l_int32 pixels) {
        if (double(pixels) < kBlockMinFill * double(box.width) * double(box.height)) return true;
        PixPtr holes(pixHolesByFilling(part, 4));
        l_int32 holePixels = 0;
        if (!holes || pixCountPixels(holes.get(), &holePixels, nullptr) != 0 || holePixels == 0) return true;
        pixOr(holes.get(), holes.get(), part);
        blocks.push_back({box, std::move(holes), true});
        return blocks.size() < kMaxBlocks;
    });
    return blocks;
}

// Whether the ground carries light text: within its filled shape the lighter of the two grey classes (Otsu's
// split) is the smaller one. A ground that is only a darker part of the page (a gradient, a shaded box) holds
// darker text instead.
bool carriesLightText(const GreyRows& rows, bool invert, const Ground& ground) {
    std::vector<std::uint8_t> line(static_cast<std::size_t>(rows.width()));
    NUMA* histogram = numaMakeConstant(0.0f, 256);
    if (histogram == nullptr) return true;
    for (int y = 0; y < ground.rect.height; ++y) {
        rows.read(ground.rect.y + y, invert, line.data());
        const l_uint32* mask = pixGetData(ground.shape.get()) + std::ptrdiff_t(y) * pixGetWpl(ground.shape.get());
        for (int x = 0; x < ground.rect.width; ++x)
            if (GET_DATA_BIT(mask, x)) numaShiftValue(histogram, line[std::size_t(ground.rect.x + x)], 1.0f);
    }
    l_int32 split = 0;
    l_float32 darker = 0, lighter = 0;
    const bool ok = numaSplitDistribution(histogram, 0.0f, &split, nullptr, nullptr, &darker, &lighter, nullptr) == 0;
    numaDestroy(&histogram);
    return !ok || lighter < darker;
}

// Binarises the ground's box again with an Otsu threshold of its own, at the given scale, and puts the result in
// place in bits (whose origin is the read region's).
PixPtr binarizeGround(const GreyRows& rows, const StreamedBinarizeOptions& base, const Ground& ground) {
    StreamedBinarizeOptions options = base;
    options.region = {ground.rect.x, ground.rect.y, ground.rect.width, ground.rect.height};
    return PixPtr(binarizeStreamed(rows, options));
}

void placeGround(Pix* bits, Pix* local, const StreamedBinarizeOptions& base, const Ground& ground,
                 const StreamedRegion& readRegion) {
    const int dx = int(std::lround(double(ground.rect.x - readRegion.x) * base.factor));
    const int dy = int(std::lround(double(ground.rect.y - readRegion.y) * base.factor));
    pixRasterop(bits, dx, dy, int(pixGetWidth(local)), int(pixGetHeight(local)), PIX_SRC, local, 0, 0);
}

void rebinarizeGround(Pix* bits, const GreyRows& rows, const StreamedBinarizeOptions& base, const Ground& ground,
                      const StreamedRegion& readRegion) {
    if (PixPtr local = binarizeGround(rows, base, ground)) placeGround(bits, local.get(), base, ground, readRegion);
}

// Inside the largest component found in the area, turns its filled shape over: the ground becomes background and
// the light text it encloses becomes foreground, while its outline leaves no frame behind. A component much
// smaller than the expected ground (the ground did not come out at this scale) is left alone.
void invertBlock(Pix* bits, PixRect area, const PixRect& expected) {
    const int w = int(pixGetWidth(bits));
    const int h = int(pixGetHeight(bits));
    area.x = std::max(area.x, 0);
    area.y = std::max(area.y, 0);
    area.width = std::min(area.width, w - area.x);
    area.height = std::min(area.height, h - area.y);
    if (area.width <= 0 || area.height <= 0) return;
    BoxPtr box(boxCreate(area.x, area.y, area.width, area.height));
    PixPtr cut(box ? pixClipRectangle(bits, box.get(), nullptr) : nullptr);
    if (!cut) return;
    PIXA* parts = nullptr;
    BOXA* boxes = pixConnComp(cut.get(), &parts, 8);
    if (boxes == nullptr) return;
    int best = -1;
    l_int32 bestPixels = 0;
    for (int i = 0; i < boxaGetCount(boxes); ++i) {
        PixPtr part(pixaGetPix(parts, i, L_CLONE));
        l_int32 pixels = 0;
        if (part && pixCountPixels(part.get(), &pixels, nullptr) == 0 && pixels > bestPixels) {
            bestPixels = pixels;
            best = i;
        }
    }
    l_int32 bx = 0, by = 0, bw = 0, bh = 0;
    if (best >= 0) boxaGetBoxGeometry(boxes, best, &bx, &by, &bw, &bh);
    if (best >= 0 && bw >= kBlockMinMatch * expected.width && bh >= kBlockMinMatch * expected.height) {
        PixPtr part(pixaGetPix(parts, best, L_CLONE));
        PixPtr holes(pixHolesByFilling(part.get(), 4));
        if (holes) {
            pixOr(holes.get(), holes.get(), part.get());
            pixRasterop(bits, area.x + bx, area.y + by, bw, bh, PIX_SRC ^ PIX_DST, holes.get(), 0, 0);
        }
    }
    boxaDestroy(&boxes);
    pixaDestroy(&parts);
}

// Ruled lines and frames (field and button borders, table grids, separators) are no text, and the engine reads them
// as "|" or "_" and takes a table's cells for pictures. They are runs of foreground longer than a tall letter of
// the capture's text and no thicker than a thin line at this scale. A large heading's strokes are as long but
// thicker, so they stay.
constexpr double kRuleMinVerticalInCharacters = 2.7;
constexpr double kRuleMinHorizontalInCharacters = 3.0;
constexpr double kRuleMaxThickness = 2.2; // unscaled pixels

void eraseRules(Pix* bits, double characterHeight, float factor) {
    if (bits == nullptr || characterHeight <= 0.0) return;
    const int thin = std::max(2, int(std::ceil(kRuleMaxThickness * factor)));
    const int vertical = std::max(8, int(kRuleMinVerticalInCharacters * characterHeight));
    const int horizontal = std::max(8, int(kRuleMinHorizontalInCharacters * characterHeight));
    PixPtr rows(pixOpenCompBrick(nullptr, bits, horizontal, 1));
    PixPtr columns(pixOpenCompBrick(nullptr, bits, 1, vertical));
    if (!rows || !columns) return;
    PixPtr thinRows(pixSelectBySize(rows.get(), 0, thin, 8, L_SELECT_HEIGHT, L_SELECT_IF_LTE, nullptr));
    PixPtr thinColumns(pixSelectBySize(columns.get(), thin, 0, 8, L_SELECT_WIDTH, L_SELECT_IF_LTE, nullptr));
    if (thinRows) pixSubtract(bits, bits, thinRows.get());
    if (thinColumns) pixSubtract(bits, bits, thinColumns.get());
}

// A thin outline around text (a rounded label or button, a field's box whose rounded corners the rule pass leaves)
// is no letter, yet its ends come out as "(" or "[" beside the text. It is one thin component, larger than a
// character, whose inside holds other ink; a letter's own holes ("o", "e") hold none.
constexpr double kOutlineMinWidthInCharacters = 2.0;
constexpr double kOutlineMinHeightInCharacters = 1.0;

void eraseOutlines(Pix* bits, double characterHeight, float factor) {
    if (bits == nullptr || characterHeight <= 0.0) return;
    const int thin = std::max(2, int(std::ceil(kRuleMaxThickness * factor)));
    const int minWidth = std::max(8, int(kOutlineMinWidthInCharacters * characterHeight));
    const int minHeight = std::max(4, int(kOutlineMinHeightInCharacters * characterHeight));
    // Erased once all are found, so that one outline's erasing does not empty another's inside.
    std::vector<std::pair<PixRect, PixPtr>> outlines;
    forEachComponent(bits, minWidth, minHeight, [&](const PixRect& box, Pix* part, l_int32 pixels) {
        if (double(pixels) > 2.0 * double(box.width + box.height) * double(thin)) return true;
        PixPtr holes(pixHolesByFilling(part, 4));
        // The ink of the image inside the outline's holes.
        PixPtr inside(pixCreate(box.width, box.height, 1));
        if (!holes || !inside) return true;
        pixSubtract(holes.get(), holes.get(), part);
        pixRasterop(inside.get(), 0, 0, box.width, box.height, PIX_SRC, bits, box.x, box.y);
        pixAnd(inside.get(), inside.get(), holes.get());
        l_int32 empty = 1;
        if (pixZero(inside.get(), &empty) == 0 && !empty) outlines.emplace_back(box, PixPtr(pixClone(part)));
        return true;
    });
    for (const auto& [box, part] : outlines)
        pixRasterop(bits, box.x, box.y, box.width, box.height, PIX_DST & PIX_NOT(PIX_SRC), part.get(), 0, 0);
}

// A solid ground still dark after the grounds were dealt with (a highlighted row or a title bar that touches its
// menu's or window's frame, a dark field or button) is found on the one-bit result itself: closing fills the light
// letters it carries, and an opening by a box taller than a line of text and a few characters wide keeps the
// grounds alone (text, even closed into blobs, and rules are too thin for it). Each ground is turned over in
// place: it becomes background and its light letters foreground; a ground without letters (a filled icon, a bar)
// just vanishes. A ground whose letters are darker still (a coloured band in a turned-over dark theme: its letters
// come out as outlines, the sharpening's light fringe parting them from the band) gets a threshold of its own
// instead.
constexpr double kGroundCloseInCharacters = 0.45;
constexpr double kGroundMinHeightInCharacters = 2.4;
constexpr double kGroundMinWidthInCharacters = 4.0;
constexpr double kGroundMinInk = 0.03;
constexpr double kGroundMaxInk = 0.45;

void turnOverDarkGrounds(Pix* bits, double characterHeight, const GreyRows& rows,
                         const StreamedBinarizeOptions& options) {
    if (bits == nullptr || characterHeight <= 0.0) return;
    const int close = std::max(3, int(kGroundCloseInCharacters * characterHeight)) | 1;
    const int height = std::max(5, int(kGroundMinHeightInCharacters * characterHeight));
    const int width = std::max(9, int(kGroundMinWidthInCharacters * characterHeight));
    PixPtr closed(pixCloseSafeCompBrick(nullptr, bits, close, close));
    if (!closed) return;
    {
        // Most captures hold no such ground: the opening's first half, the erosion, finds that at half its cost.
        PixPtr eroded(pixErodeCompBrick(nullptr, closed.get(), width, height));
        l_int32 none = 1;
        if (!eroded || pixZero(eroded.get(), &none) != 0 || none) return;
    }
    // Not empty: the erosion above was not.
    PixPtr grounds(pixOpenCompBrick(nullptr, closed.get(), width, height));
    if (!grounds) return;
    // The opening rounds the grounds' corners off and stops short of their edges: grown back by the closing's
    // size within the dark part, they take their whole shape, so no outline is left behind.
    PixPtr whole(pixDilateCompBrick(nullptr, grounds.get(), 2 * close + 1, 2 * close + 1));
    if (!whole) return;
    pixAnd(whole.get(), whole.get(), closed.get());
    PIXA* parts = nullptr;
    BOXA* boxes = pixConnComp(whole.get(), &parts, 8);
    if (boxes == nullptr) return;
    const double factor = options.factor > 0.0f ? double(options.factor) : 1.0;
    for (int i = 0; i < boxaGetCount(boxes) && std::size_t(i) < kMaxBlocks; ++i) {
        l_int32 bx = 0, by = 0, bw = 0, bh = 0;
        boxaGetBoxGeometry(boxes, i, &bx, &by, &bw, &bh);
        PixPtr part(pixaGetPix(parts, i, L_CLONE));
        if (!part) continue;
        // The ground in the capture itself, where its grey levels are judged.
        Ground ground;
        const int x0 = std::max(0, int(std::ceil(bx / factor)));
        const int y0 = std::max(0, int(std::ceil(by / factor)));
        const int x1 = std::min(rows.width(), int((bx + bw) / factor));
        const int y1 = std::min(rows.height(), int((by + bh) / factor));
        ground.rect = {options.region.x + x0, options.region.y + y0, x1 - x0, y1 - y0};
        bool lightText = true;
        if (ground.rect.width > 2 && ground.rect.height > 2 && ground.rect.x + ground.rect.width <= rows.width() &&
            ground.rect.y + ground.rect.height <= rows.height()) {
            ground.shape.reset(pixCreate(ground.rect.width, ground.rect.height, 1));
            if (ground.shape) {
                pixSetAll(ground.shape.get());
                lightText = carriesLightText(rows, options.invert, ground);
            }
        }
        if (!lightText) {
            // Its own threshold must leave letters: a share of ink a line of text has.
            PixPtr local = binarizeGround(rows, options, ground);
            l_int32 ink = 0;
            if (local && pixCountPixels(local.get(), &ink, nullptr) == 0) {
                const double share =
                    double(ink) / (double(pixGetWidth(local.get())) * double(pixGetHeight(local.get())));
                if (share >= kGroundMinInk && share <= kGroundMaxInk) {
                    placeGround(bits, local.get(), options, ground, options.region);
                    continue;
                }
            }
        }
        pixRasterop(bits, bx, by, bw, bh, PIX_SRC ^ PIX_DST, part.get(), 0, 0);
    }
    boxaDestroy(&boxes);
    pixaDestroy(&parts);
}

// Solid blobs are no letters: a terminal's block cursor, a filled square or bar, a scroll bar's thumb. A letter
// fills less of its box, or is thinner than this share of a character's height; a heading's bold "l" or "I" is as
// solid but much taller than it is wide.
constexpr double kBlobMinFill = 0.88;
constexpr double kBlobMinWidthInCharacters = 0.8;
constexpr double kBlobMinHeightInCharacters = 0.8;
constexpr double kBlobMaxHeightInCharacters = 2.2;
constexpr double kBarMinWidthInCharacters = 4.0;

void eraseSolidBlobs(Pix* bits, double characterHeight) {
    if (bits == nullptr || characterHeight <= 0.0) return;
    const int minWidth = std::max(3, int(kBlobMinWidthInCharacters * characterHeight));
    const int minHeight = std::max(3, int(kBlobMinHeightInCharacters * characterHeight));
    const int maxHeight = std::max(minHeight, int(kBlobMaxHeightInCharacters * characterHeight));
    const int barWidth = std::max(9, int(kBarMinWidthInCharacters * characterHeight));
    PIXA* parts = nullptr;
    BOXA* boxes = pixConnComp(bits, &parts, 8);
    if (boxes == nullptr) return;
    for (int i = 0; i < boxaGetCount(boxes); ++i) {
        l_int32 bx = 0, by = 0, bw = 0, bh = 0;
        boxaGetBoxGeometry(boxes, i, &bx, &by, &bw, &bh);
        const bool block = bw >= minWidth && bh >= minHeight && bh <= maxHeight;
        const bool bar = bw >= barWidth && bh >= 2;
        if (!block && !bar) continue;
        PixPtr part(pixaGetPix(parts, i, L_CLONE));
        l_int32 pixels = 0;
        if (!part || pixCountPixels(part.get(), &pixels, nullptr) != 0) continue;
        if (double(pixels) < kBlobMinFill * double(bw) * double(bh)) continue;
        pixRasterop(bits, bx, by, bw, bh, PIX_DST & PIX_NOT(PIX_SRC), part.get(), 0, 0);
    }
    boxaDestroy(&boxes);
    pixaDestroy(&parts);
}

// A band across the capture shaded darker than the page and carrying lighter text (a window's title bar drawn as a
// light grey gradient with white letters, a list's selected row) is no solid ground on the one-bit image: the
// page's threshold leaves the band and its letters alike with the page. It is found on the grey rows themselves:
// rows whose median grey stands this far below the page's, as high as a ground and at most this share of the
// capture.
constexpr int kShadeMinDepth = 24;
constexpr double kShadeMaxShare = 0.4;
constexpr double kShadeMaxHeightInCharacters = 6.0;

// A shaded band and the median grey of each of its rows.
struct ShadedBand {
    PixRect rect;
    std::vector<int> medians;
};

std::vector<ShadedBand> findShadedBands(const GreyRows& rows, const StreamedRegion& region, double characterHeight,
                                        const std::vector<Ground>& grounds) {
    std::vector<ShadedBand> bands;
    const int x0 = region.width > 0 ? region.x : 0;
    const int y0 = region.width > 0 ? region.y : 0;
    const int w = region.width > 0 ? region.width : rows.width();
    const int h = region.width > 0 ? region.height : rows.height();
    if (characterHeight <= 0.0 || w <= 0 || h <= 0) return bands;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(rows.width()));
    std::vector<int> medians(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        rows.read(y0 + y, false, line.data());
        std::array<int, 256> histogram{};
        for (int x = 0; x < w; ++x)
            ++histogram[line[std::size_t(x0 + x)]];
        int count = 0;
        int level = 0;
        while (level < 255 && (count += histogram[std::size_t(level)]) * 2 < w)
            ++level;
        medians[std::size_t(y)] = level;
    }
    std::vector<int> sorted = medians;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(h / 2), sorted.end());
    const int page = sorted[std::size_t(h / 2)];
    const int minHeight = std::max(kBlockMinPixels, int(characterHeight * kBlockMinHeightInCharacters));
    const int maxHeight = std::min(int(kShadeMaxShare * h), int(characterHeight * kShadeMaxHeightInCharacters));
    auto shaded = [&](int y) { return page - medians[std::size_t(y)] >= kShadeMinDepth; };
    for (int y = 0; y < h;) {
        if (!shaded(y)) {
            ++y;
            continue;
        }
        const int top = y;
        while (y < h && shaded(y))
            ++y;
        if (y - top < minHeight || y - top > maxHeight) continue;
        const PixRect rect{x0, y0 + top, w, y - top};
        // A band mostly covered by a ground already dealt with is left to it.
        const bool taken = std::any_of(grounds.begin(), grounds.end(), [&](const Ground& g) {
            const long long across =
                std::min(g.rect.x + g.rect.width, rect.x + rect.width) - std::max(g.rect.x, rect.x);
            const long long down =
                std::min(g.rect.y + g.rect.height, rect.y + rect.height) - std::max(g.rect.y, rect.y);
            return across > 0 && down > 0 && 2 * across * down >= (long long)rect.width * (long long)rect.height;
        });
        if (taken) continue;
        // Light letters stand above their row's median as far as the band stands below the page, and cover the
        // share of a line of text.
        long long light = 0;
        for (int row = top; row < y; ++row) {
            rows.read(y0 + row, false, line.data());
            const int level = medians[std::size_t(row)] + kShadeMinDepth;
            for (int x = 0; x < w; ++x)
                light += line[std::size_t(x0 + x)] >= level ? 1 : 0;
        }
        const double share = double(light) / (double(w) * double(y - top));
        if (share < kGroundMinInk || share > kGroundMaxInk) continue;
        bands.push_back({rect, std::vector<int>(medians.begin() + top, medians.begin() + y)});
    }
    return bands;
}

// A window's buttons on its title bar are light signs framed by a dark square: light ink enclosed by a dark outline
// at least a third of the band high (the shadows of letters enclose only specks) is no text.
void eraseFramedGlyphs(Pix* light, Pix* grey, const ShadedBand& band, float factor) {
    const int w = int(pixGetWidth(grey));
    const int h = int(pixGetHeight(grey));
    PixPtr dark(pixCreate(w, h, 1));
    if (!dark) return;
    for (int y = 0; y < h; ++y) {
        const int level = band.medians[std::size_t(y)] - kShadeMinDepth;
        const l_uint32* in = pixGetData(grey) + std::ptrdiff_t(y) * pixGetWpl(grey);
        l_uint32* out = pixGetData(dark.get()) + std::ptrdiff_t(y) * pixGetWpl(dark.get());
        for (int x = 0; x < w; ++x)
            if (int(GET_DATA_BYTE(in, x)) <= level) SET_DATA_BIT(out, x);
    }
    PixPtr holes(pixHolesByFilling(dark.get(), 4));
    if (!holes) return;
    const int least = std::max(3, h / 3);
    PixPtr framed(pixSelectBySize(holes.get(), least, least, 8, L_SELECT_IF_BOTH, L_SELECT_IF_GTE, nullptr));
    l_int32 empty = 1;
    if (!framed || pixZero(framed.get(), &empty) != 0 || empty) return;
    PixPtr scaledFramed(factor == 1.0f ? pixClone(framed.get()) : pixScaleBinary(framed.get(), factor, factor));
    if (!scaledFramed) return;
    // Grown by a pixel of the capture, so the signs' edges go with them.
    const int grow = 2 * int(std::ceil(factor)) + 1;
    PixPtr grown(pixDilateBrick(nullptr, scaledFramed.get(), grow, grow));
    if (!grown) return;
    pixRasterop(light, 0, 0, int(pixGetWidth(grown.get())), int(pixGetHeight(grown.get())), PIX_DST & PIX_NOT(PIX_SRC),
                grown.get(), 0, 0);
}

// Reads a shaded band's light letters at the working scale with the band's own levels (a letter is as far above
// its row's median as the band is below the page), and puts them in place of the band when they leave the share
// of ink a line of text has. The gradient's own rows each get their level.
void readShadedBand(Pix* bits, const GreyRows& rows, const StreamedBinarizeOptions& options, const ShadedBand& band) {
    const PixRect& r = band.rect;
    PixPtr grey(pixCreate(r.width, r.height, 8));
    if (!grey) return;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(rows.width()));
    for (int y = 0; y < r.height; ++y) {
        rows.read(r.y + y, false, line.data());
        l_uint32* out = pixGetData(grey.get()) + std::ptrdiff_t(y) * pixGetWpl(grey.get());
        for (int x = 0; x < r.width; ++x)
            SET_DATA_BYTE(out, x, line[std::size_t(r.x + x)]);
    }
    const float factor = options.factor > 0.0f ? options.factor : 1.0f;
    PixPtr scaledGrey(factor == 1.0f ? pixClone(grey.get()) : pixScaleGrayLI(grey.get(), factor, factor));
    if (!scaledGrey) return;
    const int w = int(pixGetWidth(scaledGrey.get()));
    const int h = int(pixGetHeight(scaledGrey.get()));
    PixPtr local(pixCreate(w, h, 1));
    if (!local) return;
    long long ink = 0;
    l_int32 inkLeft = 0;
    for (int y = 0; y < h; ++y) {
        const int row = std::min(r.height - 1, int(float(y) / factor));
        const int level = band.medians[std::size_t(row)] + kShadeMinDepth;
        const l_uint32* in = pixGetData(scaledGrey.get()) + std::ptrdiff_t(y) * pixGetWpl(scaledGrey.get());
        l_uint32* out = pixGetData(local.get()) + std::ptrdiff_t(y) * pixGetWpl(local.get());
        for (int x = 0; x < w; ++x) {
            if (int(GET_DATA_BYTE(in, x)) >= level) {
                SET_DATA_BIT(out, x);
                ++ink;
            }
        }
    }
    eraseFramedGlyphs(local.get(), grey.get(), band, factor);
    pixCountPixels(local.get(), &inkLeft, nullptr);
    const double share = double(ink) / (double(w) * double(h));
    if (share >= kGroundMinInk && share <= kGroundMaxInk && inkLeft > 0) {
        Ground placed;
        placed.rect = r;
        placeGround(bits, local.get(), options, placed, options.region);
    }
}

PixRect scaled(const PixRect& r, float factor) {
    return {int(float(r.x) * factor), int(float(r.y) * factor), int(float(r.width) * factor),
            int(float(r.height) * factor)};
}

// The area to look for a ground in at the working scale: a margin of two unscaled pixels keeps the whole ground
// inside it after interpolation.
PixRect scaledArea(const PixRect& r, float factor) {
    const int margin = int(std::ceil(2.0f * factor));
    const PixRect s = scaled(r, factor);
    return {s.x - margin, s.y - margin, s.width + 2 * margin, s.height + 2 * margin};
}

} // namespace

Pix* ImagePrep::prepareForOcr(Pix* image, bool deskewImage, bool trim) {
    // The capture is read row by row at every step: its grey is kept only up to GreyRows::kKeptPixels, and a
    // scaled or sharpened copy only by the binarization of a result of up to 16 million pixels.
    const GreyRows rows(image);
    if (!rows.valid()) return nullptr;

    bool invert = false;
    StreamedRegion region;               // the part of the capture that is read: all of it but for huge ones
    std::vector<Ground> grounds;         // solid grounds of the capture, unscaled
    std::vector<Ground> innerGrounds;    // grounds inside them once they are dealt with (a field on a panel)
    std::vector<ShadedBand> shadedBands; // bands shaded darker than the page with light text (a light title bar)
    {
        PixPtr test(binarizeStreamed(rows, {}));
        if (!test) return nullptr;
        const int w = int(pixGetWidth(test.get()));
        const int h = int(pixGetHeight(test.get()));
        const float borderAverage =
            (pixAverageOnLine(test.get(), 0, 0, w - 1, 0, 1) + pixAverageOnLine(test.get(), 0, h - 1, w - 1, h - 1, 1) +
             pixAverageOnLine(test.get(), 0, 0, 0, h - 1, 1) +
             pixAverageOnLine(test.get(), w - 1, 0, w - 1, h - 1, 1)) /
            4.0f;
        // Light text on a dark ground becomes dark on light.
        if (borderAverage > m_inversionThreshold) {
            invert = true;
            pixInvert(test.get(), test.get());
        }
        const double characterHeight = medianCharacterHeight(test.get());
        float factor = effectiveScaleFactor(test.get());
        // Blank margins are not enlarged: a capture whose foreground (with a margin of two characters) covers
        // little of it, a huge mostly blank image above all, is read within that box. A capture mostly covered is
        // read whole, so ordinary pages and screens go through unchanged.
        Box* box = nullptr;
        if (pixClipBoxToForeground(test.get(), nullptr, nullptr, &box) == 0 && box != nullptr) {
            l_int32 bx = 0, by = 0, bw = 0, bh = 0;
            boxGetGeometry(box, &bx, &by, &bw, &bh);
            const int margin = std::max(kBorderWidth, int(2.0 * characterHeight));
            const int x0 = std::max(0, bx - margin);
            const int y0 = std::max(0, by - margin);
            const int x1 = std::min(w, bx + bw + margin);
            const int y1 = std::min(h, by + bh + margin);
            if (double(x1 - x0) * double(y1 - y0) < kCropBelowCover * double(w) * double(h))
                region = {x0, y0, x1 - x0, y1 - y0};
        }
        boxDestroy(&box);
        const int readWidth = region.width > 0 ? region.width : w;
        const int readHeight = region.height > 0 ? region.height : h;
        m_lastEffectiveScale = boundedScaleFactor(readWidth, readHeight, factor);
        // Light text on a ground of its own (a default button, a title bar, a highlighted item) is turned over
        // where it stands, since one decision for the whole capture can only suit the page around it; dark text
        // on a ground only darker than the page (a gradient, a shaded box) gets a threshold of its own there.
        StreamedBinarizeOptions unscaled;
        unscaled.invert = invert;
        auto dealWith = [&](std::vector<Ground>& list) {
            for (Ground& ground : list) {
                ground.lightText = carriesLightText(rows, invert, ground);
                if (ground.lightText)
                    invertBlock(test.get(), ground.rect, ground.rect);
                else
                    rebinarizeGround(test.get(), rows, unscaled, ground, StreamedRegion{});
            }
        };
        grounds = findSolidBlocks(test.get(), characterHeight);
        dealWith(grounds);
        if (!grounds.empty()) {
            innerGrounds = findSolidBlocks(test.get(), characterHeight);
            dealWith(innerGrounds);
        }
        shadedBands = findShadedBands(rows, region, characterHeight, grounds);
    }
    const float factor = m_lastEffectiveScale;

    StreamedBinarizeOptions options;
    options.region = region;
    options.factor = factor;
    options.sharpen = true;
    options.halfWidth = kUnsharpHalfWidth;
    options.fraction = kUnsharpFraction;
    options.invert = invert;
    options.otsuTile = kOtsuTileSize;
    PixPtr work(binarizeStreamed(rows, options));
    if (!work) return nullptr;
    for (const std::vector<Ground>* list : {&grounds, &innerGrounds})
        for (const Ground& ground : *list) {
            if (ground.lightText) {
                PixRect inRegion = ground.rect;
                inRegion.x -= region.x;
                inRegion.y -= region.y;
                invertBlock(work.get(), scaledArea(inRegion, factor), scaled(inRegion, factor));
            } else {
                rebinarizeGround(work.get(), rows, options, ground, region);
            }
        }

    for (const ShadedBand& band : shadedBands)
        readShadedBand(work.get(), rows, options, band);

    // Grounds and rules are measured against the characters of the result itself.
    const double scaledCharacterHeight = medianCharacterHeight(work.get());
    turnOverDarkGrounds(work.get(), scaledCharacterHeight, rows, options);
    eraseOutlines(work.get(), scaledCharacterHeight, factor);
    eraseRules(work.get(), scaledCharacterHeight, factor);
    eraseSolidBlobs(work.get(), scaledCharacterHeight);

    if (deskewImage) {
        if (Pix* straight = deskew(work.get())) work.reset(straight);
    }

    work.reset(eraseFurigana(work.get(), factor));
    if (!work) return nullptr;

    if (trim) {
        Pix* clipped = nullptr;
        if (pixClipToForeground(work.get(), &clipped, nullptr) != 0 || clipped == nullptr) {
            pixDestroy(&clipped);
            return nullptr;
        }
        work.reset(clipped);
        work.reset(addBorder(work.get()));
        if (!work) return nullptr;
    }
    pixSetResolution(work.get(), kOutputResolution, kOutputResolution);
    return work.release();
}

double ImagePrep::medianCharacterHeight(Pix* bits) {
    constexpr int kMinCharacterHeight = 4; // specks are no characters
    constexpr int kMinCharacters = 5;
    if (bits == nullptr || pixGetDepth(bits) != 1) return 0.0;
    const int width = int(pixGetWidth(bits));
    const int height = int(pixGetHeight(bits));
    BOXA* boxes = pixConnCompBB(bits, 8);
    if (boxes == nullptr) return 0.0;
    std::vector<int> heights;
    const int count = boxaGetCount(boxes);
    heights.reserve(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        l_int32 bx = 0, by = 0, bw = 0, bh = 0;
        boxaGetBoxGeometry(boxes, i, &bx, &by, &bw, &bh);
        // Frames, rules and the page's own edges are not characters.
        if (bh >= kMinCharacterHeight && bw < width / 2 && bh < height / 2) heights.push_back(bh);
    }
    boxaDestroy(&boxes);
    if (int(heights.size()) < kMinCharacters) return 0.0;
    const auto middle = heights.begin() + std::ptrdiff_t(heights.size() / 2);
    std::nth_element(heights.begin(), middle, heights.end());
    return *middle;
}

float ImagePrep::effectiveScaleFactor(Pix* bits) const {
    const double median = medianCharacterHeight(bits);
    if (median <= 0.0 || median * m_scaleFactor <= kMaxScaledTextHeight) return m_scaleFactor;
    const float floor = std::min(m_scaleFactor, 1.0f);
    return std::min(m_scaleFactor, std::max(floor, float(kMaxScaledTextHeight / median)));
}

float ImagePrep::boundedScaleFactor(int width, int height, float factor) {
    const double area = double(width) * double(height);
    if (area <= 0.0 || area * double(factor) * double(factor) <= kMaxScaledPixels) return factor;
    return std::min(factor, float(std::sqrt(kMaxScaledPixels / area)));
}

namespace {

// The last step of both extractions: clips the bits to their foreground, adds the recognition border and sets the
// output resolution. `clip` receives the clipped rectangle within `bits`; null when nothing is left.
Pix* clipAndFrame(Pix* bits, PixRect& clip) {
    Pix* clipped = nullptr;
    Box* clipBox = nullptr;
    if (pixClipToForeground(bits, &clipped, &clipBox) != 0 || clipped == nullptr) {
        pixDestroy(&clipped);
        boxDestroy(&clipBox);
        return nullptr;
    }
    BoxPtr box(clipBox);
    PixPtr result(ImagePrep::addBorder(clipped));
    pixDestroy(&clipped);
    if (!result) return nullptr;
    l_int32 bx = 0, by = 0, bw = 0, bh = 0;
    boxGetGeometry(box.get(), &bx, &by, &bw, &bh);
    clip = {bx, by, bw, bh};
    pixSetResolution(result.get(), kOutputResolution, kOutputResolution);
    return result.release();
}

} // namespace

Pix* ImagePrep::extractBubble(Pix* image, int x, int y) {
    const int px = int(float(x) * m_scaleFactor);
    const int py = int(float(y) * m_scaleFactor);

    PixPtr bits;
    {
        PixPtr grey(makeGray(image));
        if (!grey) return nullptr;
        bits.reset(scaleUnsharpBinarize(grey.get()));
    }
    if (!bits) return nullptr;

    l_uint32 value = 0;
    if (pixGetPixel(bits.get(), px, py, &value) != 0) return nullptr;
    if (value != 0) pixInvert(bits.get(), bits.get()); // the point must lie on the background

    PixPtr seed(pixCreateTemplate(bits.get()));
    if (!seed || pixSetPixel(seed.get(), px, py, 1) != 0) return nullptr;

    const int brick = int(2.0f * m_scaleFactor);
    PixPtr thick(pixDilateBrick(nullptr, bits.get(), brick, brick));
    if (!thick) return nullptr;
    PixPtr mask(pixInvert(nullptr, thick.get()));
    thick.reset();
    if (!mask) return nullptr;
    PixPtr filled(pixSeedfillBinary(nullptr, seed.get(), mask.get(), 8));
    mask.reset();
    seed.reset();
    if (!filled) return nullptr;
    pixInvert(filled.get(), filled.get());
    PixPtr inside(pixRemoveBorderConnComps(filled.get(), 8));
    filled.reset();
    if (!inside) return nullptr;
    PixPtr text(pixAnd(nullptr, inside.get(), bits.get()));
    inside.reset();
    bits.reset();
    if (!text) return nullptr;

    PixPtr clean(removeNoise(text.get()));
    text.reset();
    if (!clean) return nullptr;
    clean.reset(eraseFurigana(clean.get()));
    if (!clean) return nullptr;

    PixRect clip;
    Pix* result = clipAndFrame(clean.get(), clip);
    if (result) m_boundingBox = clip;
    return result;
}

Pix* ImagePrep::extractTextLine(Pix* image, int x, int y, int lookahead, int lookbehind, int searchRadius) {
    const float s = m_scaleFactor;
    PixPtr grey(makeGray(image));
    if (!grey) return nullptr;
    {
        PixPtr test(binarize(grey.get()));
        if (!test) return nullptr;
        const int w = int(pixGetWidth(test.get()));
        const int h = int(pixGetHeight(test.get()));
        const int wx = std::max(x - kTextLineWindowHalf, 0);
        const int wy = std::max(y - kTextLineWindowHalf, 0);
        BoxPtr window(boxCreate(wx, wy, std::min(w - wx, kTextLineWindowSize), std::min(h - wy, kTextLineWindowSize)));
        float density = 0.0f;
        if (!window || pixAverageInRect(test.get(), nullptr, window.get(), 0, 1, 1, &density) != 0) density = 0.0f;
        if (density > 0.5f) pixInvert(grey.get(), grey.get());
    }

    PixPtr bits(scaleUnsharpBinarize(grey.get()));
    grey.reset();
    if (!bits) return nullptr;

    PixRect box;
    {
        PixPtr edgeless(pixRemoveBorderConnComps(bits.get(), 8));
        if (!edgeless) return nullptr;
        PixPtr search(removeNoise(edgeless.get()));
        if (!search) return nullptr;
        box = findTextLineRect(search.get(), int(float(x) * s), int(float(y) * s), m_vertical,
                               int(float(lookahead) * s), int(float(lookbehind) * s), int(float(searchRadius) * s));
    }
    m_boundingBox = box;
    if (box.width < 3 && box.height < 3) return nullptr;

    BoxPtr cut(boxCreate(box.x, box.y, box.width, box.height));
    if (!cut) return nullptr;
    PixPtr line(pixClipRectangle(bits.get(), cut.get(), nullptr));
    bits.reset();
    if (!line) return nullptr;
    line.reset(eraseFurigana(line.get()));
    if (!line) return nullptr;

    PixRect clip;
    Pix* result = clipAndFrame(line.get(), clip);
    if (result) m_boundingBox = {box.x + clip.x, box.y + clip.y, clip.width, clip.height};
    return result;
}

QRect ImagePrep::getBoundingRect() const {
    const float s = m_scaleFactor;
    return QRect(int(float(m_boundingBox.x) / s), int(float(m_boundingBox.y) / s), int(float(m_boundingBox.width) / s),
                 int(float(m_boundingBox.height) / s));
}

bool eraseFuriganaHorizontal(Pix* bits, float scaleFactor, int& lineCount) {
    if (bits == nullptr || pixGetDepth(bits) != 1) return false;
    const int w = int(pixGetWidth(bits));
    const int h = int(pixGetHeight(bits));
    const int minDots = int(scaleFactor);
    return eraseFuriganaLines(
        h, scaleFactor, lineCount,
        [&](int row) { return lineHoldsText(w, minDots, [&](int col) { return foregroundAt(bits, col, row); }); },
        [&](int from, int extent) { return clearRect(bits, 0, from, w, extent); });
}

bool eraseFuriganaVertical(Pix* bits, float scaleFactor, int& lineCount) {
    if (bits == nullptr || pixGetDepth(bits) != 1) return false;
    const int w = int(pixGetWidth(bits));
    const int h = int(pixGetHeight(bits));
    const int minDots = int(scaleFactor);
    return eraseFuriganaLines(
        w, scaleFactor, lineCount,
        [&](int col) { return lineHoldsText(h, minDots, [&](int row) { return foregroundAt(bits, col, row); }); },
        [&](int from, int extent) { return clearRect(bits, from, 0, extent, h); });
}

QPoint findNearestBlackPixel(Pix* bits, int x, int y, int radius) {
    const int w = int(pixGetWidth(bits));
    const int h = int(pixGetHeight(bits));
    auto hit = [&](int px, int py) { return px >= 0 && py >= 0 && px < w && py < h && foregroundAt(bits, px, py); };
    int cx = x;
    int cy = y;
    for (int k = 1; k < radius; ++k) {
        // Ring k starts one pixel right of where ring k-1 ended, then runs down, left, up and right.
        ++cx;
        if (hit(cx, cy)) return {cx, cy};
        const struct { int dx, dy, steps; } legs[] = {{0, 1, 2 * k - 1}, {-1, 0, 2 * k}, {0, -1, 2 * k}, {1, 0, 2 * k}};
        for (const auto& leg : legs) {
            for (int i = 0; i < leg.steps; ++i) {
                cx += leg.dx;
                cy += leg.dy;
                if (hit(cx, cy)) return {cx, cy};
            }
        }
    }
    return {-1, -1};
}

namespace {

// True when any pixel of the segment is foreground; the scan stops at the first position outside the image.
bool rowHasForeground(Pix* bits, int row, int from, int to) {
    const int w = int(pixGetWidth(bits));
    const int h = int(pixGetHeight(bits));
    for (int x = from; x <= to; ++x) {
        if (x < 0 || x >= w || row < 0 || row >= h) return false;
        if (foregroundAt(bits, x, row)) return true;
    }
    return false;
}

bool columnHasForeground(Pix* bits, int column, int from, int to) {
    const int w = int(pixGetWidth(bits));
    const int h = int(pixGetHeight(bits));
    for (int y = from; y <= to; ++y) {
        if (y < 0 || y >= h || column < 0 || column >= w) return false;
        if (foregroundAt(bits, column, y)) return true;
    }
    return false;
}

} // namespace

bool growRect(Pix* bits, PixRect& r, GrowDirection direction, int a) {
    switch (direction) {
    case GrowDirection::Up:
        if (!rowHasForeground(bits, r.y - a, r.x, r.x + r.width)) return false;
        r.y -= a;
        r.height += a;
        return true;
    case GrowDirection::UpRight:
        if (!foregroundAt(bits, r.x + r.width + a, r.y - a)) return false;
        r.y -= a;
        r.height += a;
        r.width += a;
        return true;
    case GrowDirection::Right:
        if (!columnHasForeground(bits, r.x + r.width + a, r.y, r.y + r.height)) return false;
        r.width += a;
        return true;
    case GrowDirection::DownRight:
        if (!foregroundAt(bits, r.x + r.width + a, r.y + r.height + a)) return false;
        r.width += a;
        r.height += a;
        return true;
    case GrowDirection::Down:
        if (!rowHasForeground(bits, r.y + r.height + a, r.x, r.x + r.width)) return false;
        r.height += a;
        return true;
    case GrowDirection::DownLeft:
        if (!foregroundAt(bits, r.x - a, r.y + r.height + a)) return false;
        r.x -= a;
        r.width += a;
        r.height += a;
        return true;
    case GrowDirection::Left:
        if (!columnHasForeground(bits, r.x - a, r.y, r.y + r.height)) return false;
        r.x -= a;
        r.width += a;
        return true;
    case GrowDirection::UpLeft:
        if (!foregroundAt(bits, r.x - a, r.y - a)) return false;
        r.x -= a;
        r.y -= a;
        r.width += a;
        r.height += a;
        return true;
    }
    return false;
}

PixRect findTextLineRect(Pix* bits, int x, int y, bool vertical, int lookahead, int lookbehind, int radius) {
    const QPoint start = findNearestBlackPixel(bits, x, y, radius);
    PixRect rect{start.x(), start.y(), 0, 0};

    struct Step {
        GrowDirection direction;
        int distance;
    };
    std::vector<Step> sides;
    auto addRange = [&](GrowDirection direction, int count) {
        for (int d = 1; d <= count; ++d)
            sides.push_back({direction, d});
    };
    if (vertical) {
        addRange(GrowDirection::Up, lookbehind);
        sides.push_back({GrowDirection::Right, 1});
        sides.push_back({GrowDirection::Left, 1});
        addRange(GrowDirection::Down, lookahead);
    } else {
        sides.push_back({GrowDirection::Up, 1});
        addRange(GrowDirection::Left, lookbehind);
        sides.push_back({GrowDirection::Down, 1});
        addRange(GrowDirection::Right, lookahead);
    }
    const Step corners[] = {{GrowDirection::UpRight, 1},
                            {GrowDirection::DownRight, 1},
                            {GrowDirection::DownLeft, 1},
                            {GrowDirection::UpLeft, 1}};

    for (int pass = 0; pass < kMaxGrowPasses; ++pass) {
        const PixRect before = rect;
        for (const Step& step : sides) {
            while (growRect(bits, rect, step.direction, step.distance)) {
            }
        }
        for (const Step& step : corners) {
            if (growRect(bits, rect, step.direction, step.distance)) break;
        }
        if (rect == before) break;
    }
    return rect;
}
