#pragma once
// The host's side of one measured run: it starts the receiving process, welcomes it, and then
// for the run's length sends the recorded match's snapshots and events at the chosen rate, in
// real time, reading the receiver's inputs as a host would.

#include "bench/net_loopback/match_recording.h"

#include <cstdint>
#include <string>

namespace velkor::bench {

struct RunConfig {
    int snapshotRate = 30;  // per second; divides the tick rate
    int roundTripMs = 0;    // added by the receiver's relay, half each way
    double loss = 0.0;      // each way
    double seconds = 10.0;
    std::uint32_t seed = 1;
};

// The run's figures as "name=value" fields: the host's and then the receiver's.
std::string runHost(const MatchRecording& recording, const RunConfig& config);

}  // namespace velkor::bench
