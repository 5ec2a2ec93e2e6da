#include "core/simulation_ticks.h"

#include <algorithm>
#include <cmath>

namespace velkor {

FrameTicks ticksForFrame(double carried, double frameSeconds, int maxTicks) {
    // A clock that stepped back, or a frame time that is no number, adds nothing.
    const double added = std::isfinite(frameSeconds) ? std::max(0.0, frameSeconds) : 0.0;
    const double total = carried + added;
    if (total < simulationTick) {
        return {0, total};
    }
    // Whole ticks counted as the physics world counts its sub-steps.
    const double whole = std::floor(total / simulationTick);
    const double left = total - whole * simulationTick;
    const int ticks = std::max(0, whole > maxTicks ? maxTicks : static_cast<int>(whole));
    return {ticks, std::max(0.0, left), (whole - ticks) * simulationTick};
}

}  // namespace velkor
