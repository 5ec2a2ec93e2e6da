#pragma once
// What a host would send, taken from the running game: the snapshot of a tick, and the events
// of a tick found by comparing it with the tick before (and the sounds the game played).

#include "net/messages.h"

#include <cstdint>
#include <vector>

namespace velkor::scene {
class Item;
class Tank;
}

namespace velkor::test {
class RecordingSoundEngine;
}

namespace velkor::bench {

struct TickEvent {
    std::uint32_t tick;
    net::GameEvent event;
};

// The tanks by slot, the items on the field by spot (pool index: position in `pool`).
net::Snapshot captureSnapshot(std::uint32_t tick, const std::vector<scene::Tank*>& tanks,
                              const std::vector<scene::Item*>& pool);

// The snapshot's first tanks again with the slots after them, mirrored across the arena's
// centre: eight tanks' worth of bytes from a match of four.
void mirrorTanks(net::Snapshot& snapshot, int tankCount);

class EventRecorder {
public:
    EventRecorder(const test::RecordingSoundEngine& sounds, std::vector<scene::Tank*> tanks);

    // Appends the events that lead from the previous snapshot to `now`.
    void record(const net::Snapshot& now, std::vector<TickEvent>& out);

private:
    void recordTank(const net::TankState& before, const net::TankState& after, std::vector<net::GameEvent>& out) const;
    void recordSounds(std::vector<net::GameEvent>& out);

    const test::RecordingSoundEngine& sounds_;
    std::vector<scene::Tank*> tanks_;
    net::Snapshot previous_;
    bool first_ = true;
    std::size_t soundsSeen_ = 0;
};

}  // namespace velkor::bench
