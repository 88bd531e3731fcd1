// The reading segments: the texts a reading is cut into, where each starts in the editor, the pause after each,
// the clock that times them, and the reading state the segment timer hands on to the word follower.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A reading has at most this many segments, numbered from 1 (index 0 of every per-segment table is not used).
inline constexpr int kSegmentCapacity = 500;

// ---- the segments of the reading ----
extern std::vector<std::string> g_speechUnits;                 // the text of each segment (1252)
extern int g_segmentCount;                                     // number of segments + 1; 0 when there are none
extern int g_currentSegment;                                   // the segment being spoken; 0 before the first
extern std::vector<int> g_segmentStarts;                       // editor offset of each segment's first character
extern std::vector<int> g_segmentPauses;                       // seconds of pause after each segment
extern std::vector<std::vector<int>> g_segmentSeparatorShifts; // per segment: separators dropped before each char
// Per segment: the editor range [start, end) each character stands for, one more entry after the last; empty
// for segments that were given without them.
extern std::vector<std::vector<int>> g_segmentSourceStarts;
extern std::vector<std::vector<int>> g_segmentSourceEnds;
// Per segment: 1 for each character that a sign's read-out put there ("virgule" for ","): not highlighted.
extern std::vector<std::vector<char>> g_segmentReadOuts;
extern int g_readingClock;    // the clock at the last tick (seconds of the month)
extern int g_segmentDueTime;  // when the next segment may be spoken
extern int g_recordingToWave; // the reading is recorded into a WAV file

// ---- what the word follower reads of the segment being spoken ----
extern int g_segmentStart;          // editor offset of the segment being spoken
extern int g_segmentEndOffset;      // its end; 0 when none
extern int g_readingStopOffset;     // where the caret goes after the reading; -1 for none
extern int g_lastReadingEnd;        // where a later reading resumes
extern int g_readingEndCaret;       // the caret end when the reading was stopped
extern int g_caretBeforeReading;    // the pupil's caret when a reading from the caret began; -1 for none
extern int g_speechEventSource;     // the follower's highlight state (2 and 4 last over the segments)
extern int g_syllableReadingMode;   // reading by syllables: the range read stays fixed
extern int g_spelledReading;        // a spelled reading runs
extern int g_externalReadingPaused; // the reading of another application is paused
// The expansion maps of numbers and custom pronunciations, indexed by editor offset (sized to the text).
extern std::vector<int> g_expansionLengths;
extern std::vector<int> g_expansionShifts;
extern std::vector<int> g_expansionKinds;
extern std::vector<int> g_pronunciationAt; // -1 where no custom pronunciation starts

// ---- the reading engine's state ----
extern int g_lastReadingStart;        // the editor range of the last reading; -5 / -7 for texts not in the document
extern int g_lastReadingKind;         // 1 a range reading, 2 a word reading (what "repeat" does)
extern int g_readingEndOffset;        // the range end of the reading
extern int g_readingTextStart;        // where the text of the reading starts in the editor
extern int g_readingPaused;           // the pause of reading is in force
extern int g_resumeAfterPause;        // a read command resumes a paused reading
extern int g_ignoreSpeechEvents;      // the word follower ignores every speech event
extern int g_readingFromBar;          // the reading was started by the reading bar
extern int g_nextWordNumber;          // the word command 22792 speaks next
extern std::string g_audioExportPath; // the WAV file a recording goes into

// Makes texts the segments 1, 2, ... of a new reading, with their editor offsets and pauses (missing values are
// 0) and empty separator shifts; g_currentSegment becomes 0. Texts beyond the capacity go on in the last segment.
void SetReadingSegments(const std::vector<std::string>& texts, const std::vector<int>& starts = {},
                        const std::vector<int>& pauses = {});

// Seconds counted from the start of the month, local time: ((day x 24 + hour) x 60 + minute) x 60 + second.
int SecondsOfMonth();
// The reading clock: SecondsOfMonth unless a test set another source (an empty one goes back to it).
int ReadingClockNow();
void SetReadingClockSource(std::function<int()> source);

// True once the clock has reached the due time. A clock far behind the due time has gone round (a new month
// began) or was set back: the due time counts as reached, so a reading never stalls.
bool SegmentDueTimeReached(int now, int dueTime);

// The delay before a segment is spoken: 50 ms before the first (segment index 0), else by the pause between words
// (0: 50 ms, 1: 10 ms, 2: 300 ms, 3: 500 ms, 4: 1000 ms, any other 50 ms).
int SegmentDelayMs(int currentSegment, int wordPauseIndex);

// Puts the group back to its start values (tests).
void ResetReadingSegments();
