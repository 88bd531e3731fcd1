// The trace log and the small helpers used all over the editor: waits, file tests, text and number helpers.
#pragma once

#include <QString>

#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Path of the trace log, "debug.txt" in the program folder; set at start-up.
extern std::string g_debugLogPath;

// The system's name as the start-up header of the trace log shows it (see GetWindowsVersionName).
extern std::string g_windowsVersionName;

// Appends one line to the trace log at path: the text alone when it is exactly "\n", else the time in seconds
// since 1970, a blank and the text. An empty text writes nothing; a log that cannot be opened is skipped.
// Safe from any thread: each call opens, appends and closes.
void WriteLog(const std::string& path, std::string_view text);

// One line of the trace log at g_debugLogPath, the line end added when the text has none.
void TraceLine(std::string_view text);

// A printf-style text of at most 511 bytes (longer results are cut), for trace lines and short messages.
std::string FormatText(const char* format, auto... values) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Blocks the calling thread for at least ms milliseconds without running the event loop; returns the
// milliseconds that passed.
long WaitMs(int ms);

// Waits ms milliseconds with the event loop running (painting, timers, other programs' and the display server's
// answers) but without the user's input, so nothing the pupil does re-enters the code that waits. Without an
// application object it blocks as WaitMs does.
void WaitWithoutInput(int ms);

// Writes bytes to the file (1252 path) through a temporary beside it, so a failed write leaves the former file
// whole; false when the file could not be written.
bool WriteFileSafely(const std::string& path1252, const std::string& bytes);
// Why the last WriteFileSafely failed, as the pupil can act on it ("Le disque est plein."); empty when it did not.
QString LastWriteFailure();
// The same sentence for a system reason (errno); empty for 0.
QString WriteFailureReason(int systemError);
// The same, except that a file that already holds exactly these bytes is left as it is (no write, no sync): for
// what the program writes again and again while its content rarely changes.
bool WriteFileIfChanged(const std::string& path1252, const std::string& bytes);

// True when the path (1252, Windows-style names mapped) names an existing file or folder.
bool FileExists(std::string_view path);

// True when the path names an existing folder.
bool IsDirectory(std::string_view path);

// The first index at or after start where text occurs in string, compared with the code page's lower case;
// -1 when there is none or start lies beyond the string.
int FindNoCase(std::string_view string, std::string_view text, int start);

// Replaces every occurrence of search in target by replacement, comparing with the code page's lower case.
// Occurrences are taken from left to right and never overlap, and the text a replacement put in is not searched
// again; an empty search text changes nothing.
void ReplaceNoCase(std::string& target, std::string_view search, std::string_view replacement);

// The next number in [0, 1) of the minimal standard generator with a 32-entry shuffle table. A seed of 0 or
// below, or the first call of the process, restarts the generator. The caller keeps the seed.
float Random01(int& seed);

// Forgets the shuffle table, so the next Random01 call restarts the generator (tests).
void ResetRandom01();

// Sets g_windowsVersionName. On Linux: the distribution's pretty name ("Debian GNU/Linux 12 (bookworm)"), and
// the trace log gets "Vers2 <kernel major> <kernel minor>".
void GetWindowsVersionName();

// "Jan.", "F\xE8v.", "Mars", ... "Dec." for 1 to 12 (1252 text); any other number gives "Jan.".
std::string MonthAbbreviation(int month);

// The modification date of the file in local time as "day-month-year" without leading zeros; empty when the
// file does not exist.
std::string GetFileDateText(std::string_view path);

// What IsInternetConnected needs from the main frame: whether the web-browser window exists, and what to reset
// (the dictation's retry state) on each test. Unset parts count as "no window" and "nothing to reset".
struct InternetCheckHooks {
    std::function<bool()> browserWindowExists;
    std::function<void()> resetRetryState;
};
void SetInternetCheckHooks(InternetCheckHooks hooks);

// True when the system has a default route to the network and the web-browser window exists. Also runs the
// reset hook.
bool IsInternetConnected();

// Decodes UTF-8 into UTF-16 the forgiving way: invalid bytes give a wrong character, never an error; code points
// above U+10FFFF and surrogates are dropped.
std::u16string Utf8ToWide(std::string_view bytes);

// The repair table for UTF-8 text read as 1252: row i's misread form is replaced by row i's character, for i
// from 0 to 102 in order.
inline constexpr int kUtf8RepairRowCount = 103;
extern const std::array<std::string, kUtf8RepairRowCount> g_utf8RepairSequences;
extern const std::array<std::string, kUtf8RepairRowCount> g_utf8RepairCharacters;

// A font size as typed ("12", " 12.5 ") in twips: -1 for an empty text, -2 for a text that is not a number,
// 0 for a negative number.
int FontSizeTextToTwips(std::string_view text);

// Twips as a font size text in points: "12" for 240, "11.5" for 230; empty for a negative value.
std::string TwipsToFontSizeText(long twips);

// 1 to 26 give 'A' to 'Z'; any other number is returned as that character.
char LetterFromIndex(int index);

// Empties the clipboard.
void ClearClipboard();

// The clipboard's RTF document; empty when there is none.
std::string GetClipboardRtf();

// Stream callbacks of the rich-text layer over an open file (the cookie). Each returns 0 on success and
// non-zero on an error; *transferred receives the bytes read or written (0 at the end of the file).
// Every tenth stream-in call (over all streams) advances the progress handler by one step, 0 to 99 then again 0.
long StreamInCallback(std::FILE* file, char* buffer, long size, long* transferred);
long StreamOutCallback(std::FILE* file, const char* buffer, long size, long* transferred);

// Block size of the rich-text streams, as the control asks for its data.
inline constexpr long kStreamBlockSize = 4096;

// The whole rest of an open file read block by block through StreamInCallback (so the progress bar moves),
// ready for the rich-text layer's StreamInRtf or StreamInText; nothing on a read error.
std::optional<std::string> StreamInFile(std::FILE* file);

// The text written to an open file block by block through StreamOutCallback; false on a write error.
bool StreamOutFile(std::FILE* file, std::string_view text);

// Receives the progress bar position (0 to 99) from StreamInCallback; the main frame sets it to its status bar.
void SetStreamProgressHandler(std::function<void(int position)> handler);

// Resets the stream-in call counter and progress position (tests).
void ResetStreamProgress();
