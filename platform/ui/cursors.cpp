// Cursors drawn in code. Sizes and colours are chosen to be seen by children with low vision: large pointers
// with a contrasting outline, some with a halo that pulses or a ring that turns.
#include "platform/ui/cursors.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cmath>

namespace platform::ui {
namespace {

// Draws mouse pointers from a table and puts them on a widget or on the whole program. Each table
// row gives shape, size, colours and motion; CursorById turns it into frames with a hot spot and
// keeps them in a cache. A widget's animated pointer is driven by a timer that is a child of the
// widget, while the program-wide one lives in Qt's override stack with a timer on the application.
// Both timers step through ready frames and draw nothing. QPixmap and QCursor need the application
// object, so pointers can be asked for only once it exists.
enum class Shape { Arrow, IBeam, Cross, Hand, Target };
enum class Motion { None, Pulse, Ring, Blink };

// One pointer's recipe. The size is the side of the square the shape is drawn in, without the
// margin added around it; frameMs counts only when there is a motion.
struct CursorDrawing {
    int id;
    Shape shape;
    int size;
    QRgb fill;
    QRgb outline;
    QRgb halo; ///< 0 for none
    Motion motion;
    int frameMs;
    bool speaker; ///< the click-to-read pointers carry a small loudspeaker
};

// qRgb sets the alpha byte to 255, so even black is 0xff000000 and no colour in the table can be
// mistaken for none.
constexpr QRgb kNone = 0;

// The table of every drawn pointer, by resource id.
const std::array<CursorDrawing, 37> kCursors = {{
    // static enlarged pointers, first column
    {2872, Shape::Arrow, 48, qRgb(0, 0, 0), qRgb(255, 255, 255), kNone, Motion::None, 0, false},
    {2876, Shape::Arrow, 48, qRgb(255, 255, 255), qRgb(0, 0, 0), kNone, Motion::None, 0, false},
    {2880, Shape::Arrow, 64, qRgb(255, 221, 0), qRgb(0, 0, 0), kNone, Motion::None, 0, false},
    {2884, Shape::Arrow, 64, qRgb(220, 30, 30), qRgb(255, 255, 255), kNone, Motion::None, 0, false},
    {2888, Shape::Arrow, 64, qRgb(20, 90, 220), qRgb(255, 255, 255), kNone, Motion::None, 0, false},
    {2892, Shape::Arrow, 96, qRgb(20, 160, 60), qRgb(255, 255, 255), kNone, Motion::None, 0, false},
    {2896, Shape::Arrow, 96, qRgb(0, 0, 0), qRgb(255, 255, 255), kNone, Motion::None, 0, false},
    // static enlarged pointers, second column
    {2908, Shape::IBeam, 48, qRgb(0, 0, 0), qRgb(255, 255, 255), kNone, Motion::None, 0, false},
    {2909, Shape::IBeam, 64, qRgb(20, 90, 220), qRgb(255, 255, 255), kNone, Motion::None, 0, false},
    {2910, Shape::Arrow, 48, qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 235, 0), Motion::None, 0, false},
    {2911, Shape::Arrow, 48, qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 105, 180), Motion::None, 0, false},
    {2912, Shape::Cross, 64, qRgb(220, 30, 30), qRgb(255, 255, 255), kNone, Motion::None, 0, false},
    {2913, Shape::Hand, 64, qRgb(255, 255, 255), qRgb(0, 0, 0), kNone, Motion::None, 0, false},
    {2914, Shape::Arrow, 80, qRgb(255, 140, 0), qRgb(0, 0, 0), kNone, Motion::None, 0, false},
    {2915, Shape::Arrow, 80, qRgb(130, 50, 170), qRgb(255, 255, 255), kNone, Motion::None, 0, false},
    // animated pointers
    {2874, Shape::Arrow, 48, qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 235, 0), Motion::Pulse, 120, false},
    {2878, Shape::Arrow, 48, qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(0, 200, 255), Motion::Pulse, 120, false},
    {2882, Shape::Arrow, 64, qRgb(255, 221, 0), qRgb(0, 0, 0), qRgb(255, 80, 80), Motion::Pulse, 120, false},
    {2886, Shape::Arrow, 64, qRgb(220, 30, 30), qRgb(255, 255, 255), qRgb(255, 200, 0), Motion::Ring, 100, false},
    {2890, Shape::Arrow, 64, qRgb(20, 90, 220), qRgb(255, 255, 255), qRgb(120, 220, 120), Motion::Ring, 100, false},
    {2894, Shape::Arrow, 96, qRgb(20, 160, 60), qRgb(255, 255, 255), qRgb(255, 235, 0), Motion::Pulse, 120, false},
    {2898, Shape::Arrow, 96, qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 105, 180), Motion::Ring, 100, false},
    {2945, Shape::Arrow, 64, qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 160, 255), Motion::Ring, 80, false},
    {1946, Shape::Arrow, 48, qRgb(255, 40, 40), qRgb(255, 255, 255), kNone, Motion::Blink, 300, false},
    {1947, Shape::Arrow, 64, qRgb(40, 120, 255), qRgb(255, 255, 255), kNone, Motion::Blink, 300, false},
    {1948, Shape::Arrow, 64, qRgb(255, 200, 0), qRgb(0, 0, 0), kNone, Motion::Blink, 300, false},
    {1949, Shape::IBeam, 64, qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 235, 0), Motion::Pulse, 150, false},
    {1950, Shape::Hand, 64, qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 235, 0), Motion::Pulse, 150, false},
    {1951, Shape::Arrow, 96, qRgb(130, 50, 170), qRgb(255, 255, 255), qRgb(255, 200, 0), Motion::Ring, 100, false},
    // click-to-read pointers
    {2873, Shape::Arrow, 32, qRgb(0, 0, 0), qRgb(255, 255, 255), kNone, Motion::None, 0, true},
    {2877, Shape::Arrow, 32, qRgb(20, 90, 220), qRgb(255, 255, 255), kNone, Motion::None, 0, true},
    {2881, Shape::Arrow, 32, qRgb(20, 160, 60), qRgb(255, 255, 255), kNone, Motion::None, 0, true},
    {2885, Shape::Arrow, 32, qRgb(220, 30, 30), qRgb(255, 255, 255), kNone, Motion::None, 0, true},
    {2889, Shape::Arrow, 32, qRgb(255, 140, 0), qRgb(0, 0, 0), kNone, Motion::None, 0, true},
    {2893, Shape::Arrow, 32, qRgb(130, 50, 170), qRgb(255, 255, 255), kNone, Motion::None, 0, true},
    {2897, Shape::Hand, 32, qRgb(255, 255, 255), qRgb(0, 0, 0), kNone, Motion::None, 0, true},
    // the target dragged from the dictation bar onto the window that will receive the dictated text
    {113, Shape::Target, 40, qRgb(220, 30, 30), qRgb(255, 255, 255), kNone, Motion::None, 0, false},
}};

// The place in this list is the choice number less one: choice 8 is index 7, id 2908. Inserting an
// id in the middle shifts every later choice, and each id needs a row in kCursors, or CursorById
// finds nothing.
constexpr std::array<int, kEnlargedCursorCount> kEnlargedIds = {
    2872, 2876, 2880, 2884, 2888, 2892, 2896,       // 1-7
    2908, 2909, 2910, 2911, 2912, 2913, 2914, 2915, // 8-15
    2874, 2878, 2882, 2886, 2890, 2894, 2898,       // 16-22
    2945,                                           // 23
    1946, 1947, 1948, 1949, 1950, 1951,             // 24-29
};

// Shared by all motions, so a full turn or pulse takes eight times frameMs: 960 ms at 120 ms a
// frame.
constexpr int kAnimationFrames = 8;

const CursorDrawing* Find(int id) {
    for (const CursorDrawing& drawing : kCursors)
        if (drawing.id == id) return &drawing;
    return nullptr;
}

// Builds the outline in a square of side s with its corner at 0, 0, in fractions of s. HotSpot
// repeats some of these positions: moving a fingertip or a centre here means moving it there too.
QPainterPath ShapePath(Shape shape, double s) {
    QPainterPath path;
    switch (shape) {
    case Shape::Arrow:
        path.moveTo(0, 0);
        path.lineTo(0, 0.78 * s);
        path.lineTo(0.19 * s, 0.62 * s);
        path.lineTo(0.33 * s, 0.94 * s);
        path.lineTo(0.46 * s, 0.88 * s);
        path.lineTo(0.32 * s, 0.57 * s);
        path.lineTo(0.56 * s, 0.57 * s);
        path.closeSubpath();
        break;
    case Shape::IBeam: {
        const double w = 0.10 * s;
        path.addRect(0.5 * s - w / 2, 0.12 * s, w, 0.76 * s);
        path.addRect(0.30 * s, 0.06 * s, 0.40 * s, w);
        path.addRect(0.30 * s, 0.84 * s, 0.40 * s, w);
        break;
    }
    case Shape::Cross: {
        const double w = 0.10 * s;
        path.addRect(0.5 * s - w / 2, 0.04 * s, w, 0.92 * s);
        path.addRect(0.04 * s, 0.5 * s - w / 2, 0.92 * s, w);
        // The bars cross; under the default odd-even rule the square where they overlap would be
        // left unfilled.
        path.setFillRule(Qt::WindingFill);
        break;
    }
    case Shape::Hand:
        // A raised forefinger over a palm.
        path.addRoundedRect(0.30 * s, 0.04 * s, 0.16 * s, 0.55 * s, 0.08 * s, 0.08 * s);
        path.addRoundedRect(0.22 * s, 0.42 * s, 0.56 * s, 0.50 * s, 0.14 * s, 0.14 * s);
        path.setFillRule(Qt::WindingFill);
        // Merges finger and palm into one outline, so the pen does not draw the edges inside the
        // hand. It goes by the fill rule, which is therefore set first.
        path = path.simplified();
        break;
    case Shape::Target: {
        // A ring crossed by two bars whose ends stand out of it: the point at its centre is the one aimed at.
        QPainterPath ring;
        ring.addEllipse(QRectF(0.14 * s, 0.14 * s, 0.72 * s, 0.72 * s));
        QPainterPath hole;
        hole.addEllipse(QRectF(0.26 * s, 0.26 * s, 0.48 * s, 0.48 * s));
        const double w = 0.09 * s;
        QPainterPath bars;
        bars.addRect(0.5 * s - w / 2, 0.02 * s, w, 0.36 * s);
        bars.addRect(0.5 * s - w / 2, 0.62 * s, w, 0.36 * s);
        bars.addRect(0.02 * s, 0.5 * s - w / 2, 0.36 * s, w);
        bars.addRect(0.62 * s, 0.5 * s - w / 2, 0.36 * s, w);
        // The ring's outer edge runs from 0.14 to 0.86 and the bars from 0.02 to 0.98, so they
        // stand out by 0.12 of the size. They stop at 0.38 and 0.62, which leaves the aimed point
        // open.
        path = ring.subtracted(hole).united(bars);
        break;
    }
    }
    return path;
}

QPoint HotSpot(Shape shape, int margin, int size) {
    switch (shape) {
    case Shape::Arrow:
        return {margin, margin};
    case Shape::IBeam:
    case Shape::Cross:
    case Shape::Target:
        return {margin + size / 2, margin + size / 2};
    case Shape::Hand:
        // The fingertip: the finger spans 0.30 to 0.46, so its middle is 0.38. Size 64 with margin
        // 16 gives x = 16 + 24 = 40 and y = 16 + 3 = 19.
        return {margin + int(0.38 * size), margin + int(0.05 * size)};
    }
    return {margin, margin};
}

QPixmap DrawFrame(const CursorDrawing& drawing, int frame) {
    // CursorById works out the same margin for the hot spot, so a change here must be made there
    // as well. Size 48 with a halo gives a margin of 12 and a picture 72 pixels wide; without a
    // halo, 2 and 52.
    const int margin = drawing.halo ? drawing.size / 4 : 2;
    const int side = drawing.size + 2 * margin;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double phase = double(frame) / kAnimationFrames;
    if (drawing.halo) {
        QColor halo(drawing.halo);
        double radius = drawing.size / 3.0;
        // Comes to 0.95 + 0.25 sin, so the radius swings between 0.70 and 1.20 of its base. At
        // size 48 the base is 16: frame 0 gives 15.2, frame 2 gives 19.2 and frame 6 gives 11.2.
        if (drawing.motion == Motion::Pulse) radius *= 0.7 + 0.5 * std::sin(phase * 2 * M_PI) * 0.5 + 0.25;
        const QPointF centre(margin, margin);
        if (drawing.motion == Motion::Ring) {
            painter.setPen(QPen(halo, std::max(3.0, drawing.size / 12.0), Qt::SolidLine, Qt::RoundCap));
            const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
            // Angles are in sixteenths of a degree, anticlockwise. The negative start moves the
            // 240 degree arc 45 degrees clockwise with each frame.
            painter.drawArc(ring, int(-phase * 360 * 16), 240 * 16);
        } else {
            halo.setAlpha(150);
            painter.setPen(Qt::NoPen);
            painter.setBrush(halo);
            painter.drawEllipse(centre, radius, radius);
        }
    }
    QColor fill(drawing.fill);
    // Odd frames are the light ones, so at 300 ms a frame one blink lasts 600 ms and the eight
    // frames hold four.
    if (drawing.motion == Motion::Blink && frame % 2 == 1) fill = fill.lighter(170);
    // The halo is placed in picture coordinates; the shape and the loudspeaker after it start from
    // the margin. This order also paints the shape over the halo.
    painter.translate(margin, margin);
    const QPainterPath path = ShapePath(drawing.shape, drawing.size);
    painter.setPen(
        QPen(QColor(drawing.outline), std::max(1.5, drawing.size / 20.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(path);
    if (drawing.speaker) {
        // A loudspeaker beside the tip says the click reads aloud.
        const double s = drawing.size;
        QPainterPath speaker;
        speaker.moveTo(0.55 * s, 0.12 * s);
        speaker.lineTo(0.66 * s, 0.12 * s);
        speaker.lineTo(0.80 * s, 0.0);
        speaker.lineTo(0.80 * s, 0.40 * s);
        speaker.lineTo(0.66 * s, 0.28 * s);
        speaker.lineTo(0.55 * s, 0.28 * s);
        speaker.closeSubpath();
        painter.setPen(QPen(QColor(drawing.outline), 1));
        painter.setBrush(QColor(drawing.fill));
        painter.drawPath(speaker);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(drawing.fill), std::max(1.5, s / 20)));
        painter.drawArc(QRectF(0.72 * s, 0.04 * s, 0.24 * s, 0.32 * s), -60 * 16, 120 * 16);
    }
    return pixmap;
}

// A pointer once drawn stays here for the rest of the run, so a later request only copies ready
// frames.
QHash<int, DrawnCursor>& Cache() {
    static QHash<int, DrawnCursor> cache;
    return cache;
}

// Cycles an animated pointer's frames on its widget.
class CursorAnimator : public QTimer {
public:
    CursorAnimator(QWidget* widget, DrawnCursor cursor)
        : QTimer(widget), m_widget(widget), m_cursor(std::move(cursor)) {
        // ClearWidgetCursor finds the timer by this name, so the two strings must match.
        setObjectName(QStringLiteral("platform_ui_cursor_animator"));
        connect(this, &QTimer::timeout, this, [this] {
            // The widget is the timer's parent, so the timer dies with it and m_widget stays
            // valid. SetWidgetCursor has already shown frame 0, hence the first tick shows frame
            // 1; after frame 7 comes 0.
            m_frame = (m_frame + 1) % int(m_cursor.frames.size());
            m_widget->setCursor(m_cursor.frames[size_t(m_frame)]);
        });
        // An interval of 0 would fire on every pass of the event loop, hence the lower bound.
        start(std::max(20, m_cursor.frameMs));
    }

private:
    QWidget* m_widget;
    DrawnCursor m_cursor;
    int m_frame = 0;
};

// The program-wide pointer: the bottom of the application's override stack, animated by a timer that changes it
// only while it is the one on top.
struct ApplicationPointerState {
    DrawnCursor cursor;
    int frame = 0;
    bool pushed = false;
    QPointer<QTimer> timer;
};

ApplicationPointerState& PointerState() {
    static ApplicationPointerState state;
    return state;
}

// Qt gives out only the top of its override stack, so whether it is ours is told by comparing it
// with our frames; all are tried because the animation may stand at any of them. An empty stack
// gives null.
bool OursOnTop(const ApplicationPointerState& state) {
    const QCursor* top = QApplication::overrideCursor();
    if (!top || state.cursor.frames.empty()) return false;
    for (const QCursor& frame : state.cursor.frames)
        if (*top == frame) return true;
    return false;
}

} // namespace

int EnlargedCursorId(int choice) {
    // Choices count from 1. Anything outside the range gives 0, an id the table does not have, so
    // CursorById returns no pointer for it.
    if (choice < 1 || choice > kEnlargedCursorCount) return 0;
    return kEnlargedIds[size_t(choice - 1)];
}

std::optional<DrawnCursor> CursorById(int id) {
    auto& cache = Cache();
    if (auto it = cache.find(id); it != cache.end()) return *it;
    const CursorDrawing* drawing = Find(id);
    if (!drawing) return std::nullopt;
    DrawnCursor cursor;
    const int frames = drawing->motion == Motion::None ? 1 : kAnimationFrames;
    const int margin = drawing->halo ? drawing->size / 4 : 2;
    for (int frame = 0; frame < frames; ++frame) {
        const QPoint hot = HotSpot(drawing->shape, margin, drawing->size);
        cursor.frames.emplace_back(DrawFrame(*drawing, frame), hot.x(), hot.y());
    }
    cursor.frameMs = drawing->motion == Motion::None ? 0 : drawing->frameMs;
    cache.insert(id, cursor);
    return cursor;
}

QPixmap CursorPicture(int id) {
    const CursorDrawing* drawing = Find(id);
    if (!drawing) return {};
    return DrawFrame(*drawing, 0);
}

void SetWidgetCursor(QWidget* widget, const DrawnCursor& cursor) {
    if (!widget || cursor.frames.empty()) return;
    // An animator left from before would put its own frame back at the next tick. An empty cursor
    // has already returned above and leaves the present one in place.
    ClearWidgetCursor(widget);
    widget->setCursor(cursor.frames.front());
    if (cursor.IsAnimated()) new CursorAnimator(widget, cursor);
}

void ClearWidgetCursor(QWidget* widget) {
    if (!widget) return;
    // Only direct children are searched: widgets inside this one keep their own animators.
    for (QTimer* timer :
         widget->findChildren<QTimer*>(QStringLiteral("platform_ui_cursor_animator"), Qt::FindDirectChildrenOnly))
        delete timer;
    widget->unsetCursor();
}

void SetApplicationPointer(const DrawnCursor& cursor) {
    ApplicationPointerState& state = PointerState();
    if (state.timer) {
        state.timer->stop();
        delete state.timer;
    }
    // Read before state.cursor is replaced, because the test compares the top of the stack with
    // the frames now in use.
    const bool onTop = OursOnTop(state);
    if (cursor.frames.empty()) {
        // Ours is taken away only when it is on top; a pointer pushed above it would be lost otherwise.
        if (state.pushed && onTop) QApplication::restoreOverrideCursor();
        state = {};
        return;
    }
    // Changing the top entry in place keeps a single entry of ours, which one
    // restoreOverrideCursor takes away; a push at each call would pile them up.
    if (state.pushed && onTop)
        QApplication::changeOverrideCursor(cursor.frames.front());
    else if (!state.pushed)
        QApplication::setOverrideCursor(cursor.frames.front());
    state.cursor = cursor;
    state.frame = 0;
    state.pushed = true;
    if (cursor.IsAnimated() && qApp) {
        state.timer = new QTimer(qApp);
        QObject::connect(state.timer, &QTimer::timeout, [] {
            // The state is fetched anew at each tick. While another pointer is on top the frame
            // number stands still, so the animation goes on where it left off.
            ApplicationPointerState& s = PointerState();
            if (!OursOnTop(s)) return; // a wait pointer stands above it
            s.frame = (s.frame + 1) % int(s.cursor.frames.size());
            QApplication::changeOverrideCursor(s.cursor.frames[size_t(s.frame)]);
        });
        state.timer->start(std::max(20, cursor.frameMs));
    }
}

} // namespace platform::ui
