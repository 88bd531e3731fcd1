// The translucent capture box that follows the pointer, and the frame flashed around found text.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <functional>

class CaptureBox : public QWidget {
    Q_OBJECT
public:
    CaptureBox();

    void begin();
    void end();
    // The box without its 1-pixel border, in screen coordinates.
    QRect captureRect() const;
    // Shows the box around rect for 500 ms.
    void flash(const QRect& rect);

    // The pointer position the box follows; the desktop's pointer unless a test replaces it.
    static void setCursorSource(std::function<QPoint()> source);
    static QPoint cursorPosition();

    // Runs one follow tick at once (the timer runs it every 10 ms).
    void followMouse();
    void onInput(int id);

    QColor backgroundColor{255, 0, 0, 64};
    QColor borderColor{255, 0, 0, 255};
    bool backgroundEnabled = true;
    bool borderEnabled = true;

signals:
    void captured();
    void moved();
    void stoppedMoving();
    void cancel();

public slots:
    void turnOnBackground();
    void turnOffBackground();

    // True when the tint is drawn (a compositing desktop); otherwise only the border is part of the window.
    bool tintShown() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBox(int left, int top, int width, int height);
    void updateShape();

    QTimer followTimer;
    int anchorX = 0;
    int anchorY = 0;
    QSize savedSize;
    int lastCursorX = -1;
    int lastCursorY = -1;
    QTimer flashTimer;
    QTimer stopTimer;
};
