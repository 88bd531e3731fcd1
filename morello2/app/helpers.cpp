// The trace log and the small helpers: thin over platform/system where the system is involved.
#include "morello2/app/helpers.h"

#include "platform/system/checked_file.h"
#include "platform/system/clipboard.h"
#include "platform/system/cp1252.h"
#include "platform/system/network.h"
#include "platform/system/paths.h"
#include "platform/system/safe_file.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSysInfo>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <thread>

// A 1252 path, converted at each write. TraceLine reads it without a lock, so it must be set
// before other threads start to trace.
std::string g_debugLogPath;
std::string g_windowsVersionName;

namespace {

std::mutex g_logMutex;

std::string ToString(long value) {
    return std::to_string(value);
}

} // namespace

namespace {
// Holds the outcome of the latest write by WriteFileSafely or WriteFileIfChanged, whichever ran
// last. It has no lock, so a write and the question why it failed belong together on one thread,
// with no other write between them.
QString g_lastWriteFailure;
} // namespace

namespace {
// A write through one of the platform's safe writers: the failure goes to the log, and its reason is kept for the
// pupil's message.
template <typename Writer> bool WriteNoting(Writer&& write, const std::string& path1252, const std::string& bytes) {
    std::string error;
    int reason = 0;
    // Cleared first, so a write that succeeds does not leave the reason of an earlier failure
    // behind.
    g_lastWriteFailure.clear();
    if (write(platform::PathFrom1252(path1252), bytes, &error, &reason)) return true;
    TraceLine(error);
    // If the writer fails but leaves the reason at 0, this text is empty. The return value, not
    // the text, tells whether the write worked.
    g_lastWriteFailure = WriteFailureReason(reason);
    return false;
}
} // namespace

bool WriteFileSafely(const std::string& path1252, const std::string& bytes) {
    return WriteNoting([](const std::filesystem::path& target, std::string_view b, std::string* error,
                          int* reason) { return platform::WriteFileSafely(target, b, error, reason); },
                       path1252, bytes);
}

QString WriteFailureReason(int systemError) {
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return QString::fromUtf8("Le disque est plein.");
    case EROFS:
        return QString::fromUtf8("Le disque ou la clé est en lecture seule.");
    case EACCES:
    case EPERM:
        return QString::fromUtf8("Vous n'avez pas le droit d'écrire dans ce dossier.");
    case ENOENT:
    case ENOTDIR:
        return QString::fromUtf8("Le dossier n'existe pas ou plus.");
    case EISDIR:
        return QString::fromUtf8("Un dossier porte déjà ce nom.");
    case ENAMETOOLONG:
        return QString::fromUtf8("Le nom du fichier est trop long.");
    case EIO:
        return QString::fromUtf8("Le disque ou la clé ne répond pas (erreur de lecture ou d'écriture).");
    // Handled apart from the default, where strerror would turn 0 into a text that speaks of
    // success.
    case 0:
        return QString();
    default:
        // strerror answers in the encoding of the current locale, hence fromLocal8Bit and not
        // fromUtf8.
        return QString::fromLocal8Bit(std::strerror(systemError));
    }
}

QString LastWriteFailure() {
    return g_lastWriteFailure;
}

bool WriteFileIfChanged(const std::string& path1252, const std::string& bytes) {
    return WriteNoting([](const std::filesystem::path& target, std::string_view b, std::string* error,
                          int* reason) { return platform::WriteFileIfChanged(target, b, error, reason); },
                       path1252, bytes);
}

// An empty text becomes "\n", which WriteLog writes without a time, so TraceLine("") puts a blank
// line in the log.
void TraceLine(std::string_view text) {
    std::string line(text);
    if (line.empty() || line.back() != '\n') line += '\n';
    WriteLog(g_debugLogPath, line);
}

// Adds no line end itself: a caller that does not go through TraceLine must supply one, or the
// next entry continues on the same line.
void WriteLog(const std::string& path, std::string_view text) {
    if (text.empty()) return;
    std::string line;
    if (text != "\n") {
        line = ToString(static_cast<long>(std::time(nullptr)));
        line += ' ';
    }
    line += text;
    // One writer at a time, so lines from several threads never mix within a line.
    std::lock_guard lock(g_logMutex);
    // Through the checked opener: a pipe or a folder in the log's place is moved aside instead of holding the
    // program for ever in the open.
    platform::CheckedFile file =
        platform::OpenChecked(platform::PathFrom1252(path), platform::CheckedMode::Append, true);
    if (!file.IsOpen()) return;
    // The note goes straight to the open file. Calling WriteLog or TraceLine here would lock
    // g_logMutex a second time on the same thread, and that mutex is not recursive.
    if (!file.MovedAside().empty())
        file.Write("trace log was not a file, moved aside : " + file.MovedAside().string() + " \n");
    file.Write(line);
}

long WaitMs(int ms) {
    // Sleeping instead of spinning: the caller is blocked just the same, without keeping a core busy.
    const auto start = std::chrono::steady_clock::now();
    // A negative wait counts as 0. The steady clock keeps the length right when the system time is
    // changed meanwhile.
    const auto until = start + std::chrono::milliseconds(ms > 0 ? ms : 0);
    for (auto now = start; now < until; now = std::chrono::steady_clock::now())
        std::this_thread::sleep_until(until);
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

void WaitWithoutInput(int ms) {
    // A QEventLoop cannot run without the application object, so the plain blocking wait stands in
    // for it.
    if (!QCoreApplication::instance()) {
        WaitMs(ms);
        return;
    }
    QEventLoop loop;
    // The loop is the timer's context object, so the quit call cannot reach a loop that no longer
    // exists.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // Key presses and clicks made meanwhile are held back, not thrown away; they arrive once
    // normal event processing resumes.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool FileExists(std::string_view path) {
    return platform::PathExists(platform::MapWindowsName(path));
}

bool IsDirectory(std::string_view path) {
    return platform::PathIsDirectory(platform::MapWindowsName(path));
}

int FindNoCase(std::string_view string, std::string_view text, int start) {
    if (start < 0) start = 0;
    // A start equal to the length is allowed: an empty text is found there, so in "abc" start 3
    // gives 3 and start 4 gives -1.
    if (static_cast<size_t>(start) > string.size()) return -1;
    // The index found in the lower-case copy is returned for the original, which requires
    // ToLower1252 to keep the length.
    const std::string haystack = platform::ToLower1252(string);
    const std::string needle = platform::ToLower1252(text);
    const size_t found = haystack.find(needle, static_cast<size_t>(start));
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

void ReplaceNoCase(std::string& target, std::string_view search, std::string_view replacement) {
    // An empty needle would match at walk each time without moving it forward, and the loop below
    // would never end.
    if (search.empty()) return;
    // The walk runs over a lower-case copy that is never changed; each match lands in the real target shifted by
    // what the replacements before it added or took away.
    const std::string lower = platform::ToLower1252(target);
    const std::string needle = platform::ToLower1252(search);
    std::string result;
    result.reserve(target.size());
    size_t walk = 0;
    // For "aXbx" with "x" replaced by "--", matches at 1 and 3 append "a", "--", "b", "--" and
    // leave walk at 4. Unmatched text is copied from target, so it keeps its case.
    for (size_t found = lower.find(needle); found != std::string::npos; found = lower.find(needle, walk)) {
        result.append(target, walk, found - walk);
        result.append(replacement);
        walk = found + needle.size();
    }
    // After a match at the very end, walk equals the length; append accepts that and adds nothing.
    result.append(target, walk, std::string::npos);
    target = std::move(result);
}

// The minimal standard generator (multiplier 16807, modulus 2^31 - 1, Schrage's method) with a Bays-Durham
// shuffle table of 32 entries. The table and the last output are shared by all callers.
namespace {

constexpr int kShuffleSize = 32;
constexpr int kModulus = 2147483647;
constexpr int kMultiplier = 16807;
// kQuotient and kRemainder are kModulus divided by kMultiplier: 16807 * 127773 + 2836 =
// 2147483647. The four constants can only be changed together.
constexpr int kQuotient = 127773;
constexpr int kRemainder = 2836;
constexpr int kTableDivisor = 67108864; // 2^26: the output's top five bits pick the table entry
// The highest outputs round to 1.0f: 2147483646 / 2^31 is about 0.9999999995, which float cannot
// tell from 1. This cap keeps the result below 1.
constexpr float kLargestResult = 0.99999988f;

// A lastOutput of 0 means the table is not filled yet; the generator never produces 0 from a valid
// seed. Because the table is shared, the numbers one caller gets also depend on the calls of
// others.
struct RandomState {
    std::array<int, kShuffleSize> table{};
    int lastOutput = 0;
};
RandomState g_random;

// Computes seed * 16807 mod 2^31 - 1 without leaving the int range. For 127773, k is 1 and the
// difference is 0 - 2836; adding the modulus gives 2147480811. The seed must lie between 1 and
// kModulus - 1, as 0 would stay 0 for ever.
void StepGenerator(int& seed) {
    const int k = seed / kQuotient;
    seed = kMultiplier * (seed - k * kQuotient) - kRemainder * k;
    if (seed < 0) seed += kModulus;
}

} // namespace

float Random01(int& seed) {
    if (seed <= 0 || g_random.lastOutput == 0) {
        // A restart with -7 begins at 7. A seed of 0, or a positive seed while the table is empty,
        // begins at 1.
        seed = -seed < 1 ? 1 : -seed;
        // Runs 40 steps: the first 8 only warm the generator up, the other 32 fill the table from
        // entry 31 down to entry 0.
        for (int j = kShuffleSize + 7; j >= 0; --j) {
            StepGenerator(seed);
            if (j < kShuffleSize) g_random.table[j] = seed;
        }
        g_random.lastOutput = g_random.table[0];
    }
    StepGenerator(seed);
    // The previous output picks the entry, that entry becomes the new output, and the fresh seed
    // takes its place. The largest output, 2147483646, gives index 31, so the table is never
    // overrun.
    const int index = g_random.lastOutput / kTableDivisor;
    g_random.lastOutput = g_random.table[index];
    g_random.table[index] = seed;
    // Scaled in double, because a float cannot hold all 31 bits of the output.
    const float result = static_cast<float>(std::ldexp(static_cast<double>(g_random.lastOutput), -31));
    return result > kLargestResult ? kLargestResult : result;
}

void ResetRandom01() {
    g_random = RandomState{};
}

void GetWindowsVersionName() {
    utsname system{};
    int major = 0, minor = 0;
    // A release such as "6.1.0-18" gives 6 and 1; the rest is ignored. If uname fails, both
    // numbers stay 0.
    if (uname(&system) == 0) std::sscanf(system.release, "%d.%d", &major, &minor);
    WriteLog(g_debugLogPath, "Vers2 " + std::to_string(major) + " " + std::to_string(minor) + "\n");
    g_windowsVersionName = platform::ToCp1252(QSysInfo::prettyProductName());
}

std::string MonthAbbreviation(int month) {
    // A hex escape runs on as long as hex digits follow. It ends correctly here because "v" and
    // "t" are not hex digits; a letter from a to f would have to start a new literal.
    static const std::array<const char*, 12> kMonths = {"Jan.",  "F\xE8v.", "Mars", "Avril", "Mai",  "Juin",
                                                        "Juil.", "Ao\xFBt", "Sep.", "Oct.",  "Nov.", "Dec."};
    return month >= 1 && month <= 12 ? kMonths[month - 1] : kMonths[0];
}

std::string GetFileDateText(std::string_view path) {
    struct stat status {};
    // Any failure of stat gives the empty text, not just a missing file.
    if (::stat(platform::PathFrom1252(platform::MapWindowsName(path)).c_str(), &status) != 0) return {};
    std::tm local{};
    const std::time_t modified = status.st_mtime;
    if (!localtime_r(&modified, &local)) return {};
    // tm_mon counts from 0 and tm_year from 1900: 5 March 2024 is held as 5, 2 and 124 and gives
    // "5-3-2024".
    return std::to_string(local.tm_mday) + "-" + std::to_string(local.tm_mon + 1) + "-" +
           std::to_string(local.tm_year + 1900);
}

namespace {
std::mutex g_hooksMutex;
InternetCheckHooks g_internetHooks;
} // namespace

void SetInternetCheckHooks(InternetCheckHooks hooks) {
    std::lock_guard lock(g_hooksMutex);
    g_internetHooks = std::move(hooks);
}

bool IsInternetConnected() {
    InternetCheckHooks hooks;
    {
        std::lock_guard lock(g_hooksMutex);
        // The hooks are copied under the lock and called after it is released, so a hook may
        // itself call SetInternetCheckHooks, and one replaced meanwhile stays valid until this
        // call ends.
        hooks = g_internetHooks;
    }
    if (hooks.resetRetryState) hooks.resetRetryState();
    // Asked before the route is tested, so the window hook runs on each call, even without a
    // network.
    const bool browserWindow = hooks.browserWindowExists && hooks.browserWindowExists();
    return platform::HasDefaultRoute() && browserWindow;
}

std::u16string Utf8ToWide(std::string_view bytes) {
    std::u16string wide;
    wide.reserve(bytes.size());
    uint32_t codePoint = 0;
    // A lead byte starts codePoint with its own bits and each continuation byte adds six more. E2
    // 82 AC goes through 0x2 and 0x82 to 0x20AC, the euro sign.
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80)
            codePoint = b;
        else if (b < 0xC0)
            codePoint = (codePoint << 6) | (b & 0x3F);
        else if (b < 0xE0)
            codePoint = b & 0x1F;
        else if (b < 0xF0)
            codePoint = b & 0x0F;
        else
            codePoint = b & 0x07;
        // A character is written only when no continuation byte follows. The length promised by
        // the lead byte is not checked, so a lone C3 gives U+0003.
        const bool nextContinues = i + 1 < bytes.size() && (static_cast<unsigned char>(bytes[i + 1]) & 0xC0) == 0x80;
        if (nextContinues || codePoint > 0x10FFFF) continue;
        if (codePoint > 0xFFFF) {
            // U+1F600 becomes D83D DE00. The low half can skip the subtraction, since 0x10000 has
            // no bits among the lowest ten.
            wide.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
            wide.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
        } else if (codePoint < 0xD800 || codePoint > 0xDFFF) {
            wide.push_back(static_cast<char16_t>(codePoint));
        }
    }
    return wide;
}

namespace {

// Rows in order: 0xA1-0xBF as C2 xx; the multiplication and division signs; 0xC0-0xDF and 0xE1-0xFF (without
// those two signs) as C3 followed by the code minus 0x40, with "a grave" read as C3 and a blank in between;
// a lone C3 as "a grave"; three punctuation marks from U+2000; then four rows that repeat earlier ones.
struct RepairTables {
    std::array<std::string, kUtf8RepairRowCount> sequences;
    std::array<std::string, kUtf8RepairRowCount> characters;
};

// The order counts when rows are applied one after another: the lone C3 must come after the C3
// pairs of the loops, or it would consume their first byte.
RepairTables BuildRepairTables() {
    RepairTables t;
    int row = 0;
    // Must run exactly kUtf8RepairRowCount times, since row is not checked against the array size.
    // The groups below give 31 + 2 + 31 + 1 + 30 + 1 + 3 + 4 = 103 rows.
    auto add = [&](std::string sequence, std::string character) {
        t.sequences[row] = std::move(sequence);
        t.characters[row] = std::move(character);
        ++row;
    };
    auto one = [](int c) { return std::string(1, static_cast<char>(c)); };
    for (int c = 0xA1; c <= 0xBF; ++c)
        add("\xC2" + one(c), one(c));
    add("\xC3\x97", "\xD7");
    add("\xC3\xB7", "\xF7");
    for (int c = 0xC0; c <= 0xDF; ++c)
        if (c != 0xD7) add("\xC3" + one(c - 0x40), one(c));
    add("\xC3\x20", "\xE0");
    // For 0xE9 the second byte is 0xA9, so the pair C3 A9 is repaired to "e acute".
    for (int c = 0xE1; c <= 0xFF; ++c)
        if (c != 0xF7) add("\xC3" + one(c - 0x40), one(c));
    add("\xC3", "\xE0");
    add("\xE2\x80\x99", "\x92");
    add("\xE2\x80\xA6", "\x85");
    add("\xE2\x80\x93", "\x96");
    add("\xC3\xA6", "\xE6");
    add("\xC5\x93", "\x9C");
    add("\xC2\xA9", "\xA9");
    add("\xC5\x93", "\x9C");
    return t;
}

// Built on the first call and kept, so both public arrays are copied from one and the same build.
const RepairTables& Tables() {
    static const RepairTables tables = BuildRepairTables();
    return tables;
}

} // namespace

// Filled while static objects are initialised, so a static object in another source file cannot
// rely on finding the rows ready.
const std::array<std::string, kUtf8RepairRowCount> g_utf8RepairSequences = Tables().sequences;
const std::array<std::string, kUtf8RepairRowCount> g_utf8RepairCharacters = Tables().characters;

int FontSizeTextToTwips(std::string_view text) {
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos) return -1;
    text.remove_prefix(i);
    // A leading "+" is part of a number as the C library reads one; from_chars does not take it.
    const bool plus = text.front() == '+';
    const char* begin = text.data() + (plus ? 1 : 0);
    const char* end = text.data() + text.size();
    double number = 0;
    // The fixed format takes no exponent and the decimal sign is always a point: "1e2" and "12,5"
    // stop early, and the leftover makes the result -2.
    const auto [rest, error] = std::from_chars(begin, end, number, std::chars_format::fixed);
    // The error test must come first: for a lone "+", begin equals end and must not be read. The
    // second test refuses "+-5", which from_chars would accept after the skipped plus.
    if (error != std::errc() || (plus && *begin == '-')) return -2;
    if (std::string_view(rest, static_cast<size_t>(end - rest)).find_first_not_of(" \t") != std::string_view::npos)
        return -2;
    if (number < 0) return 0;
    const double twips = number * 20;
    // Limited before the cast, because converting a double beyond the int range is undefined.
    // "12.5" gives 250; fractions of a twip are cut off.
    return twips >= 2147483647.0 ? 2147483647 : static_cast<int>(twips);
}

std::string TwipsToFontSizeText(long twips) {
    if (twips < 0) return {};
    // Ten twips are half a point, and adding 5 rounds to the nearest: 229 gives 23 halves and
    // "11.5", 236 gives 24 halves and "12".
    const long halfPoints = (twips + 5) / 10;
    if (halfPoints % 2 == 0) return std::to_string((twips + 5) / 20);
    // An odd count of half points always ends in ".5"; written by hand so no locale puts a comma there.
    return std::to_string(halfPoints / 2) + ".5";
}

char LetterFromIndex(int index) {
    return index >= 1 && index <= 26 ? static_cast<char>('A' + index - 1) : static_cast<char>(index);
}

void ClearClipboard() {
    platform::EmptyClipboard();
}

std::string GetClipboardRtf() {
    return platform::GetClipboardRtf();
}

namespace {

// With blocks of kStreamBlockSize, one step stands for 40960 bytes read. The position shows
// activity, not the share of the file done, and starts again after 1000 calls.
constexpr int kProgressCallsPerStep = 10;
constexpr int kProgressSteps = 100;

// Guards the counter, the position and the handler below.
std::mutex g_streamMutex;
long g_streamInCallCount = 0;
int g_streamProgress = 0;
std::function<void(int)> g_progressHandler;

} // namespace

long StreamInCallback(std::FILE* file, char* buffer, long size, long* transferred) {
    if (transferred) *transferred = 0;
    if (!file || !buffer || size < 0) return 1;
    const size_t read = std::fread(buffer, 1, static_cast<size_t>(size), file);
    if (transferred) *transferred = static_cast<long>(read);
    // Copied under the lock and called outside it, so the handler may change or reset the progress
    // state without a deadlock. It runs on the thread that reads.
    std::function<void(int)> handler;
    int position = 0;
    {
        std::lock_guard lock(g_streamMutex);
        ++g_streamInCallCount;
        if (g_streamInCallCount % kProgressCallsPerStep == 0) {
            g_streamProgress = (g_streamProgress + 1) % kProgressSteps;
            handler = g_progressHandler;
            position = g_streamProgress;
        }
    }
    if (handler) handler(position);
    // A short read at the end of the file is a success; only the stream's error flag makes it a
    // failure.
    return read < static_cast<size_t>(size) && std::ferror(file) ? 1 : 0;
}

long StreamOutCallback(std::FILE* file, const char* buffer, long size, long* transferred) {
    if (transferred) *transferred = 0;
    if (!file || !buffer || size < 0) return 1;
    const size_t written = std::fwrite(buffer, 1, static_cast<size_t>(size), file);
    if (transferred) *transferred = static_cast<long>(written);
    // Unlike reading, a short write is always an error.
    return written == static_cast<size_t>(size) ? 0 : 1;
}

std::optional<std::string> StreamInFile(std::FILE* file) {
    std::string content;
    char block[kStreamBlockSize];
    for (;;) {
        long read = 0;
        if (StreamInCallback(file, block, kStreamBlockSize, &read) != 0) return std::nullopt;
        // The end is recognised by a call that reads nothing, not by a short block. What was read
        // before an error is dropped with the nullopt.
        if (read == 0) return content;
        content.append(block, static_cast<size_t>(read));
    }
}

bool StreamOutFile(std::FILE* file, std::string_view text) {
    while (!text.empty()) {
        const long size = static_cast<long>(std::min<size_t>(text.size(), kStreamBlockSize));
        long written = 0;
        if (StreamOutCallback(file, text.data(), size, &written) != 0) return false;
        text.remove_prefix(static_cast<size_t>(written));
    }
    // The flush brings out errors of data still in the buffer. The null test matters because
    // fflush(nullptr) would flush every open output stream; an empty text with no file thus counts
    // as success.
    return !file || std::fflush(file) == 0;
}

void SetStreamProgressHandler(std::function<void(int position)> handler) {
    std::lock_guard lock(g_streamMutex);
    g_progressHandler = std::move(handler);
}

// The handler stays installed; only the count and the position start again.
void ResetStreamProgress() {
    std::lock_guard lock(g_streamMutex);
    g_streamInCallCount = 0;
    g_streamProgress = 0;
}
