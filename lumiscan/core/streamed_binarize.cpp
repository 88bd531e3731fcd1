// Row-by-row grey reading, linear scaling, unsharp masking and tiled Otsu binarisation for the OCR pipeline.
#include "lumiscan/core/streamed_binarize.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <system_error>
#include <thread>

namespace {

// A half of the work on a thread of its own; none when the system refuses one (a thread or process limit), and
// the half is then done on this thread after the other, with the same result.
template <typename Work> std::thread StartedOrNone(const Work& work) {
    try {
        return std::thread(work);
    } catch (const std::system_error&) {
        return std::thread();
    }
}

template <typename Work> void JoinOrRun(std::thread& thread, const Work& work) {
    if (thread.joinable())
        thread.join();
    else
        work();
}

// Leptonica's default weights of pixConvertRGBToGray.
constexpr float kRedWeight = 0.3f;
constexpr float kGreenWeight = 0.5f;
constexpr float kBlueWeight = 0.2f;

// Up to this many pixels (a full-HD screen at 2.5 times) the grey result is kept between the two passes.
constexpr double kKeptGreyPixels = 16.0e6;
// From this many pixels (a capture of 530 x 300 at 3.5 times) the kept result is made in two halves at once.
constexpr double kHalvedPixels = 2.0e6;

std::uint8_t greyOf(int r, int g, int b) {
    return std::uint8_t(
        std::min(255, int(kRedWeight * float(r) + kGreenWeight * float(g) + kBlueWeight * float(b) + 0.5f)));
}

// Source rows as grey, the last two kept, because each scaled row reads the two source rows around it.
class RowCache {
public:
    RowCache(const GreyRows& source, bool invert)
        : m_source(source), m_invert(invert), m_rows{std::vector<std::uint8_t>(std::size_t(source.width())),
                                                     std::vector<std::uint8_t>(std::size_t(source.width()))} {}
    const std::uint8_t* row(int y) {
        for (int i = 0; i < 2; ++i)
            if (m_index[i] == y) return m_rows[i].data();
        const int slot = m_next;
        m_next ^= 1;
        m_source.read(y, m_invert, m_rows[slot].data());
        m_index[slot] = y;
        return m_rows[slot].data();
    }

private:
    const GreyRows& m_source;
    bool m_invert;
    std::array<std::vector<std::uint8_t>, 2> m_rows;
    std::array<int, 2> m_index{-1, -1};
    int m_next = 0;
};

// Linear interpolation in sixteenths of a source pixel, in the manner of the library's grey scaler. Each source
// row is interpolated across once (in sixteenths) and kept while the scaled rows between it and the next one are
// blended from the pair.
class ScaledRows {
public:
    ScaledRows(const GreyRows& source, const StreamedBinarizeOptions& o)
        : m_cache(source, o.invert), m_left(o.region.x), m_top(o.region.y), m_sourceWidth(o.region.width),
          m_sourceHeight(o.region.height) {
        m_width = std::max(1, int(o.factor * float(m_sourceWidth) + 0.5f));
        m_height = std::max(1, int(o.factor * float(m_sourceHeight) + 0.5f));
        m_identity = m_width == m_sourceWidth && m_height == m_sourceHeight;
        const double ratio = double(m_sourceWidth) / double(m_width);
        m_xp.resize(std::size_t(m_width));
        m_xp1.resize(std::size_t(m_width));
        m_xf.resize(std::size_t(m_width));
        for (int x = 0; x < m_width; ++x) {
            const int xpm = int(16.0 * ratio * x);
            const int xp = std::min(xpm >> 4, m_sourceWidth - 1);
            m_xp[std::size_t(x)] = xp;
            m_xp1[std::size_t(x)] = std::min(xp + 1, m_sourceWidth - 1);
            m_xf[std::size_t(x)] = std::uint16_t(xpm & 0x0f);
        }
        m_heightRatio = double(m_sourceHeight) / double(m_height);
        for (auto& row : m_across)
            row.resize(std::size_t(m_width));
    }
    int width() const { return m_width; }
    int height() const { return m_height; }

    void row(int y, std::uint8_t* out) {
        if (m_identity) {
            std::copy_n(m_cache.row(m_top + y) + m_left, m_width, out);
            return;
        }
        const int ypm = int(16.0 * m_heightRatio * y);
        const int yp = std::min(ypm >> 4, m_sourceHeight - 1);
        const int yf = ypm & 0x0f;
        const int yp1 = std::min(yp + 1, m_sourceHeight - 1);
        const std::uint16_t* top = across(yp);
        const std::uint16_t* bottom = across(yp1);
        const int wTop = 16 - yf;
        for (int x = 0; x < m_width; ++x)
            out[x] = std::uint8_t((wTop * top[x] + yf * bottom[x] + 128) >> 8);
    }

private:
    // Source row y interpolated across, in sixteenths.
    const std::uint16_t* across(int y) {
        for (int i = 0; i < 2; ++i)
            if (m_acrossIndex[i] == y) return m_across[i].data();
        const int slot = m_acrossIndex[0] == y - 1 ? 1 : 0; // keep the row above, which the next rows blend with
        const std::uint8_t* src = m_cache.row(m_top + y) + m_left;
        std::uint16_t* out = m_across[slot].data();
        for (int x = 0; x < m_width; ++x) {
            const int xf = m_xf[std::size_t(x)];
            out[x] = std::uint16_t((16 - xf) * src[m_xp[std::size_t(x)]] + xf * src[m_xp1[std::size_t(x)]]);
        }
        m_acrossIndex[slot] = y;
        return out;
    }

    RowCache m_cache;
    int m_left;
    int m_top;
    int m_sourceWidth;
    int m_sourceHeight;
    int m_width = 0;
    int m_height = 0;
    bool m_identity = false;
    double m_heightRatio = 1.0;
    std::vector<int> m_xp;
    std::vector<int> m_xp1;
    std::vector<std::uint16_t> m_xf;
    std::array<std::vector<std::uint16_t>, 2> m_across;
    std::array<int, 2> m_acrossIndex{-1, -1};
};

// Calls visit(y, row) for each row of the scaled, optionally sharpened image from row `from` to row `to` (excluded,
// -1 for the last), top to bottom; each row is the same whichever rows the call starts and ends at.
void forEachRow(const GreyRows& source, const StreamedBinarizeOptions& o,
                const std::function<void(int, const std::uint8_t*)>& visit, int from = 0, int to = -1) {
    ScaledRows scaled(source, o);
    const int w = scaled.width();
    const int h = to < 0 ? scaled.height() : std::min(to, scaled.height());
    const int all = scaled.height();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w));
    if (!o.sharpen || o.halfWidth <= 0) {
        for (int y = from; y < h; ++y) {
            scaled.row(y, out.data());
            visit(y, out.data());
        }
        return;
    }
    // A ring of 2 halfWidth + 1 scaled rows and their column sums: the box mean of each pixel over the window
    // that lies inside the image.
    const int half = o.halfWidth;
    const int ringSize = 2 * half + 1;
    std::vector<std::vector<std::uint8_t>> ring(static_cast<std::size_t>(ringSize),
                                                std::vector<std::uint8_t>(static_cast<std::size_t>(w)));
    std::vector<std::int32_t> columnSums(std::size_t(w), 0);
    std::vector<std::int64_t> prefix(std::size_t(w) + 1, 0);
    int loaded = std::max(0, from - half);  // next scaled row to load
    int removed = std::max(0, from - half); // next row to leave the window
    for (int y = from; y < h; ++y) {
        const int first = std::max(0, y - half);
        const int last = std::min(all - 1, y + half);
        for (; removed < first; ++removed) {
            const std::uint8_t* gone = ring[std::size_t(removed % ringSize)].data();
            for (int x = 0; x < w; ++x)
                columnSums[std::size_t(x)] -= gone[x];
        }
        for (; loaded <= last; ++loaded) {
            std::uint8_t* row = ring[std::size_t(loaded % ringSize)].data();
            scaled.row(loaded, row);
            for (int x = 0; x < w; ++x)
                columnSums[std::size_t(x)] += row[x];
        }
        for (int x = 0; x < w; ++x)
            prefix[std::size_t(x) + 1] = prefix[std::size_t(x)] + columnSums[std::size_t(x)];
        const float rowWeight = 1.0f / float(last - first + 1);
        const std::uint8_t* centre = ring[std::size_t(y % ringSize)].data();
        const float keep = 1.0f + o.fraction;
        const float fraction = o.fraction;
        std::uint8_t* result = out.data();
        auto sharpen = [&](int x, float mean) {
            const float sharp = keep * float(centre[x]) - fraction * mean + 0.5f;
            result[x] = std::uint8_t(std::clamp(sharp, 0.0f, 255.0f));
        };
        // Near the left and right edges the window is cut; between them it is whole.
        const int inFrom = std::min(half, w);
        const int inTo = std::max(inFrom, w - half);
        for (int x = 0; x < inFrom; ++x) {
            const int right = std::min(w - 1, x + half);
            sharpen(x, float(prefix[std::size_t(right) + 1] - prefix[0]) * rowWeight / float(right + 1));
        }
        const float whole = rowWeight / float(2 * half + 1);
        const std::int64_t* ahead = prefix.data() + half + 1;
        const std::int64_t* behind = prefix.data() - half;
        for (int x = inFrom; x < inTo; ++x)
            sharpen(x, float(ahead[x] - behind[x]) * whole);
        for (int x = inTo; x < w; ++x) {
            const int left = std::max(0, x - half);
            sharpen(x, float(prefix[std::size_t(w)] - prefix[std::size_t(left)]) * rowWeight / float(w - left));
        }
        visit(y, out.data());
    }
}

// The ground a transparent image is laid on: white, unless what it shows is light (white text exported on a
// transparent ground), which would vanish on white and is laid on black instead. The mean is taken over at most
// about a million pixels, weighted by their opacity.
int matteFor(Pix* image) {
    constexpr double kSampledPixels = 1.0e6;
    constexpr double kLightInk = 160.0;
    const int w = int(pixGetWidth(image));
    const int h = int(pixGetHeight(image));
    const int step = std::max(1, int(std::sqrt(double(w) * double(h) / kSampledPixels)));
    double weighted = 0.0;
    double opacity = 0.0;
    bool seeThrough = false;
    for (int y = 0; y < h; y += step) {
        const l_uint32* line = pixGetData(image) + std::ptrdiff_t(y) * pixGetWpl(image);
        for (int x = 0; x < w; x += step) {
            const l_uint32 pixel = line[x];
            const int a = int((pixel >> L_ALPHA_SHIFT) & 0xff);
            seeThrough |= a < 128;
            weighted +=
                double(a) * double(greyOf(int((pixel >> L_RED_SHIFT) & 0xff), int((pixel >> L_GREEN_SHIFT) & 0xff),
                                          int((pixel >> L_BLUE_SHIFT) & 0xff)));
            opacity += double(a);
        }
    }
    return seeThrough && opacity > 0.0 && weighted / opacity > kLightInk ? 0 : 255;
}

} // namespace

GreyRows::GreyRows(Pix* image) : m_image(image) {
    if (image == nullptr) return;
    m_width = int(pixGetWidth(image));
    m_height = int(pixGetHeight(image));
    m_depth = int(pixGetDepth(image));
    if (m_width <= 0 || m_height <= 0) return;
    if (PIXCMAP* map = pixGetColormap(image)) {
        const int count = pixcmapGetCount(map);
        m_palette.assign(256, 255);
        for (int i = 0; i < count && i < 256; ++i) {
            l_int32 r = 0, g = 0, b = 0, a = 255;
            pixcmapGetRGBA(map, i, &r, &g, &b, &a);
            // Transparent entries are laid on white too.
            r = (r * a + 255 * (255 - a)) / 255;
            g = (g * a + 255 * (255 - a)) / 255;
            b = (b * a + 255 * (255 - a)) / 255;
            m_palette[std::size_t(i)] = greyOf(r, g, b);
        }
        if (m_depth != 1 && m_depth != 2 && m_depth != 4 && m_depth != 8) return;
    } else if (m_depth == 32) {
        m_alpha = pixGetSpp(image) == 4;
        if (m_alpha) m_matte = matteFor(image);
    } else if (m_depth != 1 && m_depth != 8) {
        // 2, 4 and 16 bits without a colour map: converted once (such files are rare and small).
        m_converted = pixConvertTo8(image, 0);
        if (m_converted == nullptr) return;
        m_depth = 8;
    }
    m_valid = true;
    // An 8-bit grey image without a colour map is read as it stands.
    const bool greyAlready = m_depth == 8 && m_palette.empty();
    if (!greyAlready && double(m_width) * double(m_height) <= kKeptPixels) {
        m_kept.resize(std::size_t(m_width) * std::size_t(m_height));
        for (int y = 0; y < m_height; ++y)
            convert(y, m_kept.data() + std::ptrdiff_t(y) * m_width);
    }
}

GreyRows::~GreyRows() {
    pixDestroy(&m_converted);
}

void GreyRows::read(int y, bool invert, std::uint8_t* out) const {
    const int w = m_width;
    if (m_kept.empty()) {
        convert(y, out);
    } else {
        std::copy_n(m_kept.data() + std::ptrdiff_t(y) * w, w, out);
    }
    if (invert)
        for (int x = 0; x < w; ++x)
            out[x] = std::uint8_t(255 - out[x]);
}

void GreyRows::convert(int y, std::uint8_t* out) const {
    Pix* pix = m_converted ? m_converted : m_image;
    const l_uint32* line = pixGetData(pix) + std::ptrdiff_t(y) * pixGetWpl(pix);
    const int w = m_width;
    if (!m_palette.empty()) {
        for (int x = 0; x < w; ++x) {
            int index = 0;
            switch (m_depth) {
            case 1:
                index = GET_DATA_BIT(line, x);
                break;
            case 2:
                index = GET_DATA_DIBIT(line, x);
                break;
            case 4:
                index = GET_DATA_QBIT(line, x);
                break;
            default:
                index = GET_DATA_BYTE(line, x);
                break;
            }
            out[x] = m_palette[std::size_t(index)];
        }
    } else if (m_depth == 32) {
        for (int x = 0; x < w; ++x) {
            const l_uint32 pixel = line[x];
            int r = int((pixel >> L_RED_SHIFT) & 0xff);
            int g = int((pixel >> L_GREEN_SHIFT) & 0xff);
            int b = int((pixel >> L_BLUE_SHIFT) & 0xff);
            if (m_alpha) {
                const int a = int((pixel >> L_ALPHA_SHIFT) & 0xff);
                r = (r * a + m_matte * (255 - a)) / 255;
                g = (g * a + m_matte * (255 - a)) / 255;
                b = (b * a + m_matte * (255 - a)) / 255;
            }
            out[x] = greyOf(r, g, b);
        }
    } else if (m_depth == 8) {
        for (int x = 0; x < w; ++x)
            out[x] = std::uint8_t(GET_DATA_BYTE(line, x));
    } else { // one bit: 1 is black
        for (int x = 0; x < w; ++x)
            out[x] = GET_DATA_BIT(line, x) ? 0 : 255;
    }
}

Pix* binarizeStreamed(const GreyRows& source, const StreamedBinarizeOptions& options) {
    if (!source.valid() || !(options.factor > 0.0f)) return nullptr;
    StreamedBinarizeOptions o = options;
    if (o.region.width <= 0 || o.region.height <= 0) o.region = {0, 0, source.width(), source.height()};
    if (o.region.x < 0 || o.region.y < 0 || o.region.x + o.region.width > source.width() ||
        o.region.y + o.region.height > source.height())
        return nullptr;
    const int w = std::max(1, int(o.factor * float(o.region.width) + 0.5f));
    const int h = std::max(1, int(o.factor * float(o.region.height) + 0.5f));
    const int tilesX = std::max(1, w / std::max(1, o.otsuTile));
    const int tilesY = std::max(1, h / std::max(1, o.otsuTile));
    const int tileW = w / tilesX;
    const int tileH = h / tilesY;
    std::vector<int> tileOfX(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x)
        tileOfX[std::size_t(x)] = std::min(x / tileW, tilesX - 1);
    auto tileRow = [&](int y) { return std::min(y / tileH, tilesY - 1); };

    // Screen-sized results keep their grey rows from the first pass; larger ones are computed again, so memory
    // stays a few rows whatever the size.
    const bool keepRows = double(w) * double(h) <= kKeptGreyPixels;
    std::vector<std::uint8_t> kept;
    if (keepRows) kept.resize(std::size_t(w) * std::size_t(h));
    using Histograms = std::vector<std::array<std::uint32_t, 256>>;
    auto emptyHistograms = [&] {
        Histograms empty(std::size_t(tilesX * tilesY));
        for (auto& histogram : empty)
            histogram.fill(0);
        return empty;
    };
    Histograms histograms = emptyHistograms();
    auto count = [&](Histograms& into) {
        return [&](int y, const std::uint8_t* row) {
            std::array<std::uint32_t, 256>* tiles = into.data() + std::ptrdiff_t(tileRow(y)) * tilesX;
            if (tilesX == 1) {
                for (int x = 0; x < w; ++x)
                    ++(*tiles)[row[x]];
            } else {
                for (int x = 0; x < w; ++x)
                    ++tiles[tileOfX[std::size_t(x)]][row[x]];
            }
            if (keepRows) std::copy_n(row, w, kept.data() + std::ptrdiff_t(y) * w);
        };
    };
    // A kept result of a large capture is made in two halves at once, the lower half on a thread of its own: its
    // rows and counts are the same as in one pass, and the preparation of a large screen takes less time than the
    // language's load that runs beside it.
    const bool halves = o.inHalves && keepRows && double(w) * double(h) >= kHalvedPixels && h >= 2;
    if (halves) {
        Histograms lower = emptyHistograms();
        const auto lowerHalf = [&] { forEachRow(source, o, count(lower), h / 2, h); };
        std::thread below = StartedOrNone(lowerHalf);
        forEachRow(source, o, count(histograms), 0, h / 2);
        JoinOrRun(below, lowerHalf);
        for (std::size_t t = 0; t < histograms.size(); ++t)
            for (int v = 0; v < 256; ++v)
                histograms[t][std::size_t(v)] += lower[t][std::size_t(v)];
    } else {
        forEachRow(source, o, count(histograms));
    }

    // Otsu's split of each tile's histogram; values below it are foreground.
    std::vector<int> thresholds(histograms.size(), 128);
    for (std::size_t t = 0; t < histograms.size(); ++t) {
        NUMA* numa = numaCreate(256);
        for (std::uint32_t count : histograms[t])
            numaAddNumber(numa, l_float32(count));
        l_int32 split = 128;
        if (numaSplitDistribution(numa, 0.0f, &split, nullptr, nullptr, nullptr, nullptr, nullptr) == 0)
            thresholds[t] = split;
        numaDestroy(&numa);
    }
    histograms.clear();
    histograms.shrink_to_fit();

    Pix* bits = pixCreate(w, h, 1);
    if (bits == nullptr) return nullptr;
    l_uint32* data = pixGetData(bits);
    const l_int32 wpl = pixGetWpl(bits);
    auto threshold = [&](int y, const std::uint8_t* row) {
        l_uint32* line = data + std::ptrdiff_t(y) * wpl;
        const int base = tileRow(y) * tilesX;
        for (int x = 0; x < w; ++x)
            if (row[x] < thresholds[std::size_t(base + tileOfX[std::size_t(x)])]) SET_DATA_BIT(line, x);
    };
    if (keepRows) {
        auto thresholdRows = [&](int from, int to) {
            for (int y = from; y < to; ++y)
                threshold(y, kept.data() + std::ptrdiff_t(y) * w);
        };
        if (halves) {
            const auto lowerHalf = [&] { thresholdRows(h / 2, h); };
            std::thread below = StartedOrNone(lowerHalf);
            thresholdRows(0, h / 2);
            JoinOrRun(below, lowerHalf);
        } else {
            thresholdRows(0, h);
        }
    } else {
        forEachRow(source, o, threshold);
    }
    return bits;
}
