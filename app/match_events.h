#pragma once
// What happened to the tanks between two frames, read from how they stood before and after:
// who destroyed whom (with both kinds), and which tank took another kind.

#include "core/game_state.h"
#include "game/kind.h"

#include <array>
#include <vector>

namespace velkor {

// One tank slot as the frame left it.
struct TankSnapshot {
    bool present = false;
    bool dead = false;
    scene::Kind kind = scene::Kind::None;
    int score = 0;
};

using TankSnapshots = std::array<TankSnapshot, maxPlayers>;

struct KillEvent {
    int killer = 0;
    scene::Kind killerKind = scene::Kind::None;
    int victim = 0;
    scene::Kind victimKind = scene::Kind::None;

    bool operator==(const KillEvent&) const = default;
};

struct KindChangeEvent {
    int slot = 0;
    scene::Kind kind = scene::Kind::None;

    bool operator==(const KindChangeEvent&) const = default;
};

struct MatchEvents {
    std::vector<KillEvent> kills;
    std::vector<KindChangeEvent> kindChanges;
};

// A kill is a tank that went down while another's score went up by one; each scorer is paired
// with a victim its kind beats (in slot order), else with the first one left. A tank that went
// down with nobody scoring (self-destruct, the arena's edge, a new match) was destroyed by no
// one. A kind change is a tank that now has another kind than before (a new kind at respawn
// included); kinds in the same frame as a kill are the ones the tanks had before it.
MatchEvents eventsBetween(const TankSnapshots& before, const TankSnapshots& after);

}  // namespace velkor
