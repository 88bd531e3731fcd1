// Benchmark of the lens that follows the spoken word: for each word, the text area is repainted and copied and the
// lens drawn over it, on a 50-page text in a window of a classroom screen's size.
#include "morello2/tools/magnifier_windows.h"
#include "platform/richedit/rich_edit.h"

#include <QApplication>
#include <QPainter>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <string>

namespace {

void EnsureApp() {
    static int argc = 1;
    static char name[] = "bench_follow_lens";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// One word: the lens moved onto it (a fresh picture of the text area) and drawn once, as the screen shows it.
void BM_FollowLensPerWord(benchmark::State& state) {
    EnsureApp();
    platform::RichEdit text;
    std::string page;
    while (page.size() < 50 * 3000)
        page += "Le petit chat dort sur le tapis du salon pendant que la pluie tombe sur le jardin. ";
    text.SetText(page);
    text.resize(1200, 800);
    text.show();
    QApplication::processEvents();
    CImageWnd image(text.viewport());
    image.highResolution = state.range(0);
    QImage screen(400, 200, QImage::Format_RGB32);
    int x = 40;
    for (auto _ : state) {
        image.lensWidth = 90;
        image.lensHeight = 27;
        image.MoveLens(90, 27, x, 200);
        QPainter painter(&screen);
        image.Lens()->DrawLens(painter);
        x = x > 1000 ? 40 : x + 60;
    }
}
BENCHMARK(BM_FollowLensPerWord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
