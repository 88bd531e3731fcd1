// PCM formats and the buffers that wave devices play and record.
#pragma once

#include <cstdint>

namespace platform::audio {

/// An integer PCM format: 8-bit samples are unsigned, 16-bit samples signed little-endian, channels interleaved.
struct WaveFormat {
    uint32_t samplesPerSecond = 44100;
    uint16_t bitsPerSample = 16;
    uint16_t channels = 2;

    uint16_t BlockAlign() const { return static_cast<uint16_t>(bitsPerSample / 8 * channels); }
    uint32_t AverageBytesPerSecond() const { return BlockAlign() * samplesPerSecond; }
    /// True for 8 or 16 bits, 1 or 2 channels and a rate from 1000 to 192000 Hz.
    bool IsValid() const;
    bool operator==(const WaveFormat&) const = default;
};

/// Flags of a WaveBuffer, set by the device.
enum WaveBufferFlag : uint32_t {
    kBufferDone = 0x1,     ///< the device has given the buffer back
    kBufferInQueue = 0x10, ///< the device holds the buffer
};

/// One buffer handed to a device, as a wave header: the caller owns the memory and keeps it alive until the
/// device gives the buffer back through its done-callback.
struct WaveBuffer {
    char* data = nullptr;
    uint32_t bufferLength = 0;  ///< bytes to play, or room to record into
    uint32_t bytesRecorded = 0; ///< bytes recorded (recording only)
    uint32_t flags = 0;         ///< WaveBufferFlag
    void* user = nullptr;       ///< free for the caller
};

} // namespace platform::audio
