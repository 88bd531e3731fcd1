// The clipboard: code page 1252 text, Unicode text and RTF over QClipboard, and the hand-over to the holder.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QMimeData;

namespace platform {

/// The MIME type RTF travels under; "application/rtf" is also read, since some programs offer only that.
inline constexpr const char* kRtfMimeType = "text/rtf";

/// Puts 1252 text on the clipboard as plain text (converted to Unicode), replacing what was there. Every
/// clipboard function needs a QGuiApplication and the main thread; without one (a console program, a plain
/// test) or from another thread the clipboard cannot be opened: setters return false, getters return empty
/// values.
bool SetClipboardText1252(std::string_view text);

/// The clipboard's plain text as 1252 (a character outside the code page becomes one placeholder byte); empty
/// when the clipboard holds no text or cannot be opened.
std::string GetClipboardText1252();

/// Puts Unicode text on the clipboard, replacing what was there.
bool SetClipboardUnicodeText(const QString& text);

/// The clipboard's plain text as Unicode; empty when there is none.
QString GetClipboardUnicodeText();

/// Puts an RTF document on the clipboard, with a plain-text form beside it when one is given (programs that
/// cannot read RTF paste that).
bool SetClipboardRtf(std::string_view rtf, std::string_view plainText1252 = {});

/// Puts a whole set of formats on the clipboard (an editor's copy: RTF and Unicode text together), replacing
/// what was there. The clipboard takes the data over; it is deleted at once when the clipboard cannot be
/// opened.
bool SetClipboardMimeData(QMimeData* data);

/// The clipboard's RTF document as its bytes; empty when the clipboard holds none or cannot be opened.
std::string GetClipboardRtf();

/// Empties the clipboard. No result, as on the system it stands in for.
void EmptyClipboard();

/// True when the clipboard offers plain text.
bool ClipboardHasText();

/// What the clipboard held at one moment: every format it offered, with its bytes. A program that borrows the
/// clipboard to fetch another application's text takes one first and puts it back afterwards, so the user's
/// copy survives.
struct ClipboardSnapshot {
    std::vector<std::pair<QString, QByteArray>> formats; ///< in the order the clipboard offered them
    bool empty() const { return formats.empty(); }
};

/// Takes every format of the clipboard (empty when it holds nothing or cannot be opened).
ClipboardSnapshot SaveClipboard();

/// Puts a snapshot back on the clipboard; an empty one empties it. False when the clipboard cannot be opened.
bool RestoreClipboard(const ClipboardSnapshot& snapshot);

/// When this process owns the X11 clipboard, hands its content to the clipboard holder
/// ("tellaro-clipboard-holder" in the program folder), which keeps the selection after this process exits
/// until another owner takes it. Waits at most timeoutMs (running the event loop without user input) for the
/// holder to take the selection (it normally does so well within a second; the bound is generous so a
/// loaded machine does not lose the text). Returns the holder's process id, or 0 when there was nothing to hand over,
/// the platform is not X11, or the holder did not take over in time. Programs call it as they exit.
int64_t HandClipboardToHolder(int timeoutMs = 10000);

/// Connects HandClipboardToHolder to the application's aboutToQuit, so the text a program leaves on the
/// clipboard survives it.
void KeepClipboardAfterExit();

/// The text another program holds on the X11 clipboard, asked for on a connection of our own (so no cached
/// answer of the toolkit stands in for it), within timeoutMs; large texts come in pieces. Empty when there is
/// none, no display, or the owner did not answer in time.
std::string ReadForeignClipboardText1252(int timeoutMs = 2000);

/// The X server's current time (for requests such as taking the selection, which X11 refuses with an older
/// time than the current owner's); 0 when no display can be reached. Uses a short connection of its own.
uint32_t CurrentX11ServerTime();

/// The file format the holder reads: a QDataStream of the clipboard's formats and their bytes. Writes the
/// current clipboard into a new private file and returns its path, empty on failure (exposed for the holder
/// and its tests).
QString SaveClipboardForHolder();

} // namespace platform
