/*
 * Builds computer-driven tanks over one terrain that they share. The first makeBotTank call reads
 * the height image, and later calls hand out the same pointer. The terrain is owned here and the
 * tanks get only a raw pointer, so releaseBotTerrain belongs after the last use by a tank.
 */
#include "app/bot_roster.h"

#include "app/arena_layout.h"
#include "core/fatal.h"
#include "core/game_state.h"
#include "app/launch_options.h"
#include "game/bot_tank.h"
#include "scene/height_samples.h"

#include <memory>

namespace velkor {
namespace {

std::unique_ptr<scene::BotTerrain> sharedTerrain;

const scene::BotTerrain* botTerrain() {
    if (!sharedTerrain) {
        const std::optional<scene::HeightSamples> samples = scene::loadHeightSamples(arenaHeightImage);
        // The samples are dereferenced just below, so this branch relies on fatalExit not
        // returning.
        if (!samples) {
            fatalExit(FatalStream::Error, std::string("ERROR: Could not read ") + arenaHeightImage + ".", true);
        }
        sharedTerrain = std::make_unique<scene::BotTerrain>(
            scene::botTerrainFrom(*samples, arenaTerrainSize, arenaTerrainHeight, arenaTerrainSize));
    }
    return sharedTerrain.get();
}

}  // namespace

// With a maximum of 4, 2 players and 3 bots make 5, and the message says at most 2 computer tanks
// fit.
std::optional<std::string> botCountError(int humans, int bots) {
    if (humans + bots <= maxPlayers) {
        return std::nullopt;
    }
    return "Error: --bots " + std::to_string(bots) + ": with " + std::to_string(humans) +
           (humans == 1 ? " player" : " players") + " at most " + std::to_string(maxPlayers - humans) +
           " computer tanks fit (players plus bots at most " + std::to_string(maxPlayers) + ").";
}

std::string botCallSign(int index) {
    return "Bot " + std::to_string(index + 1);
}

std::unique_ptr<scene::BotTank> makeBotTank(const glm::mat4& spawn, btDiscreteDynamicsWorld* world,
                                            PlayerState& player, int index, std::mt19937& rng) {
    const scene::BotSkill skill = scene::botSkillFor(launchOptions.difficulty);
    // Each bot takes one number from the generator, so the order in which bots are built decides
    // their seeds.
    return std::make_unique<scene::BotTank>(spawn, world, "content/tank_chasis.obj", &player, botCallSign(index),
                                            scene::BotBrain(skill, static_cast<std::uint32_t>(rng())), botTerrain());
}

void releaseBotTerrain() {
    sharedTerrain.reset();
}

}  // namespace velkor
