// A silent sound device for the benchmarks: it notes, on the steady clock, when the first buffer reaches it.
#pragma once

#include "platform/audio/wave_device.h"

#include <atomic>
#include <chrono>
#include <memory>

// A null sound device that notes in *first (steady-clock ticks) when the first buffer reaches it.
class FirstFrameOut : public platform::audio::WaveOut {
public:
    explicit FirstFrameOut(std::atomic<int64_t>* first)
        : m_inner(platform::audio::CreateNullWaveOut(1.0)), m_first(first) {}
    bool Open(const platform::audio::WaveFormat& f, platform::audio::BufferDoneCallback done) override {
        return m_inner->Open(f, std::move(done));
    }
    void Close() override { m_inner->Close(); }
    bool IsOpen() const override { return m_inner->IsOpen(); }
    bool Write(platform::audio::WaveBuffer* buffer) override {
        int64_t expected = 0;
        const int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
        m_first->compare_exchange_strong(expected, now);
        return m_inner->Write(buffer);
    }
    void Pause() override { m_inner->Pause(); }
    void Restart() override { m_inner->Restart(); }
    void Reset() override { m_inner->Reset(); }
    uint64_t PlayedFrames() const override { return m_inner->PlayedFrames(); }
    platform::audio::WaveFormat Format() const override { return m_inner->Format(); }

private:
    std::unique_ptr<platform::audio::WaveOut> m_inner;
    std::atomic<int64_t>* m_first;
};
