// Cursors drawn in code: the enlarged and animated pointers, the pointers of the click-to-read modes and the target.
#pragma once

#include <QCursor>
#include <QPixmap>

#include <optional>
#include <vector>

class QWidget;

namespace platform::ui {

/// A pointer: one frame, or several shown in turn every frameMs.
struct DrawnCursor {
    std::vector<QCursor> frames;
    int frameMs = 0;
    bool IsAnimated() const { return frames.size() > 1; }
};

/// The number of enlarged pointers a user may choose (1 to kEnlargedCursorCount; 0 keeps the system's).
inline constexpr int kEnlargedCursorCount = 29;

/// The cursor resource id of an enlarged-pointer choice (1 to 29), or 0 outside that range: 1-7 are the
/// static pointers 2872, 2876 ... 2896, 8-15 the static pointers 2908 to 2915, 16-22 the animated 2874,
/// 2878 ... 2898, 23 the animated 2945 and 24-29 the animated 1946 to 1951.
int EnlargedCursorId(int choice);

/// The pointer of a cursor resource id, drawn in code: the enlarged pointers above and the seven
/// click-to-read pointers 2873, 2877 ... 2897 and the dictation target 113. Nothing for an id that has none.
std::optional<DrawnCursor> CursorById(int id);

/// A picture of the pointer (its first frame) for the previews of the cursor settings.
QPixmap CursorPicture(int id);

/// Shows the pointer on the widget; an animated one changes frames on a timer that lives with the widget.
/// A previous pointer set this way is replaced.
void SetWidgetCursor(QWidget* widget, const DrawnCursor& cursor);

/// Gives the widget back its own pointer.
void ClearWidgetCursor(QWidget* widget);

/// Shows the pointer over every window of the program, whatever pointer their controls ask for (an animated one
/// changes frames on a timer); an empty pointer gives every control its own pointer back. Pointers pushed on top
/// of it meanwhile (the wait pointer) keep their place and their order.
void SetApplicationPointer(const DrawnCursor& cursor);

} // namespace platform::ui
