/*
 * Works out kills and kind changes by comparing two snapshots of the tank slots, with no state of
 * its own. It first gathers the tanks that went down, then gives each scorer one of them in slot
 * order, and last looks for new kinds.
 */
#include "app/match_events.h"

#include <algorithm>

namespace velkor {

namespace {

bool wentDown(const TankSnapshot& before, const TankSnapshot& after) {
    // A slot must hold a tank in both snapshots, so a tank that appears already dead is no victim.
    return before.present && after.present && !before.dead && after.dead;
}

bool scored(const TankSnapshot& before, const TankSnapshot& after) {
    // Exactly one more: a reset to 0 is no kill, and neither is a jump from 3 to 5.
    return before.present && after.present && after.score == before.score + 1;
}

// The victim for a scorer of this kind: one it beats, else the first one left (-1: none left).
int victimFor(scene::Kind killerKind, const std::vector<int>& victims, const TankSnapshots& before) {
    const auto beaten = std::find_if(victims.begin(), victims.end(),
                                     [&](int victim) { return scene::beats(killerKind, before[victim].kind); });
    if (beaten != victims.end()) {
        return *beaten;
    }
    return victims.empty() ? -1 : victims.front();
}

}  // namespace

MatchEvents eventsBetween(const TankSnapshots& before, const TankSnapshots& after) {
    MatchEvents events;
    std::vector<int> victims;
    for (int slot = 0; slot < maxPlayers; ++slot) {
        if (wentDown(before[slot], after[slot])) {
            victims.push_back(slot);
        }
    }
    for (int slot = 0; slot < maxPlayers; ++slot) {
        if (!scored(before[slot], after[slot])) {
            continue;
        }
        const int victim = victimFor(before[slot].kind, victims, before);
        if (victim < 0) {
            continue;
        }
        // A victim is used up by its killer, so two scorers never share one. With one victim and
        // two scorers, the second gets -1 and no event.
        std::erase(victims, victim);
        events.kills.push_back({slot, before[slot].kind, victim, before[victim].kind});
    }
    for (int slot = 0; slot < maxPlayers; ++slot) {
        const TankSnapshot& was = before[slot];
        const TankSnapshot& now = after[slot];
        if (was.present && now.present && now.kind != was.kind && now.kind != scene::Kind::None) {
            events.kindChanges.push_back({slot, now.kind});
        }
    }
    return events;
}

}  // namespace velkor
