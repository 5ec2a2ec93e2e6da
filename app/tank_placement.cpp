/*
 * Finds a spawn transform and enters a built tank into the match, linking it to the player slot,
 * scene tree and arena list.
 */
#include "app/tank_placement.h"

#include "core/game_state.h"
#include "game/tank.h"
#include "physics/game_map_util.h"
#include "scene/scene_object.h"

namespace velkor {

glm::mat4 farthestSpawn() {
    glm::mat4 spawn(1.0f);
    Util::gameMapUtil->farthestSpawnPoint(spawn);
    return spawn;
}

scene::Tank* enterTank(std::unique_ptr<scene::Tank> built, PlayerState& player, scene::Kind kind,
                       const std::mt19937& rng) {
    // The move empties `built`, so from here on the tank is reached through the pointer adopt
    // returns.
    scene::Tank* tank = sceneRoot->adopt(std::move(built));
    player.tank = tank;
    tank->setMapUtil();
    tank->startEngineSound();
    tank->setKind(kind);
    tank->rng = rng;
    Util::gameMapUtil->addTank(tank);
    return tank;
}

}  // namespace velkor
