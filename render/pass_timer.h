#pragma once
// An optional profiler of the render passes. The frame marks each pass with a ScopedPass; a
// profiler installed in `passTimer` (a benchmark's, for instance) hears where every pass
// begins and ends. With none installed, which is how the game runs, a marker costs one test
// of a null pointer.

namespace velkor {

enum class RenderPass { ShadowMaps, Scene, Ssao, Bloom, Composition, DepthCopy, Sky, Particles, Overlay };

constexpr int renderPassCount = 9;

// A short lower-case name for reports ("shadow maps", "scene", ...).
const char* renderPassName(RenderPass pass);

class PassTimer {
public:
    virtual ~PassTimer() = default;
    virtual void begin(RenderPass pass) = 0;
    virtual void end(RenderPass pass) = 0;
};

// The profiler the passes report to; null (nobody listens) unless a tool installs one.
extern PassTimer* passTimer;

// Marks the lines of its scope as one pass.
class ScopedPass {
public:
    explicit ScopedPass(RenderPass pass) : pass_(pass) {
        if (passTimer != nullptr) {
            passTimer->begin(pass_);
        }
    }
    ~ScopedPass() {
        if (passTimer != nullptr) {
            passTimer->end(pass_);
        }
    }
    ScopedPass(const ScopedPass&) = delete;
    ScopedPass& operator=(const ScopedPass&) = delete;

private:
    RenderPass pass_;
};

}  // namespace velkor
