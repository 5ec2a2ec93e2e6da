/*
 * Drives a tank by computer: each frame it fills the tank's input, then runs the base update.
 * While the match runs and the tank lives, look() gathers a snapshot, the brain turns it into
 * commands and apply() writes them into the input. Rivals are known by their index in that
 * snapshot, so an index holds only within the list it was taken from. Item nodes are found once
 * and kept as non-owning pointers.
 */
#include "game/bot_tank.h"

#include "core/game_state.h"
#include "render/render_resources.h"
#include "game/aiming.h"
#include "game/item.h"
#include "game/tank_barrel.h"
#include "game/tank_turret.h"
#include "physics/game_map_util.h"
#include "physics/solid_ray.h"

#include <iostream>
#include <utility>

namespace velkor::scene {
namespace {

glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

}  // namespace

BotTank::BotTank(const glm::mat4& spawnTransform, btDiscreteDynamicsWorld* physicsWorld,
                 const std::string& chassisModelPath, PlayerState* owner, std::string sign, BotBrain botBrain,
                 const BotTerrain* ground)
    : Tank(spawnTransform, mainProgram, sharedShadowPrograms(), particleUpdateProgram, particleRenderProgram,
           physicsWorld, chassisModelPath, owner),
      callSign(std::move(sign)),
      brain(std::move(botBrain)),
      terrain(ground) {}

void BotTank::update(float dt) {
    if (dead) {
        brain.loseTarget();
    } else {
        if (matchRunning) {
            apply(brain.think(look(), dt));
        } else {
            // The brain is not asked while no match runs, so without these zeros the last drive
            // request would stay in the input.
            input.throttle = 0.0f;
            input.steer = 0.0f;
        }
    }
    Tank::update(dt);
    reportScore();
}

BotSnapshot BotTank::look() {
    // The items are the scene root's; they exist once the world is built.
    if (items_.empty() && parent != nullptr) {
        // The scan repeats each frame while the list is empty and stops for good once it has found
        // an item.
        for (const auto& child : parent->children) {
            if (auto* item = dynamic_cast<Item*>(child.get())) {
                items_.push_back(item);
            }
        }
    }
    BotSnapshot snapshot;
    snapshot.terrain = terrain;
    // Columns 0 and 1 of the world matrix are the hull's front and up axes; normalizing strips any
    // scale. With a reload time of 2 s and 5 s since the shot, the clamp gives 0 rather than -3.
    snapshot.self = {worldPosition(), glm::normalize(glm::vec3(worldMatrix[0])),
                     toGlm(chassisBody->getLinearVelocity()), kind, std::max(0.0f, reloadTime - timeSinceShot),
                     glm::normalize(glm::vec3(worldMatrix[1])).y};
    std::vector<Tank*> rivals;
    if (mapUtil != nullptr) {
        for (SceneObject* node : mapUtil->tanks) {
            auto* tank = dynamic_cast<Tank*>(node);
            // Both lists grow together, so index i names the same tank in each, and barrelHit
            // relies on that. Dead tanks stay in, marked as not alive.
            if (tank != nullptr && tank != this) {
                rivals.push_back(tank);
                snapshot.rivals.push_back({tank->worldPosition(), toGlm(tank->chassisBody->getLinearVelocity()),
                                           tank->kind, !tank->dead});
            }
        }
    }
    for (const Item* item : items_) {
        if (!item->hidden && !item->taken) {
            snapshot.items.push_back({item->worldPosition(), item->kind});
        }
    }
    // While the gun reloads no ray is cast: barrelHit stays empty and the muzzle and barrel
    // direction stay zero, which means unknown.
    if (snapshot.self.reloadLeft <= 0.0f) {
        snapshot.barrelHit = rivalInLineOfFire(rivals);
        const auto [from, to] = shotRay();
        snapshot.muzzle = from;
        snapshot.barrelDirection = glm::normalize(to - from);
    }
    return snapshot;
}

// The same ray a shot takes: the first thing along the barrel.
std::optional<int> BotTank::rivalInLineOfFire(const std::vector<Tank*>& rivals) const {
    if (world == nullptr) {
        return std::nullopt;
    }
    const auto [from, to] = shotRay();
    const btVector3 start(from.x, from.y, from.z);
    const btVector3 end(to.x, to.y, to.z);
    SolidRayResult hit(start, end);
    world->rayTest(start, end, hit);
    if (!hit.hasHit()) {
        return std::nullopt;
    }
    // Nodes are compared by address. If the first thing hit is not a rival, the result is none,
    // even with a rival farther along the ray.
    auto* node = static_cast<SceneObject*>(hit.m_collisionObject->getUserPointer());
    for (std::size_t i = 0; i < rivals.size(); ++i) {
        if (node == rivals[i]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// The brain's answer as the tank's controls. An aim point becomes the turret's and barrel's
// angles towards it from where the tank stands now; an angle that cannot be had keeps its target.
void BotTank::apply(const BotCommands& commands) {
    input.throttle = commands.throttle;
    input.steer = commands.steer;
    // A request is only added here, so one still waiting in the input is not wiped by a frame in
    // which the brain holds fire.
    input.fire = input.fire || commands.fire;
    input.selfDestruct = commands.selfDestruct;
    input.aim = !commands.selfDestruct && commands.aimPoint.has_value();
    if (!input.aim) {
        return;
    }
    input.turretAngle = turretAngleTowards(worldMatrix, *commands.aimPoint).value_or(turret->targetAngle);
    // The pitch is worked out in the turret's present matrix, not at the turret angle requested
    // just above.
    input.barrelPitch = barrelPitchTowards(turret->worldMatrix, barrel->worldPosition(), *commands.aimPoint)
                            .value_or(barrel->targetPitch);
}

void BotTank::reportScore() {
    if (player == nullptr) {
        return;
    }
    // Only a rise is printed, but the stored score follows drops too: going 3, 2, 3 announces the
    // 3 a second time.
    if (player->score > lastScore_) {
        std::cout << callSign << " scores: " << player->score << std::endl;
    }
    lastScore_ = player->score;
}

}  // namespace velkor::scene
