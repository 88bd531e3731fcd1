// One lens drawing of the magnifier (the work of a pointer move) on a 1920 x 1080 screen picture.
#include "clasper/loupe_window.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Each channel follows its own pattern, so neighbouring pixels differ and no area is flat: the
// pixel at (300, 540) gets red 44, green 28 and blue 48.
QImage ScreenPicture() {
    QImage picture(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
    return picture;
}

// Arguments: lens mode, elliptic, inverted.
void BM_LensDrawing(benchmark::State& state) {
    const QImage picture = ScreenPicture();
    // Both pictures are made once, ahead of the loop, so the cost of inverting is not timed.
    QImage inverted = picture;
    inverted.invertPixels();
    QImage screen(picture.size(), QImage::Format_RGB32);
    clasper::LensPicture lens;
    // The ranges go in backwards here: inverted (2), elliptic (1), then mode (0) last, while Args
    // lists mode first.
    lens.config = clasper::LoupeConfig{500,
                                       400,
                                       3.0f,
                                       static_cast<int>(state.range(2)),
                                       static_cast<int>(state.range(1)),
                                       1,
                                       static_cast<int>(state.range(0))};
    int x = 300;
    for (auto _ : state) {
        // The centre runs 307, 314 and so on up to 1602, then returns to 300.
        x = x >= 1600 ? 300 : x + 7;
        lens.centre = QPoint(x, 540);
        lens.rect = clasper::LensRectAt(x, 540, lens.config.lensWidth, lens.config.lensHeight);
        QPainter painter(&screen);
        // Only the lens area and 10 pixels on either side are repainted; a step of 7 pixels stays
        // within that margin, so the strip the last lens uncovered is restored.
        painter.setClipRect(lens.rect.ToQRect().adjusted(-10, 0, 10, 0));
        painter.drawImage(0, 0, picture);
        clasper::PaintLens(painter, picture, inverted, picture.size(), lens);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_LensDrawing)
    ->ArgNames({"mode", "elliptic", "inverted"})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
