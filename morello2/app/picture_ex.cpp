// CPictureEx: the GIF block walker, frames decoded by Qt's GIF reader, and the animation on a timer of the
// main thread (widgets are drawn there).
#include "morello2/app/picture_ex.h"

#include <QFile>
#include <QPainter>
#include <QPalette>
#include <QTimer>

namespace {

// Plays GIFs and shows still pictures by composing them on one canvas, m_image, which paintEvent
// copies to the screen. LoadFromData has ParseGif walk the blocks and cut an animation into
// standalone GIFs, which Qt decodes into m_frames; other pictures go to m_still. Draw needs a
// successful load first, and for an animation it starts the timer that calls NextFrame. The
// walkers read through a bounds-checked byte access that gives -1 outside the data, so cut-off
// input ends a walk.
int Byte(const QByteArray& d, int i) {
    return i >= 0 && i < d.size() ? static_cast<unsigned char>(d[i]) : -1;
}

// GIF words are little-endian: bytes 2C 01 give 0x012C, or 300. A missing byte makes the whole
// word -1.
int Word(const QByteArray& d, int i) {
    const int lo = Byte(d, i), hi = Byte(d, i + 1);
    return lo < 0 || hi < 0 ? -1 : lo | (hi << 8);
}

// Length of a run of data sub-blocks at i (with its terminating zero); -1 when it runs past the end.
int SubBlocks(const QByteArray& d, int i) {
    int length = 0;
    for (;;) {
        const int size = Byte(d, i + length);
        // Only size bytes are read. A size that jumps past the end is caught here on the next
        // turn. The bytes 2, a, b, 0 give 3, then 4, which is returned.
        if (size < 0) return -1;
        length += size + 1;
        if (size == 0) return length;
    }
}

// Length of the block at i; 0 for the trailer's own byte handled by the caller; -1 for no block.
int BlockLength(const QByteArray& d, int i) {
    const int b = Byte(d, i);
    if (b == 0x3B) return 1;
    if (b == 0x2C) {
        const int packed = Byte(d, i + 9);
        if (packed < 0) return -1;
        // Ten bytes of image descriptor, then an optional local colour table of three bytes per
        // colour. With packed 0x81 the table has 4 colours, 12 bytes, so length is 22.
        int length = 10 + ((packed & 0x80) ? 3 * (1 << ((packed & 7) + 1)) : 0);
        if (Byte(d, i + length) < 0) return -1; // the LZW minimum code size
        const int data = SubBlocks(d, i + length + 1);
        return data < 0 ? -1 : length + 1 + data;
    }
    if (b != 0x21) return -1;
    const int label = Byte(d, i + 1);
    int fixed = 0;
    // The fixed part counts the introducer, the label and any fixed-size header; data sub-blocks
    // follow it. The graphic control extension has none, so its 8 bytes already include the
    // terminator.
    switch (label) {
    case 0xFF:
        fixed = 14;
        break;
    case 0xFE:
        fixed = 2;
        break;
    case 0xF9:
        return Byte(d, i + 7) < 0 ? -1 : 8;
    case 0x01:
        fixed = 15;
        break;
    default:
        return -1;
    }
    const int data = SubBlocks(d, i + fixed);
    return data < 0 ? -1 : fixed + data;
}

} // namespace

// isGif is set before the size check, so a caller can tell a damaged GIF, with no frames, from
// data of another format.
GifParse ParseGif(const QByteArray& data) {
    GifParse parse;
    if (!data.startsWith("GIF")) return parse;
    parse.isGif = true;
    if (data.size() < 13) return parse;
    parse.width = Word(data, 6);
    parse.height = Word(data, 8);
    const int packed = Byte(data, 10);
    parse.backgroundIndex = Byte(data, 11);
    // Packed 0xF7 gives 256 colours, 768 bytes, so the blocks start at 781.
    if (packed & 0x80) parse.globalTableSize = 3 * (1 << ((packed & 7) + 1));
    const int start = 13 + parse.globalTableSize;
    if (start > data.size()) return parse;
    const QByteArray head = data.left(start);

    // First walk: count the frames.
    for (int i = start; i < data.size();) {
        const int length = BlockLength(data, i);
        if (length <= 0) break;
        if (Byte(data, i) == 0x2C) ++parse.frameCount;
        if (Byte(data, i) == 0x3B) break;
        i += length;
    }
    // A single picture needs no cutting; the caller decodes the original data.
    if (parse.frameCount < 2) return parse;

    // Second walk: a standalone GIF per frame.
    QByteArray control;
    // The stop conditions match the first walk, so this one cuts exactly frameCount frames.
    for (int i = start; i < data.size();) {
        const int length = BlockLength(data, i);
        if (length <= 0 || Byte(data, i) == 0x3B) break;
        if (Byte(data, i) == 0x21 && Byte(data, i + 1) == 0xF9) {
            control = data.mid(i, length);
        } else if (Byte(data, i) == 0x2C) {
            GifFrameData frame;
            // The head carries the logical screen size and global colour table, which the frame
            // needs to decode alone at its place.
            frame.gif = head + control + data.mid(i, length) + QByteArray(1, '\x3B');
            frame.left = Word(data, i + 1);
            frame.top = Word(data, i + 3);
            frame.width = Word(data, i + 5);
            frame.height = Word(data, i + 7);
            if (!control.isEmpty()) {
                // Packed 0x09 shifted right by two is 2, so the disposal is 2.
                frame.disposal = (Byte(control, 3) >> 2) & 7;
                frame.delay = Word(control, 4);
            }
            parse.frames.push_back(frame);
            // A control extension applies to one image only; keeping it would pass its disposal
            // and delay to the next frame.
            control.clear();
        }
        i += length;
    }
    return parse;
}

CPictureEx::CPictureEx(QWidget* parent) : QWidget(parent) {
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CPictureEx::NextFrame);
}

CPictureEx::~CPictureEx() {
    UnLoad();
}

bool CPictureEx::Load(const QString& resourceName) {
    QFile file(QStringLiteral(":/morello2/gif/") + resourceName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return LoadFromData(file.readAll());
}

// The old picture is dropped first, so a failed load leaves the control not ready and Draw does
// nothing.
bool CPictureEx::LoadFromData(const QByteArray& data) {
    UnLoad();
    const GifParse parse = ParseGif(data);
    if (!parse.isGif) {
        if (!m_still.loadFromData(data)) return false;
        m_size = m_still.size();
    } else if (parse.frameCount == 0) {
        return false;
    } else if (parse.frameCount == 1) {
        if (!m_still.loadFromData(data, "GIF")) return false;
        m_size = QSize(parse.width, parse.height);
    } else {
        for (const GifFrameData& cut : parse.frames) {
            Frame frame;
            // A frame the reader rejects is left out; the others still play.
            if (!frame.image.loadFromData(cut.gif, "GIF")) continue;
            frame.left = cut.left;
            frame.top = cut.top;
            frame.width = cut.width;
            frame.height = cut.height;
            frame.disposal = cut.disposal;
            frame.delay = cut.delay;
            m_frames.push_back(std::move(frame));
        }
        // Should one frame alone survive decoding, Draw renders it as a still picture.
        if (m_frames.empty()) return false;
        m_size = QSize(parse.width, parse.height);
    }
    resize(m_size);
    m_background = palette().color(QPalette::Button);
    m_image = QImage(m_size, QImage::Format_ARGB32);
    m_image.fill(palette().color(QPalette::Window));
    m_ready = true;
    return true;
}

void CPictureEx::Draw() {
    if (!m_ready) return;
    if (m_frames.size() > 1) {
        m_current = 0;
        NextFrame();
        // A zero interval would fire on each pass of the event loop, hence the minimum of 1 ms. A
        // changed frame delay takes effect at the next Draw.
        m_timer->start(std::max(1, m_frameDelay));
        return;
    }
    QPainter p(&m_image);
    if (!m_frames.empty())
        p.drawImage(QRect(QPoint(0, 0), m_size), m_frames.front().image);
    else
        p.drawImage(QRect(QPoint(0, 0), m_size), m_still);
    update();
}

// Disposal 2 fills the frame's area with the background and 3 puts the saved pixels back; other
// values leave the canvas alone.
void CPictureEx::Dispose(const Frame& frame) {
    QPainter p(&m_image);
    const QRect area(frame.left, frame.top, frame.width, frame.height);
    if (frame.disposal == 2) p.fillRect(area, m_background);
    if (frame.disposal == 3 && !m_saved.isNull()) p.drawImage(area.topLeft(), m_saved);
}

void CPictureEx::NextFrame() {
    if (m_frames.empty()) return;
    // m_current is the index of the next frame to draw. With three frames it rests at 3 after the
    // last one, and the following call wraps to 0 on a cleared canvas.
    if (m_current >= static_cast<int>(m_frames.size())) {
        m_current = 0;
        m_image.fill(m_background);
    }
    const Frame& frame = m_frames[static_cast<std::size_t>(m_current)];
    const QRect area(frame.left, frame.top, frame.width, frame.height);
    // The copy must be taken before the frame is drawn, or it would hold the frame's own pixels.
    if (frame.disposal == 3) m_saved = m_image.copy(area);
    {
        QPainter p(&m_image);
        // A cut frame is a whole logical screen; its own picture lies at its place.
        p.drawImage(area, frame.image, area);
    }
    update();
    ++m_current;
    if (m_current < static_cast<int>(m_frames.size())) Dispose(frame);
}

bool CPictureEx::IsPlaying() const {
    return m_timer->isActive();
}

// The canvas and m_current stay as they are, so the last composed image remains visible; Draw
// starts again from frame 0.
void CPictureEx::Stop() {
    m_timer->stop();
}

void CPictureEx::UnLoad() {
    Stop();
    m_frames.clear();
    m_still = QImage();
    m_image = QImage();
    m_saved = QImage();
    m_background = Qt::white;
    m_ready = false;
}

void CPictureEx::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // With a paint rectangle set, only that part of the canvas is drawn, at its own position and
    // unscaled.
    if (m_paintRect.isEmpty())
        p.drawImage(0, 0, m_image);
    else
        p.drawImage(m_paintRect.topLeft(), m_image, m_paintRect);
}
