// What the magnifier's X11 tests share: a known picture shown over the whole screen, screen grabs, checks of
// the lens against the magnified picture, fake pointer and key input, and bounded waits.
#pragma once

#include "platform/input/input_service.h"
#include "platform/input/virtual_keys.h"
#include "support/bounded_wait.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace clasper_test {

/// Blocks of 40 x 40 pixels, each of its own colour, with a white band of black French text.
QImage KnownPicture(QSize size);

/// A frameless window showing `picture` over the whole screen.
class PictureWindow : public QWidget {
public:
    explicit PictureWindow(QImage picture);
    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage m_picture;
};

using tellaro_test::WaitFor;

/// The whole screen as the X server shows it.
QImage GrabScreen();

/// The magnifier window if one is shown.
QWidget* ShownMagnifier();

/// What a lens should show.
struct LensExpectation {
    QPoint centre;
    QSize size;
    float zoom = 2.0f;
    bool elliptic = false;
    bool inverted = false;
};

struct CheckReport {
    int checked = 0;
    int mismatches = 0;
    QString first; // the first mismatch, for the failure message

    bool Passed(int atLeast) const { return mismatches == 0 && checked >= atLeast; }
};

/// Samples the inside of the lens (away from the crosshair and the frame) and compares each pixel with the
/// picture at centre + (pixel - centre) / zoom, where the picture is uniform enough for the comparison to
/// ignore smoothing.
CheckReport CheckLensInside(const QImage& screen, const QImage& picture, const LensExpectation& lens);

/// Samples a ring just outside the lens (and, for an ellipse, its bounding box's corners): the picture as is.
CheckReport CheckAroundLens(const QImage& screen, const QImage& picture, const LensExpectation& lens);

/// Samples the whole screen against the picture.
CheckReport CheckScreenShows(const QImage& screen, const QImage& picture);

/// Pointer, buttons and keys through the suite's input layer, as a user's would arrive.
class FakeInput {
public:
    FakeInput();
    ~FakeInput();
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    void MovePointer(int x, int y);
    void Click(unsigned button);
    /// Presses and releases the key of a Windows virtual-key code.
    void PressKey(int virtualKey);
    void Wheel(bool up) { Click(up ? 4 : 5); }

private:
    std::unique_ptr<platform::input::InputService> m_input;
};

/// Saves `image` as `name` in the folder named by TELLARO_SCREENSHOT_DIR, when it is set.
void SaveScreenshot(const QImage& image, const QString& name);

} // namespace clasper_test
