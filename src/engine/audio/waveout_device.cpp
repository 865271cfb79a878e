// Blocks of a few milliseconds go round a small ring of wave headers: whenever the system hands
// one back, the feeding thread mixes the next block into it. A short ring keeps a pitch change
// or a new shot audible within a frame or two.
#include "engine/io/windows_api.hpp"

#include <mmsystem.h>  // after windows.h, which it needs

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/audio/software_mixer.hpp"
#include "engine/audio/waveout_device.hpp"

namespace engine {

namespace {

constexpr int RATE = 44100;
constexpr std::size_t BLOCK_FRAMES = 512;  // about 12 ms
// Four blocks of 512 frames queue 2048 frames, about 46 ms at 44100 Hz.
constexpr std::size_t BLOCKS = 4;

// Owns the wave handle and the event it is given, and closes both. After construction only the
// feeding thread writes blocks, so the ring itself needs no lock; the voices are guarded by the
// mixer's.
class WaveOutDevice final : public SoftwareMixer {
public:
    // The sample buffers get their full size before the headers point into them, and are never
    // resized afterwards, because the system reads from those addresses. The thread starts last,
    // once all four blocks are queued; no voice exists yet, so these hold silence.
    WaveOutDevice(HWAVEOUT out, HANDLE done) : SoftwareMixer(RATE), out_(out), done_(done) {
        for (std::size_t b = 0; b < BLOCKS; ++b) {
            pcm_[b].assign(BLOCK_FRAMES * CHANNELS, 0);
            WAVEHDR& h = headers_[b];
            h = {};
            h.lpData = reinterpret_cast<LPSTR>(pcm_[b].data());
            h.dwBufferLength = static_cast<DWORD>(pcm_[b].size() * sizeof(int16_t));
            waveOutPrepareHeader(out_, &h, sizeof h);
        }
        mixed_.assign(BLOCK_FRAMES * CHANNELS, 0.0f);
        for (std::size_t b = 0; b < BLOCKS; ++b) feed(b);
        thread_ = std::thread([this] { run(); });
    }

    ~WaveOutDevice() override {
        stopping_ = true;
        // Wakes the thread at once instead of leaving it to wait out its 100 ms. The join must
        // come before the reset, or the thread could refill blocks that the reset hands back.
        SetEvent(done_);
        thread_.join();
        waveOutReset(out_);  // hands every queued block back
        for (WAVEHDR& h : headers_) waveOutUnprepareHeader(out_, &h, sizeof h);
        waveOutClose(out_);
        CloseHandle(done_);
    }

    std::string name() const override { return "waveOut"; }

private:
    void run() {
        while (!stopping_) {
            WaitForSingleObject(done_, 100);
            // The event resets itself and does not count, so two blocks finished close together
            // may give one wake-up. That is why all headers are looked at.
            for (std::size_t b = 0; b < BLOCKS && !stopping_; ++b)
                if (headers_[b].dwFlags & WHDR_DONE) feed(b);
        }
    }

    void feed(std::size_t b) {
        mix(mixed_);
        std::vector<int16_t>& pcm = pcm_[b];
        // mix() clamps to [-1, 1], so the result stays within -32767 to 32767; 0.5 gives 16384.
        for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(std::lround(mixed_[i] * 32767.0f));
        headers_[b].dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
        waveOutWrite(out_, &headers_[b], sizeof(WAVEHDR));
    }

    HWAVEOUT out_;
    HANDLE done_;
    std::array<WAVEHDR, BLOCKS> headers_{};
    std::array<std::vector<int16_t>, BLOCKS> pcm_;
    std::vector<float> mixed_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace

std::unique_ptr<AudioDevice> open_waveout_device(const std::string&) {
    if (waveOutGetNumDevs() == 0) return nullptr;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = SoftwareMixer::CHANNELS;
    format.nSamplesPerSec = RATE;
    format.wBitsPerSample = 16;
    // 2 channels * 16 bits / 8 = 4 bytes a frame, hence 176400 bytes a second.
    format.nBlockAlign = static_cast<WORD>(format.nChannels * format.wBitsPerSample / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!done) return nullptr;
    HWAVEOUT out = nullptr;
    // With CALLBACK_EVENT the system signals this event when a block is done, which is what run()
    // waits for.
    if (waveOutOpen(&out, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done), 0, CALLBACK_EVENT) !=
        MMSYSERR_NOERROR) {
        CloseHandle(done);
        return nullptr;
    }
    return std::make_unique<WaveOutDevice>(out, done);
}

}  // namespace engine
