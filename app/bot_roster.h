#pragma once
// The computer-driven tanks of a match: how many may join the players, what they are called,
// and building one at its spawn point.

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <random>
#include <string>

class btDiscreteDynamicsWorld;

namespace velkor {

struct PlayerState;

namespace scene {
class BotTank;
}

// The error line for too many tanks (players and bots together at most four); none when fine.
std::optional<std::string> botCountError(int humans, int bots);

// The console name of bot `index` (0 is "Bot 1").
std::string botCallSign(int index);

// The bot of slot `player`, number `index`, playing at the difficulty of the launch options;
// its brain's seed comes from `rng`. The ground's heights are read once and shared by all bots.
std::unique_ptr<scene::BotTank> makeBotTank(const glm::mat4& spawn, btDiscreteDynamicsWorld* world,
                                            PlayerState& player, int index, std::mt19937& rng);

// Drops the shared heights (with the world).
void releaseBotTerrain();

}  // namespace velkor
