#pragma once
// A tank driven by the computer. Each frame it reads what a player could see into a snapshot,
// lets its brain decide, and applies the answer through the same requests a player's input
// makes: throttle, steering, turret and barrel aim, and fire.

#include "game/bot_brain.h"
#include "game/tank.h"

#include <string>
#include <vector>

namespace velkor::scene {

class Item;

class BotTank : public Tank {
public:
    BotTank(const glm::mat4& spawnTransform, btDiscreteDynamicsWorld* world, const std::string& chassisModelPath,
            PlayerState* player, std::string callSign, BotBrain brain, const BotTerrain* terrain);

    void update(float dt) override;

    // The name the console gives this bot ("Bot 1").
    std::string callSign;
    BotBrain brain;
    const BotTerrain* terrain;

private:
    BotSnapshot look();
    std::optional<int> rivalInLineOfFire(const std::vector<Tank*>& rivals) const;
    void apply(const BotCommands& commands);
    void reportScore();

    std::vector<Item*> items_;
    int lastScore_ = 0;
};

}  // namespace velkor::scene
