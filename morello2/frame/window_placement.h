// The main window's placement as the 44-byte record the settings keep ("WP"): length, flags, show state, the
// minimised and maximised positions and the normal rectangle, each a little-endian 32-bit integer.
#pragma once

#include <QPoint>
#include <QRect>

#include <optional>
#include <string>
#include <string_view>

class QWidget;

inline constexpr int kWindowPlacementSize = 44;
inline constexpr int kShowNormal = 1, kShowMinimised = 2, kShowMaximised = 3;

struct WindowPlacement {
    int flags = 0;
    int showCmd = kShowNormal;
    QPoint minPosition{-1, -1};
    QPoint maxPosition{-1, -1};
    QRect normal; // the window's rectangle when neither minimised nor maximised

    bool operator==(const WindowPlacement&) const = default;
};

std::string EncodeWindowPlacement(const WindowPlacement& placement);
// The record of exactly 44 bytes whose length field says 44; nothing for anything else.
std::optional<WindowPlacement> DecodeWindowPlacement(std::string_view bytes);

// The placement of a window now.
WindowPlacement PlacementOf(const QWidget& window);
// Puts the window where the placement says, unless its normal rectangle starts outside the screen (left beyond
// screenSize.width() - 201, top beyond screenSize.height() - 201, or either below 0). True when applied.
bool ApplyPlacement(QWidget& window, const WindowPlacement& placement, const QSize& screenSize);
