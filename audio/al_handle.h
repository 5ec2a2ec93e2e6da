#pragma once
// Move-only owners of OpenAL objects. A name of 0 (or a null pointer) is the empty state and
// is never released.

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <utility>

namespace velkor::audio {

template <typename Deleter>
class AlHandle {
public:
    AlHandle() = default;
    explicit AlHandle(ALuint id) : id_(id) {}
    ~AlHandle() { reset(); }
    AlHandle(const AlHandle&) = delete;
    AlHandle& operator=(const AlHandle&) = delete;
    AlHandle(AlHandle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    AlHandle& operator=(AlHandle&& other) noexcept {
        if (this != &other) {
            reset(std::exchange(other.id_, 0));
        }
        return *this;
    }
    ALuint get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset(ALuint id = 0) {
        if (id_ != 0) {
            Deleter{}(id_);
        }
        id_ = id;
    }

private:
    ALuint id_ = 0;
};

struct AlBufferDeleter { void operator()(ALuint id) const { alDeleteBuffers(1, &id); } };
// A source is stopped before deletion so it lets go of its buffer.
struct AlSourceDeleter {
    void operator()(ALuint id) const {
        alSourceStop(id);
        alDeleteSources(1, &id);
    }
};

using AlBuffer = AlHandle<AlBufferDeleter>;
using AlSource = AlHandle<AlSourceDeleter>;

// Empty handles when the library refuses (for example when it has no sources left).
AlBuffer genAlBuffer();
AlSource genAlSource();

// True once a source has played to its end or was stopped.
bool isStopped(const AlSource& source);
bool isPlaying(const AlSource& source);

struct AlDeviceCloser { void operator()(ALCdevice* device) const { alcCloseDevice(device); } };
// A context stops being current before it is destroyed.
struct AlContextDestroyer { void operator()(ALCcontext* context) const; };

using AlDevice = std::unique_ptr<ALCdevice, AlDeviceCloser>;
using AlContext = std::unique_ptr<ALCcontext, AlContextDestroyer>;

// Opens the default output device; empty when there is none.
AlDevice openDefaultDevice();
// A context made current on creation; empty when the device cannot give one. The attributes,
// when given, end with a 0.
AlContext createCurrentContext(ALCdevice* device, const ALCint* attributes = nullptr);

}  // namespace velkor::audio
