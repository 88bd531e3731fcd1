// Grey rows read from an image of any depth, and the scale, sharpen and Otsu binarisation done row by row, so a
// capture is never held as a full grey, scaled or sharpened copy.
#pragma once

#include <cstdint>
#include <vector>

struct Pix;

// Reads one row of any Leptonica image as 8-bit grey with the library's default weights (0.3, 0.5, 0.2); pixels
// of a transparent image are laid on white first, so black text on a transparent ground stays black on white, or
// on black when what the image shows is light (white text on a transparent ground).
class GreyRows {
public:
    explicit GreyRows(Pix* image);
    ~GreyRows();
    GreyRows(const GreyRows&) = delete;
    GreyRows& operator=(const GreyRows&) = delete;

    bool valid() const { return m_valid; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Row y as grey, inverted (255 - value) when asked; out holds width() values.
    void read(int y, bool invert, std::uint8_t* out) const;
    // Up to this many pixels (a full-HD screen, an A4 page at 300 dpi) the grey rows of a colour, palette or
    // one-bit image are converted once and kept, as the pipeline reads every row several times; larger images are
    // converted at each read.
    static constexpr double kKeptPixels = 16.0e6;

private:
    void convert(int y, std::uint8_t* out) const;

    Pix* m_image = nullptr;
    Pix* m_converted = nullptr; // depths the reader does not take directly, converted once to 8 bits
    int m_width = 0;
    int m_height = 0;
    int m_depth = 0;
    bool m_alpha = false;
    int m_matte = 255; // the grey a transparent pixel is laid on
    bool m_valid = false;
    std::vector<std::uint8_t> m_palette; // grey of each colour-map entry
    std::vector<std::uint8_t> m_kept;    // every row's grey, for images up to kKeptPixels
};

struct StreamedRegion {
    int x = 0;
    int y = 0;
    int width = 0; // 0: the whole image
    int height = 0;
};

struct StreamedBinarizeOptions {
    StreamedRegion region; // the part of the source that is read
    float factor = 1.0f;   // linear interpolation to round(width x factor) x round(height x factor)
    bool sharpen = false;  // unsharp mask over a (2 halfWidth + 1)^2 box after scaling
    int halfWidth = 5;
    float fraction = 2.5f;
    bool invert = false;  // light text on a dark ground is read inverted
    int otsuTile = 2000;  // one Otsu threshold per tile, as many tiles as the tile size fits in each direction
    bool inHalves = true; // a kept result of at least 2 million pixels is made in two halves at once, else in one
                          // pass: the same bits either way
};

// The one-bit image (1 = foreground, darker than its tile's Otsu threshold) of the scaled and optionally
// sharpened grey image; two passes over the source rows, the first for the histograms, the second for the bits.
// Memory beyond the result: a few rows, or the scaled grey image of a result of up to 16 million pixels, kept from
// the first pass for the second. Null when the image cannot be read or the result cannot be allocated.
Pix* binarizeStreamed(const GreyRows& source, const StreamedBinarizeOptions& options);
