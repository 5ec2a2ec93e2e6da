/*
 * Opens an OpenAL device that mixes on request and makes a context fixed to 16-bit stereo at
 * loopbackSampleRate. The extension's entry points are looked up once and shared by opening and
 * rendering. A device has to be opened first, then given its context, and only then asked for
 * samples.
 */
#include "audio/loopback_device.h"

#include <AL/alext.h>

namespace velkor::audio {

namespace {

struct LoopbackFunctions {
    LPALCLOOPBACKOPENDEVICESOFT openDevice = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT isFormatSupported = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
};

// The extension's functions are looked up at run time: a library without them gives nulls.
const LoopbackFunctions& loopbackFunctions() {
    // The lambda runs once, on the first call, and later calls reuse its result, so a missing
    // extension stays missing for the whole run.
    static const LoopbackFunctions functions = [] {
        LoopbackFunctions found;
        if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
            return found;
        }
        found.openDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        found.isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        found.renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        return found;
    }();
    return functions;
}

}  // namespace

AlDevice openLoopbackDevice() {
    const LoopbackFunctions& functions = loopbackFunctions();
    // One missing function rules out the device, so a device that could open but never render is
    // not handed out.
    if (functions.openDevice == nullptr || functions.isFormatSupported == nullptr ||
        functions.renderSamples == nullptr) {
        return nullptr;
    }
    AlDevice device(functions.openDevice(nullptr));
    if (device && functions.isFormatSupported(device.get(), loopbackSampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT) ==
                      ALC_FALSE) {
        // A refused format closes the device here, and the caller sees the same empty result as
        // when opening failed.
        device.reset();
    }
    return device;
}

AlContext createLoopbackContext(ALCdevice* device) {
    // Name and value pairs closed by a 0. The format must match the one checked when the device
    // was opened.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, loopbackSampleRate, 0};
    return createCurrentContext(device, attributes);
}

void renderLoopbackSamples(ALCdevice* device, std::span<std::int16_t> samples) {
    const auto render = loopbackFunctions().renderSamples;
    if (device == nullptr || render == nullptr) {
        return;
    }
    // OpenAL counts sample frames, not single samples: a span of 1600 values asks for 800 stereo
    // frames.
    render(device, samples.data(), static_cast<ALCsizei>(samples.size() / loopbackChannels));
}

}  // namespace velkor::audio
