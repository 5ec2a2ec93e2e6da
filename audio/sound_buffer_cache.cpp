/*
 * Turns a file into an OpenAL buffer on its first request and answers later requests from the map.
 * A failed load is stored as an empty handle, which reads as buffer 0 and is not counted as
 * loaded.
 */
#include "audio/sound_buffer_cache.h"

#include "core/content_warning.h"
#include "audio/ogg_decoder.h"

#include <algorithm>

namespace velkor::audio {

namespace {

AlBuffer loadBuffer(const std::string& file) {
    const std::optional<DecodedSound> sound = decodeOggFile(file);
    if (!sound) {
        warnAboutContent(file, failureReason(file, "not a readable sound"));
        return AlBuffer();
    }
    AlBuffer buffer = genAlBuffer();
    if (!buffer) {
        return buffer;
    }
    const ALenum format = sound->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    const auto bytes = static_cast<ALsizei>(sound->samples.size() * sizeof(sound->samples[0]));
    // Clears any earlier error, so the check below reports on the upload alone.
    alGetError();
    alBufferData(buffer.get(), format, sound->samples.data(), bytes, sound->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        // Leaving here deletes the generated buffer through its owner.
        return AlBuffer();
    }
    return buffer;
}

}  // namespace

ALuint SoundBufferCache::bufferFor(const std::string& file) {
    auto found = buffers_.find(file);
    if (found == buffers_.end()) {
        // Stored whether or not loading worked, so a bad file is decoded and warned about once.
        found = buffers_.emplace(file, loadBuffer(file)).first;
    }
    return found->second.get();
}

std::size_t SoundBufferCache::loadedCount() const {
    return static_cast<std::size_t>(
        std::count_if(buffers_.begin(), buffers_.end(), [](const auto& entry) { return bool(entry.second); }));
}

}  // namespace velkor::audio
