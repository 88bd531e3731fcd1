// Linear-interpolation rate conversion with channel and sample-size change.
#include "platform/audio/pcm_converter.h"

#include <cmath>

namespace platform::audio {

// Resamples a mono stream chunk by chunk: Convert walks a fractional read position over the source
// samples, interpolates between neighbours and passes each result to Emit, which writes it once
// per target channel. The position and the last sample survive from call to call, so chunk borders
// leave no gap; Reset starts afresh.
PcmConverter::PcmConverter(uint32_t sourceRate, const WaveFormat& target)
    : m_target(target), m_sourceRate(sourceRate), m_step(static_cast<double>(sourceRate) / target.samplesPerSecond) {}

void PcmConverter::Reset() {
    m_position = 0.0;
    m_started = false;
}

// Eight-bit PCM is unsigned, so the high byte is moved up by 128 (-32768 gives 0, 0 gives 128);
// 16-bit goes low byte first.
void PcmConverter::Emit(int sample, std::vector<char>& out) const {
    for (int c = 0; c < m_target.channels; ++c) {
        if (m_target.bitsPerSample == 8) {
            out.push_back(static_cast<char>((sample >> 8) + 128));
        } else {
            out.push_back(static_cast<char>(sample & 0xFF));
            out.push_back(static_cast<char>((sample >> 8) & 0xFF));
        }
    }
}

void PcmConverter::Convert(const int16_t* samples, size_t count, std::vector<char>& out) {
    if (count == 0) return;
    if (!m_started) {
        m_started = true;
        m_last = samples[0];
        m_position = 0.0;
    }
    const auto at = [&](long i) -> int { return i < 0 ? m_last : samples[i]; };
    const double limit = static_cast<double>(count) - 1.0;
    while (m_position <= limit) {
        const long i = static_cast<long>(std::floor(m_position));
        const double fraction = m_position - static_cast<double>(i);
        const int a = at(i);
        const int b = i + 1 < static_cast<long>(count) ? at(i + 1) : a;
        Emit(static_cast<int>(std::lround(a + (b - a) * fraction)), out);
        m_position += m_step;
    }
    // The position becomes relative to the next chunk: with 3 samples and step 0.75 the loop stops
    // at 2.25, leaving -0.75, a quarter of the way from m_last to the next samples[0].
    m_position -= static_cast<double>(count);
    m_last = samples[count - 1];
}

} // namespace platform::audio
