// The main window's placement record: encoded, decoded, taken from a window and given back to it.
#include "morello2/frame/window_placement.h"

#include <QWidget>

#include <array>
#include <cstdint>

namespace {

// Turns a window's placement into a fixed-size record of 32-bit little-endian integers and back,
// and moves it between a QWidget and that record. PlacementOf reads the window and
// EncodeWindowPlacement writes the bytes; later DecodeWindowPlacement checks and reads them, and
// ApplyPlacement sets the window if the position suits the screen. Encoding and decoding must keep
// the same order of values, the record's own size first.
constexpr int kValues = kWindowPlacementSize / 4;
// A placement whose window starts this close to the screen's right or bottom edge is left aside.
constexpr int kVisibleMargin = 201;

} // namespace

// The rectangle is stored as edges, right being left plus width: left 100 and width 800 give 900.
// QRect::right() would give 899 and lose a pixel on each round trip.
std::string EncodeWindowPlacement(const WindowPlacement& p) {
    const std::array<std::int32_t, kValues> values = {kWindowPlacementSize,
                                                      p.flags,
                                                      p.showCmd,
                                                      p.minPosition.x(),
                                                      p.minPosition.y(),
                                                      p.maxPosition.x(),
                                                      p.maxPosition.y(),
                                                      p.normal.left(),
                                                      p.normal.top(),
                                                      p.normal.left() + p.normal.width(),
                                                      p.normal.top() + p.normal.height()};
    std::string bytes;
    bytes.reserve(kWindowPlacementSize);
    for (std::int32_t value : values) {
        // Shifting the unsigned form keeps the byte order independent of the machine: 300 becomes
        // 2C 01 00 00, and -1 becomes four FF bytes.
        const auto u = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((u >> shift) & 0xFF));
    }
    return bytes;
}

std::optional<WindowPlacement> DecodeWindowPlacement(std::string_view bytes) {
    // The exact length is required before any byte is indexed below.
    if (bytes.size() != static_cast<std::size_t>(kWindowPlacementSize)) return std::nullopt;
    std::array<std::int32_t, kValues> v{};
    for (int i = 0; i < kValues; ++i) {
        // Rebuilt from the highest byte down. The cast to unsigned char stops a byte such as FF
        // from spreading its sign over the other bits.
        std::uint32_t u = 0;
        for (int b = 3; b >= 0; --b)
            u = (u << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i * 4 + b)]);
        v[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(u);
    }
    // The record must also state its own size, which rejects other data of the right length.
    if (v[0] != kWindowPlacementSize) return std::nullopt;
    WindowPlacement p;
    p.flags = v[1];
    p.showCmd = v[2];
    p.minPosition = QPoint(v[3], v[4]);
    p.maxPosition = QPoint(v[5], v[6]);
    // Width and height come back as differences of the edges: 900 - 100 gives 800.
    p.normal = QRect(QPoint(v[7], v[8]), QSize(v[9] - v[7], v[10] - v[8]));
    return p;
}

WindowPlacement PlacementOf(const QWidget& window) {
    WindowPlacement p;
    const Qt::WindowStates state = window.windowState();
    // Minimised is tested first, as a window can carry both states; the flag set below then keeps
    // the maximised one.
    p.showCmd = state & Qt::WindowMinimized   ? kShowMinimised
                : state & Qt::WindowMaximized ? kShowMaximised
                                              : kShowNormal;
    // Windows' flag that a minimised window comes back maximised.
    if ((state & Qt::WindowMinimized) && (state & Qt::WindowMaximized)) p.flags = 2;
    // In these states the current geometry is not the one to return to, so the normal one is
    // recorded. Full screen is saved as kShowNormal.
    p.normal = state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen) ? window.normalGeometry()
                                                                                          : window.geometry();
    if (!p.normal.isValid()) p.normal = window.geometry();
    return p;
}

// Returns false before touching the window when the placement is refused, so the caller can place
// it otherwise.
bool ApplyPlacement(QWidget& window, const WindowPlacement& p, const QSize& screenSize) {
    const QPoint at = p.normal.topLeft();
    // On a screen 1920 wide, a left edge of 1719 is accepted and 1720 refused; negative positions
    // are refused too.
    if (at.x() < 0 || at.x() > screenSize.width() - kVisibleMargin || at.y() < 0 ||
        at.y() > screenSize.height() - kVisibleMargin)
        return false;
    if (p.normal.width() <= 0 || p.normal.height() <= 0) return false;
    // Set before maximising, so that the window has this rectangle to return to when it is
    // restored.
    window.setGeometry(p.normal);
    // A window closed minimised opens as it was before: a pupil would not find a minimised editor.
    if (p.showCmd == kShowMaximised || (p.showCmd == kShowMinimised && (p.flags & 2)))
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return true;
}
