#pragma once
// A tank driven by a script of timed commands read against the game clock (the demo's tanks).
// Its name "RCTank" keeps it safe from shots and crash sounds; it still picks up items.

#include "game/remote_commands.h"
#include "game/tank.h"

#include <deque>

namespace velkor {
struct GameClock;
}

namespace velkor::scene {

class RemoteControlledTank : public Tank {
public:
    // Every command needs at least a time and a code; a script without them ends start-up.
    RemoteControlledTank(const glm::mat4& spawnTransform, btDiscreteDynamicsWorld* world,
                         const std::string& chassisModelPath, PlayerState* player, GameClock* clock,
                         const std::vector<RemoteCommand>& commands);

    void update(float dt) override;

    GameClock* clock;
    // Pending commands, in order of execution.
    std::deque<RemoteCommand> commands;

private:
    void perform(float code, float amount);
};

}  // namespace velkor::scene
