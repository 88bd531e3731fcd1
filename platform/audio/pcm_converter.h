// Conversion of a mono 16-bit PCM stream to another rate, sample size and channel count.
#pragma once

#include "platform/audio/wave_format.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::audio {

/// Converts a stream of mono signed 16-bit samples at one rate into a target format, chunk by chunk, with
/// linear interpolation; the duration is kept, so the result plays at the right speed.
class PcmConverter {
public:
    PcmConverter(uint32_t sourceRate, const WaveFormat& target);
    /// Appends the target-format bytes of `count` more source samples to `out`.
    void Convert(const int16_t* samples, size_t count, std::vector<char>& out);
    /// Forgets the stream so far (a new stream starts).
    void Reset();
    const WaveFormat& Target() const { return m_target; }
    uint32_t SourceRate() const { return m_sourceRate; }

private:
    void Emit(int sample, std::vector<char>& out) const;

    WaveFormat m_target;
    uint32_t m_sourceRate;
    double m_step;
    double m_position = 0.0;
    int16_t m_last = 0;
    bool m_started = false;
};

} // namespace platform::audio
