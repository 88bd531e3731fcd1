// The reading segments, the reading clock and the delays between segments.
#include "morello2/speech/reading_segments.h"

#include <algorithm>
#include <array>
#include <ctime>

// Holds the texts a reading is cut into, with the tables that describe them, and decides when the
// next one may be spoken. SetReadingSegments sizes the per-segment tables together, so one segment
// number indexes them all, and leaves the source ranges and read-out marks empty. The clock
// functions count in whole seconds and judge a due time against them, while SegmentDelayMs gives
// the short wait in milliseconds. The state is plain globals without a lock, and
// ResetReadingSegments repeats their start values.
std::vector<std::string> g_speechUnits;
int g_segmentCount = 0;
int g_currentSegment = 0;
std::vector<int> g_segmentStarts;
std::vector<int> g_segmentPauses;
std::vector<std::vector<int>> g_segmentSeparatorShifts;
std::vector<std::vector<int>> g_segmentSourceStarts;
std::vector<std::vector<int>> g_segmentSourceEnds;
std::vector<std::vector<char>> g_segmentReadOuts;
int g_readingClock = 0;
int g_segmentDueTime = 0;
int g_recordingToWave = 0;

int g_segmentStart = 0;
int g_segmentEndOffset = 0;
int g_readingStopOffset = -1;
int g_lastReadingEnd = 0;
int g_readingEndCaret = 0;
int g_caretBeforeReading = -1;
int g_speechEventSource = 0;
int g_syllableReadingMode = 0;
int g_spelledReading = 0;
int g_externalReadingPaused = 0;
std::vector<int> g_expansionLengths;
std::vector<int> g_expansionShifts;
std::vector<int> g_expansionKinds;
std::vector<int> g_pronunciationAt;
int g_lastReadingStart = 0;
int g_lastReadingKind = 1;
int g_readingEndOffset = 0;
int g_readingTextStart = 0;
int g_readingPaused = 0;
int g_resumeAfterPause = 0;
int g_ignoreSpeechEvents = 0;
int g_readingFromBar = 0;
int g_nextWordNumber = 0;
std::string g_audioExportPath;

namespace {

// The static sits inside the function so that it exists at first use, even from another global's
// constructor; SetReadingClockSource assigns through the reference.
std::function<int()>& ClockSource() {
    static std::function<int()> source;
    return source;
}

// A due time further ahead than this is not a pause but a clock that went round or back.
constexpr int kLongestPauseSeconds = 24 * 60 * 60;

// The delays of the pause between words, by the choice of the "Pause entre les mots" combo.
constexpr std::array<int, 5> kWordPauseDelaysMs{50, 10, 300, 500, 1000};
constexpr int kFirstSegmentDelayMs = 50;

} // namespace

void SetReadingSegments(const std::vector<std::string>& texts, const std::vector<int>& starts,
                        const std::vector<int>& pauses) {
    // The unused index 0 takes one place of the capacity, so at most 499 segments are made.
    const size_t count = std::min(texts.size(), size_t(kSegmentCapacity - 1));
    g_speechUnits.assign(count + 1, std::string());
    g_segmentStarts.assign(count + 1, 0);
    g_segmentPauses.assign(count + 1, 0);
    g_segmentSeparatorShifts.assign(count + 1, {});
    g_segmentSourceStarts.assign(count + 1, {});
    g_segmentSourceEnds.assign(count + 1, {});
    g_segmentReadOuts.assign(count + 1, {});
    for (size_t i = 0; i < texts.size(); ++i) {
        // With 501 texts count is 499: texts[498] fills segment 499, and texts[499] and texts[500]
        // are joined to it with a space. With no texts the loop does not run, so count - 1 is not
        // computed from 0.
        const size_t k = std::min(i, count - 1) + 1;
        if (i < count) {
            g_speechUnits[k] = texts[i];
            if (i < starts.size()) g_segmentStarts[k] = starts[i];
            if (i < pauses.size()) g_segmentPauses[k] = pauses[i];
        } else {
            g_speechUnits[k] += " " + texts[i];
            // A joined segment keeps the start of its first text but takes the pause of its last
            // one.
            if (i < pauses.size()) g_segmentPauses[k] = pauses[i];
        }
    }
    // Sized after the loop, because joined texts have lengthened the last segment.
    for (size_t k = 1; k <= count; ++k)
        g_segmentSeparatorShifts[k].assign(g_speechUnits[k].size() + 5, 0);
    // Three texts give 4, so the valid numbers run from 1 to one below this count.
    g_segmentCount = count == 0 ? 0 : int(count) + 1;
    g_currentSegment = 0;
}

// Days count from 1, so midnight on the first gives 86400, not 0; the largest values stay below
// 2.8 million.
int SecondsOfMonth() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return ((local.tm_mday * 24 + local.tm_hour) * 60 + local.tm_min) * 60 + local.tm_sec;
}

int ReadingClockNow() {
    return ClockSource() ? ClockSource()() : SecondsOfMonth();
}

void SetReadingClockSource(std::function<int()> source) {
    ClockSource() = std::move(source);
}

// A 3 second pause set at 23:59:59 on the 31st is due at 2764802; after midnight the clock reads
// 86400, and the gap of 2678402 exceeds a day, so the segment is due at once. A gap of up to 86400
// is waited out.
bool SegmentDueTimeReached(int now, int dueTime) {
    return now >= dueTime || dueTime - now > kLongestPauseSeconds;
}

int SegmentDelayMs(int currentSegment, int wordPauseIndex) {
    if (currentSegment == 0) return kFirstSegmentDelayMs;
    // Negative choices must be caught before the cast to size_t below.
    if (wordPauseIndex < 0 || wordPauseIndex >= int(kWordPauseDelaysMs.size())) return kWordPauseDelaysMs[0];
    return kWordPauseDelaysMs[size_t(wordPauseIndex)];
}

// A changed start value above must be changed here too; not all are 0.
void ResetReadingSegments() {
    g_speechUnits.clear();
    g_segmentCount = 0;
    g_currentSegment = 0;
    g_segmentStarts.clear();
    g_segmentPauses.clear();
    g_segmentSeparatorShifts.clear();
    g_segmentSourceStarts.clear();
    g_segmentSourceEnds.clear();
    g_segmentReadOuts.clear();
    g_readingClock = 0;
    g_segmentDueTime = 0;
    g_recordingToWave = 0;
    g_segmentStart = 0;
    g_segmentEndOffset = 0;
    g_readingStopOffset = -1;
    g_lastReadingEnd = 0;
    g_readingEndCaret = 0;
    g_caretBeforeReading = -1;
    g_speechEventSource = 0;
    g_syllableReadingMode = 0;
    g_spelledReading = 0;
    g_externalReadingPaused = 0;
    g_expansionLengths.clear();
    g_expansionShifts.clear();
    g_expansionKinds.clear();
    g_pronunciationAt.clear();
    g_lastReadingStart = 0;
    g_lastReadingKind = 1;
    g_readingEndOffset = 0;
    g_readingTextStart = 0;
    g_readingPaused = 0;
    g_resumeAfterPause = 0;
    g_ignoreSpeechEvents = 0;
    g_readingFromBar = 0;
    g_nextWordNumber = 0;
    g_audioExportPath.clear();
    ClockSource() = {};
}
