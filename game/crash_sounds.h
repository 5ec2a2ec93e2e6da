#pragma once
// Which crashes between two bodies are heard. Every contact point of every physics sub-step
// reports its impulse; the reports of one frame's step collapse into one crash per pair of
// bodies, at the loudest impulse, and a pair that was heard stays quiet for a moment, so a
// scrape does not start a sound at every point.

#include <map>
#include <utility>
#include <vector>

namespace velkor::scene {

class CrashSounds {
public:
    // How long a pair that was heard stays quiet (seconds).
    static constexpr double quietTime = 0.3;

    // A crash between two bodies (in either order) during the current step.
    void note(const void* first, const void* second, float appliedImpulse);
    // Ends a step of `dt` seconds: the impulses of the crashes to play, one per pair heard.
    std::vector<float> endStep(float dt);

private:
    using Pair = std::pair<const void*, const void*>;
    // The loudest impulse of each pair in the current step.
    std::map<Pair, float> pending_;
    // When each pair was last heard, for the pairs still in their quiet time.
    std::map<Pair, double> heardAt_;
    double clock_ = 0.0;
};

}  // namespace velkor::scene
