#pragma once
// A match of the real game played by virtual pads at the host's fixed tick, kept tick by tick
// as the snapshots and events a host would send. The world is built headless (it needs the
// build folder's shaders/ and content/, and an X display such as Xvfb).

#include "bench/net_loopback/world_capture.h"

#include <chrono>
#include <vector>

namespace velkor::bench {

constexpr int ticksPerSecond = 60;
constexpr std::chrono::nanoseconds tickDuration{1'000'000'000 / ticksPerSecond};

struct MatchRecording {
    // One snapshot per tick, tick 0 first.
    std::vector<net::Snapshot> snapshots;
    // Every event with the tick it happened in, in order.
    std::vector<TickEvent> events;
    long kills = 0;
};

// `players` tanks (2 to 4) play for `leadInSeconds` unrecorded and `seconds` recorded; with
// `tankCount` above `players` the snapshots carry mirrored copies (see mirrorTanks).
MatchRecording recordMatch(int players, int tankCount, double leadInSeconds, double seconds);

}  // namespace velkor::bench
