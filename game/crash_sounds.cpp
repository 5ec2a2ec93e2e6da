/*
 * Gathers the contact impulses of one step under a key that ignores the order of the two bodies,
 * then passes on the pairs that are not in their quiet time.
 */
#include "game/crash_sounds.h"

#include <algorithm>
#include <functional>

namespace velkor::scene {

void CrashSounds::note(const void* first, const void* second, float appliedImpulse) {
    const Pair pair = std::minmax(first, second, std::less<const void*>());
    const auto [entry, added] = pending_.try_emplace(pair, appliedImpulse);
    if (!added) {
        entry->second = std::max(entry->second, appliedImpulse);
    }
}

std::vector<float> CrashSounds::endStep(float dt) {
    clock_ += dt;
    // Expired pairs must go first, since the insertion below fails for a pair still listed. A
    // muted crash does not extend the quiet time.
    std::erase_if(heardAt_, [this](const auto& entry) { return clock_ - entry.second >= quietTime; });
    std::vector<float> heard;
    for (const auto& [pair, impulse] : pending_) {
        if (heardAt_.try_emplace(pair, clock_).second) {
            heard.push_back(impulse);
        }
    }
    pending_.clear();
    return heard;
}

}  // namespace velkor::scene
