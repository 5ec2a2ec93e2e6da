/*
 * Wraps the creation of OpenAL buffers, sources, device and context in owning handles, where an
 * empty handle means failure. It also answers state queries on sources.
 */
#include "audio/al_handle.h"

namespace velkor::audio {

AlBuffer genAlBuffer() {
    // OpenAL keeps an error until it is read, so an older one is cleared here, or it would be
    // blamed on this call.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    return alGetError() == AL_NO_ERROR ? AlBuffer(id) : AlBuffer();
}

AlSource genAlSource() {
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    return alGetError() == AL_NO_ERROR ? AlSource(id) : AlSource();
}

namespace {

ALint sourceState(const AlSource& source) {
    // An empty handle counts as stopped and not as playing.
    ALint state = AL_STOPPED;
    if (source) {
        alGetSourcei(source.get(), AL_SOURCE_STATE, &state);
    }
    return state;
}

}  // namespace

bool isStopped(const AlSource& source) {
    return sourceState(source) == AL_STOPPED;
}

bool isPlaying(const AlSource& source) {
    return sourceState(source) == AL_PLAYING;
}

void AlContextDestroyer::operator()(ALCcontext* context) const {
    // A context must not be current when it is destroyed, so it is released first.
    if (alcGetCurrentContext() == context) {
        alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(context);
}

AlDevice openDefaultDevice() {
    return AlDevice(alcOpenDevice(nullptr));
}

AlContext createCurrentContext(ALCdevice* device, const ALCint* attributes) {
    if (device == nullptr) {
        return nullptr;
    }
    AlContext context(alcCreateContext(device, attributes));
    if (context && alcMakeContextCurrent(context.get()) == ALC_FALSE) {
        // The caller gets either a context that is current or none.
        context.reset();
    }
    return context;
}

}  // namespace velkor::audio
