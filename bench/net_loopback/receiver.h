#pragma once
// The receiving process of a run: an ENet client behind the loss and delay relay that joins
// the host, decodes what arrives, sends its player's input every tick, and at the end prints
// one "RECEIVER name=value ..." line: decode times, how old snapshots are when they arrive and
// at each of its frames, how late events come, how soon its inputs are answered, and what was
// lost. The host's tick 0 is given on standard input, as steady-clock nanoseconds.

#include <cstdint>

namespace velkor::bench {

struct ReceiverOptions {
    std::uint16_t hostPort = 0;
    int roundTripMs = 0;
    double loss = 0.0;
    double seconds = 10.0;
    int snapshotRate = 30;
    std::uint32_t seed = 1;
};

int runReceiver(const ReceiverOptions& options);

}  // namespace velkor::bench
