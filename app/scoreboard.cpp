/*
 * Collects the occupied slots, sorts the slot numbers by score and builds one row from each.
 */
#include "app/scoreboard.h"

#include "app/match_rules.h"

#include <algorithm>

namespace velkor {

std::vector<ScoreRow> scoreboardRows(const TankSnapshots& tanks, int viewer, int humans) {
    std::vector<int> slots;
    for (int slot = 0; slot < maxPlayers; ++slot) {
        if (tanks[slot].present) {
            slots.push_back(slot);
        }
    }
    // Slots enter in ascending order and ties keep it: scores 5, 9, 5 give slots 1, 0, 2.
    std::stable_sort(slots.begin(), slots.end(), [&](int a, int b) { return tanks[a].score > tanks[b].score; });
    std::vector<ScoreRow> rows;
    for (const int slot : slots) {
        rows.push_back({tankName(slot, humans), tanks[slot].kind, tanks[slot].score, slot == viewer});
    }
    return rows;
}

}  // namespace velkor
