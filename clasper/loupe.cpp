// The magnifier's behaviour: settings, start, lens drawing, end, and what its window's events do.
#include "clasper/loupe.h"

#include "clasper/loupe_state.h"
#include "clasper/loupe_window.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QtDebug>

namespace clasper {

LoupeState g_loupeState;
LoupeHandles g_loupeHandles;

namespace {

constexpr int kFirstLensX = 200;
constexpr int kFirstLensY = 200;

// A library can be unloaded while its window is still shown; the window's code would go with it.
struct WindowOnUnload {
    ~WindowOnUnload() {
        if (g_loupeHandles.window && CanShowWindows()) delete g_loupeHandles.window.data();
    }
} g_windowOnUnload;

} // namespace

bool CanShowWindows() {
    // Without a QApplication there is no event loop to drive the window: a full-screen window holding the
    // keyboard and the pointer that nothing answers would lock the screen. So the library refuses rather than
    // create an application of its own.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app != nullptr && !QCoreApplication::closingDown() && QThread::currentThread() == app->thread();
}

void ResetLoupeState() {
    EndLoupe(true);
    g_loupeState = LoupeState();
}

int SetLoupeConfig(int lensWidth, int lensHeight, float zoom, int drawFrame, int elliptic, int lensMode,
                   int invertColours) {
    LoupeConfig& config = g_loupeState.config;
    config.lensWidth = ClampLensSize(lensWidth);
    config.lensHeight = ClampLensSize(lensHeight);
    config.zoom = ClampZoom(zoom);
    config.drawFrame = drawFrame;
    config.elliptic = elliptic;
    config.lensMode = lensMode;
    config.invertColours = invertColours;
    return config.lensMode;
}

int StartLoupe() {
    if (!CanShowWindows()) {
        qWarning("Clasper: the magnifier needs a QApplication and must be started on its thread");
        return 0;
    }
    LoupeWindow* window = g_loupeHandles.window;
    if (window == nullptr) {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPixmap picture = screen ? screen->grabWindow(0) : QPixmap();
        if (picture.isNull()) {
            qWarning("Clasper: the screen could not be captured");
            return 0;
        }
        const QRect geometry = screen->geometry();
        g_loupeHandles.activeBefore = QApplication::activeWindow();
        window = new LoupeWindow(picture.toImage(), geometry);
        g_loupeHandles.window = window;
        g_loupeState.screenWidth = geometry.width();
        g_loupeState.screenHeight = geometry.height();
        g_loupeState.active = 0;
        window->SetActive(false);
        window->show();
        window->raise();
        window->activateWindow();
    }
    // A start while the magnifier is shown keeps its window and its picture of the screen beneath.
    g_loupeState.active = 1;
    window->SetActive(true);
    DrawLensAt(kFirstLensX, kFirstLensY);
    return 1;
}

void DrawLensAt(int x, int y) {
    LoupeState& state = g_loupeState;
    state.centreX = x;
    state.centreY = y;
    state.current = LensRectAt(x, y, state.config.lensWidth, state.config.lensHeight);
    if (g_loupeHandles.window) g_loupeHandles.window->ShowLens(LensPicture{state.current, QPoint(x, y), state.config});
    state.previous = state.current;
}

int DrawLensOnce(int x, int y, int lensWidth, int lensHeight, int zoom, int drawFrame, int elliptic, int lensMode) {
    LoupeConfig& config = g_loupeState.config;
    const LoupeConfig saved = config;
    config.lensWidth = ClampLensSize(lensWidth);
    config.lensHeight = ClampLensSize(lensHeight);
    config.zoom = ClampZoom(static_cast<float>(zoom));
    config.drawFrame = drawFrame;
    config.elliptic = elliptic;
    config.lensMode = lensMode;
    if (CanShowWindows()) DrawLensAt(x, y);
    config = saved;
    return config.lensMode;
}

int RestartLoupe() {
    if (CanShowWindows()) EndLoupe(true);
    return 3;
}

void EndLoupe(bool now) {
    LoupeWindow* window = g_loupeHandles.window;
    g_loupeHandles.window = nullptr;
    if (window == nullptr) return;
    window->Dismiss();
    if (now)
        delete window;
    else
        window->deleteLater();
    // The pupil goes on typing where they were before the magnifier took the keyboard.
    QWidget* before = g_loupeHandles.activeBefore;
    g_loupeHandles.activeBefore = nullptr;
    if (before && before->isVisible()) before->activateWindow();
}

void OnLoupeWheel(int delta, QPoint position) {
    g_loupeState.config.zoom = ZoomAfterWheel(g_loupeState.config.zoom, delta);
    DrawLensAt(position.x(), position.y());
}

void OnLoupeKey(int key) {
    // Every key ends the magnifier. Ctrl and F1 end it like the others and nothing more: ending the caller's
    // event loop as well would close the pupil's editor without saving its text.
    Q_UNUSED(key);
    EndLoupe(false);
}

void OnLoupeMouseMove(QPoint position) {
    if (g_loupeState.active) DrawLensAt(position.x(), position.y());
}

void OnLoupeLeftDown() {
    EndLoupe(false);
}

void OnLoupeClosed(LoupeWindow* window) {
    if (g_loupeHandles.window == window) EndLoupe(false);
}

} // namespace clasper
