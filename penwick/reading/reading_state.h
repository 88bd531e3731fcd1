// The reading state of the writing aid's view: where the voice's words lie in the document, the segments of a
// long reading, the highlighted word, the recording into a WAV file, and the speech settings' values.
#pragma once

#include "penwick/app/control_ids.h"
#include "penwick/reading/reading_text.h"
#include "platform/richedit/formats.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace penwick {

// The last-read bounds that make the event handler ignore a speech (the echo of a typed character).
inline constexpr int kIgnoredReading = -5;

struct ReadingState {
    // Document offsets: the base of the text last handed to the voice and the start of the reading.
    int readBase = 0;
    int readStart = 0;
    int singleWordReading = 0;
    int lastReadingKind = 1; // 1 range, 2 next word, 3 next word spelled
    int lastReadStart = 0;
    int lastReadEnd = 0;
    int readEndPosition = 0; // what the last read end becomes when the reading ends (0: leave it)
    int highlightStart = 0;
    int highlightEnd = 0;
    bool highlighted = false; // [highlightStart, highlightEnd) carries the highlight colour now
    bool speaking = false;
    bool ignoreEvents = false;
    int textRunIndex = 0;

    // Every stream the reading queued, with the document offset its positions count from (a silence has -1).
    std::map<std::uint32_t, int> streamBases;
    // The last stream of the current reading: its end ends the reading.
    std::uint32_t lastStream = 0;
    // A long reading: its segments (entry 0 empty) and the one being spoken.
    std::vector<ReadingSegment> segments;
    int segmentIndex = 0;
    std::uint32_t segmentStream = 0;

    // A recording into a WAV file runs.
    bool recording = false;
    std::filesystem::path recordingPath;

    bool notifyInstalled = false;

    // Reading all the suggestions, one a second.
    bool readAllRunning = false;
    bool readAllFirstTick = false;
};

} // namespace penwick
