// Splash windows: the start-up splash screen revealed in strips, the banner with grey as transparent colour and
// the small shaped waiting window.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <string>

class QTimer;

// The start-up splash: a borderless picture centred on the screen, revealed from left to right in strips of
// 12 pixels, then shown whole until HideSplash. Qt widgets live on the main thread, so the reveal runs from a
// timer there instead of a thread of its own.
class CUltraSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStripWidth = 12;

    CUltraSplash();
    ~CUltraSplash() override;

    // Shows the splash with picture resource id (957: the start-up picture); returns 1.
    int ShowSplashFromResource(int resourceId);
    // Stops the reveal and hides the splash.
    void HideSplash();

    // 1 while strips are revealed, -1 once the whole picture shows.
    int RevealType() const { return m_revealType; }
    int RevealPosition() const { return m_revealPosition; }
    const QImage& Picture() const { return m_picture; }

    // The picture of a splash resource, drawn in code.
    static QImage SplashPicture(int resourceId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Step();

    QImage m_picture;
    QTimer* m_timer = nullptr;
    int m_revealType = -1;
    int m_revealPosition = 0;
    bool m_stop = false;
};

// The process's splash screen.
CUltraSplash& Splash();
// Shows the start-up splash (resource 957).
void ShowStartUpSplash();
// Hides the start-up splash when it is shown.
void HideSplash();

// A banner: a bitmap file in a top-most borderless window, grey RGB(128,128,128) transparent.
class CSplash : public QWidget {
    Q_OBJECT
public:
    CSplash();
    explicit CSplash(const std::string& bitmapPath1252);
    ~CSplash() override;
    // Loads the picture; 1 also when the file does not load (the picture is then empty).
    int SetBitmapFile(const std::string& bitmapPath1252);
    // Closes any open banner, then shows this one centred on the screen.
    void Show();
    // False when no window was open.
    bool Close();
    const QPixmap& Bitmap() const { return m_bitmap; }
    // The banner that receives paints: the last one shown.
    static CSplash* Current();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_bitmap;
};

// The small waiting window shaped from a bitmap, animated through eight pictures by its users' timer 444.
class CTransparentWnd : public QWidget {
    Q_OBJECT
public:
    CTransparentWnd();
    // Creates the window at rect with the shape of the given bitmap (black pixels are cut out).
    void CreateFromBitmap(const QRect& rect, const QImage& shape = QImage());
    // Timer 444's work: next picture, repaint, show and raise.
    void NextPicture();
    int PictureIndex() const { return m_index; }
    // The shape of a bitmap: everything but its black pixels.
    static QRegion ShapeFromBitmap(const QImage& shape, const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_index = 0;
    QPoint m_dragOffset;
};
