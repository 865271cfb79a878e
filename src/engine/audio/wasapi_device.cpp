// Every COM call is made on the feeding thread, which opens the client, says whether it could,
// and then fills whatever part of the endpoint's buffer has been played each time the system's
// event fires. Only 32-bit float mix formats are taken (what shared mode gives on every system
// that has WASAPI); any other makes the opener fall back to waveOut.
#include "engine/io/windows_api.hpp"

#include <audioclient.h>
#include <mmdeviceapi.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/software_mixer.hpp"
#include "engine/audio/wasapi_device.hpp"
#include "engine/audio/waveout_device.hpp"
#include "engine/base/console.hpp"

namespace engine {

namespace {

constexpr REFERENCE_TIME PERIOD_100NS = 100000;  // 10 ms

template <class T>
void release(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

// KSDATAFORMAT_SUBTYPE_IEEE_FLOAT, spelled out: MinGW keeps its definition in a library of its own.
constexpr GUID IEEE_FLOAT_SUBTYPE{0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

bool is_float32(const WAVEFORMATEX& f) {
    if (f.wBitsPerSample != 32) return false;
    if (f.wFormatTag == WAVE_FORMAT_IEEE_FLOAT) return true;
    if (f.wFormatTag != WAVE_FORMAT_EXTENSIBLE || f.cbSize < 22) return false;
    const auto& ext = reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(f);
    return IsEqualGUID(ext.SubFormat, IEEE_FLOAT_SUBTYPE);
}

// The endpoint as the feeding thread opened it.
struct Endpoint {
    IMMDeviceEnumerator* enumerator = nullptr;
    IMMDevice* device = nullptr;
    IAudioClient* client = nullptr;
    IAudioRenderClient* render = nullptr;
    HANDLE ready = nullptr;
    UINT32 buffer_frames = 0;
    int rate = 0;
    int channels = 0;

    bool open() {
        if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                    reinterpret_cast<void**>(&enumerator))))
            return false;
        if (FAILED(enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device))) return false;
        if (FAILED(device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, reinterpret_cast<void**>(&client))))
            return false;
        WAVEFORMATEX* mix = nullptr;
        if (FAILED(client->GetMixFormat(&mix)) || !mix) return false;
        const bool usable = is_float32(*mix) && mix->nChannels >= 1;
        rate = static_cast<int>(mix->nSamplesPerSec);
        channels = mix->nChannels;
        const HRESULT init = usable ? client->Initialize(AUDCLNT_SHAREMODE_SHARED, AUDCLNT_STREAMFLAGS_EVENTCALLBACK,
                                                         PERIOD_100NS, 0, mix, nullptr)
                                    : E_FAIL;
        CoTaskMemFree(mix);
        if (FAILED(init)) return false;
        ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (!ready || FAILED(client->SetEventHandle(ready)) || FAILED(client->GetBufferSize(&buffer_frames)))
            return false;
        return SUCCEEDED(client->GetService(__uuidof(IAudioRenderClient), reinterpret_cast<void**>(&render)));
    }

    void close() {
        if (client) client->Stop();
        release(render);
        release(client);
        release(device);
        release(enumerator);
        if (ready) CloseHandle(ready);
        ready = nullptr;
    }
};

// The feeding thread and its endpoint; the device is made only once the endpoint is open.
class WasapiOutput final : public SoftwareMixer {
public:
    explicit WasapiOutput(const Endpoint& e) : SoftwareMixer(e.rate), endpoint_(e) {}

    ~WasapiOutput() override {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
    }

    std::string name() const override { return "WASAPI"; }

    // Takes over the thread that opened the endpoint; it feeds until the device goes.
    void adopt(std::thread thread) { thread_ = std::move(thread); }

    void feed_until_stopped() {
        std::vector<float> stereo;
        endpoint_.client->Start();
        while (!stopping_) {
            WaitForSingleObject(endpoint_.ready, 100);
            UINT32 padding = 0;
            if (FAILED(endpoint_.client->GetCurrentPadding(&padding))) break;
            const UINT32 frames = endpoint_.buffer_frames - std::min(padding, endpoint_.buffer_frames);
            if (frames == 0) continue;
            BYTE* data = nullptr;
            if (FAILED(endpoint_.render->GetBuffer(frames, &data)) || !data) continue;
            stereo.assign(static_cast<std::size_t>(frames) * CHANNELS, 0.0f);
            mix(stereo);
            float* out = reinterpret_cast<float*>(data);
            const auto channels = static_cast<std::size_t>(endpoint_.channels);
            for (std::size_t f = 0; f < frames; ++f)
                for (std::size_t c = 0; c < channels; ++c)
                    out[f * channels + c] = c < CHANNELS ? stereo[f * CHANNELS + c] : 0.0f;
            endpoint_.render->ReleaseBuffer(frames, 0);
        }
    }

    Endpoint& endpoint() { return endpoint_; }

private:
    Endpoint endpoint_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace

std::unique_ptr<AudioDevice> open_wasapi_device(const std::string&) {
    // The thread opens the endpoint in its own COM apartment and hands the output back, or null.
    std::promise<WasapiOutput*> opened;
    std::future<WasapiOutput*> result = opened.get_future();
    std::thread thread([&opened] {
        const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        Endpoint endpoint;
        if (!endpoint.open()) {
            endpoint.close();
            opened.set_value(nullptr);
            if (com) CoUninitialize();
            return;
        }
        // Owned by the opener from here on; its destructor stops this loop and joins the thread.
        auto* output = std::make_unique<WasapiOutput>(endpoint).release();
        opened.set_value(output);
        output->feed_until_stopped();
        output->endpoint().close();
        if (com) CoUninitialize();
    });
    WasapiOutput* output = result.get();
    if (!output) {
        thread.join();
        return nullptr;
    }
    output->adopt(std::move(thread));
    report_info("Audio: shared WASAPI at ", output->output_rate(), " Hz, period of 10 ms, buffer of ",
                output->endpoint().buffer_frames, " samples");
    return std::unique_ptr<AudioDevice>(output);
}

std::unique_ptr<AudioDevice> open_windows_sound_device(const std::string& device_name) {
    if (auto wasapi = open_wasapi_device(device_name)) return wasapi;
    return open_waveout_device(device_name);
}

}  // namespace engine
