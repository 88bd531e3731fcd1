// CPictureEx: a picture control that plays animated GIFs frame by frame, with the GIF block walker that cuts a
// file into one standalone GIF per frame.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>

#include <vector>

class QTimer;

// One frame of a GIF cut out as a GIF of its own, with its place and disposal.
struct GifFrameData {
    QByteArray gif; // header, global colour table, the frame's control extension and image, trailer
    int left = 0, top = 0, width = 0, height = 0;
    int disposal = 0; // bits 2-4 of the graphic-control packed byte
    int delay = 0;    // hundredths of a second, as the file gives it
};

struct GifParse {
    bool isGif = false; // the data starts with "GIF"
    int width = 0, height = 0;
    int globalTableSize = 0; // bytes; 0 without a global colour table
    int backgroundIndex = 0;
    int frameCount = 0;
    std::vector<GifFrameData> frames; // filled only for more than one frame
};

// Walks the blocks of GIF data (never reading past its end) and cuts the frames out.
GifParse ParseGif(const QByteArray& data);

class CPictureEx : public QWidget {
    Q_OBJECT
public:
    struct Frame {
        QImage image;
        int left = 0, top = 0, width = 0, height = 0, disposal = 0, delay = 0;
    };

    explicit CPictureEx(QWidget* parent = nullptr);
    ~CPictureEx() override;

    // A GIF of the program's resources by name (":/morello2/gif/<name>"); false when there is none.
    bool Load(const QString& resourceName);
    // A picture in memory: an animated or still GIF, or any format Qt reads. False when nothing can be shown.
    bool LoadFromData(const QByteArray& data);
    // Starts showing: plays the frames of an animation, or renders the still picture.
    void Draw();
    void Stop();
    void UnLoad();

    void SetFrameDelay(int ms) { m_frameDelay = ms; }
    int FrameCount() const { return static_cast<int>(m_frames.size()); }
    bool IsPlaying() const;
    int CurrentFrame() const { return m_current; }
    const QImage& Image() const { return m_image; }
    QSize PictureSize() const { return m_size; }
    void SetPaintRect(const QRect& rect) { m_paintRect = rect; }

    // One step of the animation (the timer's work).
    void NextFrame();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Dispose(const Frame& frame);

    std::vector<Frame> m_frames;
    QImage m_still;
    QImage m_image;
    QImage m_saved; // the area under a frame with disposal 3
    QSize m_size;
    QColor m_background = Qt::white;
    QRect m_paintRect;
    int m_frameDelay = 100;
    int m_current = 0;
    bool m_ready = false;
    QTimer* m_timer = nullptr;
};
