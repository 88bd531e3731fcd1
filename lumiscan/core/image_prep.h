// Image preprocessing for OCR with Leptonica: the main pipeline and the bubble and text-line extractors.
#pragma once

#include <QRect>
#include <QString>

class QImage;
struct Pix;

// A rectangle as the extractors grow it: x, y, width, height in image pixels.
struct PixRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixRect&) const = default;
};

// Every function returning a Pix* hands the caller a new image to destroy with pixDestroy, or nullptr on failure;
// it never destroys the image it was given.
class ImagePrep {
public:
    static constexpr float kMinScaleFactor = 0.71f;
    static constexpr float kMaxScaleFactor = 5.0f;
    static constexpr float kDefaultScaleFactor = 3.5f;

    ImagePrep();

    void setVertical(bool vertical) { m_vertical = vertical; }
    void setRemoveFurigana(bool remove) { m_removeFurigana = remove; }
    // Clamps to [0.71, 5.0]; a value that is not a number gives 5.0.
    void setScaleFactor(float factor);
    float scaleFactor() const { return m_scaleFactor; }
    bool vertical() const { return m_vertical; }
    bool removeFurigana() const { return m_removeFurigana; }

    // A screen image through an in-memory TIFF; a colour image becomes a 32-bit Pix.
    static Pix* convertImageToPix(const QImage& image);
    // Why an image file was not loaded.
    enum class LoadRefusal { None, Missing, NotRegularFile, TooBig, Undecodable };
    // The most bytes an image file may decode to: an A4 page at 600 dpi in colour is 140 MB; a one-bit picture of
    // 20,000 x 20,000 pixels is 50 MB. Larger pictures are refused from their header, before anything is decoded
    // (a 1 MB PNG can hold 20,000 x 20,000 colour pixels, 1.6 GB once decoded).
    static constexpr long long kMaxDecodedImageBytes = 200ll << 20;
    // The largest image file read.
    static constexpr long long kMaxImageFileBytes = 256ll << 20;
    // An image file read by Leptonica: regular files only (a pipe is refused, never waited on), read once through
    // one checked descriptor, its size in pixels checked before it is decoded; nullptr with the reason in *why.
    static Pix* convertImageToPix(const QString& path, LoadRefusal* why = nullptr);

    // Grey, invert light-on-dark, scale, sharpen, binarise, optionally deskew, erase furigana, optionally trim.
    Pix* prepareForOcr(Pix* image, bool deskew, bool trim);
    // The letters inside the speech bubble around (x, y) of the image.
    Pix* extractBubble(Pix* image, int x, int y);
    // The text line nearest to (x, y); distances in unscaled pixels.
    Pix* extractTextLine(Pix* image, int x, int y, int lookahead, int lookbehind, int searchRadius);

    // The region of the unscaled image that the last extraction kept.
    QRect getBoundingRect() const;
    int lineCount() const { return m_lineCount; }

    // Pipeline steps, public for tests and the capture flows.
    static Pix* makeGray(Pix* image);
    // A quick count of the capture's lines before it is prepared: bands of rows with more ink than a frame's edge
    // (dark on a light ground, or light on a dark one), separated by rows without. Grey and colour captures are
    // counted; others are taken for many lines.
    static int roughLineCount(Pix* image);
    static Pix* binarize(Pix* grey);
    Pix* scale(Pix* grey) const { return scale(grey, m_scaleFactor); }
    static Pix* scale(Pix* grey, float factor);
    static Pix* unsharpMask(Pix* grey);
    Pix* scaleUnsharpBinarize(Pix* grey) const { return scaleUnsharpBinarize(grey, m_scaleFactor); }
    static Pix* scaleUnsharpBinarize(Pix* grey, float factor);
    static Pix* deskew(Pix* bits);
    static Pix* removeNoise(Pix* bits);
    static Pix* addBorder(Pix* bits);
    Pix* eraseFurigana(Pix* bits) { return eraseFurigana(bits, m_scaleFactor); }
    Pix* eraseFurigana(Pix* bits, float factor);

    // Text whose characters scaled by the factor would stand taller than this many pixels (print-resolution
    // scans and photos, not screen text) is enlarged less: recognition gains nothing from it, and a 300-dpi page
    // at 3.5 times would take several times the time and memory of the page itself.
    static constexpr double kMaxScaledTextHeight = 40.0;
    // The factor the main pipeline uses for this unscaled one-bit image: the scale factor, lowered (down to 1.0,
    // or the scale factor when it is smaller) when the median character height times the factor exceeds
    // kMaxScaledTextHeight.
    float effectiveScaleFactor(Pix* bits) const;
    // The median height of the character-sized components of a one-bit image; 0 when there are too few.
    static double medianCharacterHeight(Pix* bits);
    // The one-bit result holds at most kMaxScaledPixels: a capture (or, for a huge one, the box of its foreground)
    // that would exceed it is enlarged less, or reduced, so the result and the engine's work on it stay bounded
    // whatever the capture's size. Text too small for the reduction that the bound asks is lost; a 20,000-pixel
    // square capture holding a few paragraphs is read within its foreground, at the full factor.
    static constexpr double kMaxScaledPixels = 48.0e6;
    static float boundedScaleFactor(int width, int height, float factor);
    // The factor of the last main-pipeline run.
    float lastEffectiveScaleFactor() const { return m_lastEffectiveScale; }

private:
    float m_inversionThreshold = 0.5f;
    float m_scaleFactor = kDefaultScaleFactor;
    bool m_vertical = false;
    PixRect m_boundingBox;
    bool m_removeFurigana = false;
    int m_lineCount = 0;
    float m_lastEffectiveScale = kDefaultScaleFactor;
};

// Erases everything but the main text lines (furigana above each line) of a one-bit image, in place.
bool eraseFuriganaHorizontal(Pix* bits, float scaleFactor, int& lineCount);
// The same pass over columns, for vertical text.
bool eraseFuriganaVertical(Pix* bits, float scaleFactor, int& lineCount);

// The rectangle that grows from the foreground pixel nearest (x, y) along the text line (rectangle spans x..x+w).
PixRect findTextLineRect(Pix* bits, int x, int y, bool vertical, int lookahead, int lookbehind, int radius);
// The nearest foreground pixel on a square spiral of rings 1..radius-1, or (-1, -1).
QPoint findNearestBlackPixel(Pix* bits, int x, int y, int radius);

enum class GrowDirection { Up, UpRight, Right, DownRight, Down, DownLeft, Left, UpLeft };
// Grows the rectangle by a in the direction when the tested segment or pixel holds foreground.
bool growRect(Pix* bits, PixRect& rect, GrowDirection direction, int a);
