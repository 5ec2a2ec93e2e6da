/*
 * Plays a script of timed commands into a tank's input record, then lets the ordinary tank update
 * act on them. The script is checked once, on construction, and copied into a queue that shrinks
 * as it plays.
 */
#include "game/remote_controlled_tank.h"

#include "core/fatal.h"
#include "core/game_state.h"
#include "render/render_resources.h"

namespace velkor::scene {
namespace {

// playDueCommands reads a command's second value without looking at its size, so shorter commands
// have to be stopped here.
const std::vector<RemoteCommand>& checkedScript(const std::vector<RemoteCommand>& commands) {
    if (!remoteScriptValid(commands)) {
        fatalExit(FatalStream::Error, "ERROR: every command of a remote-controlled tank needs a time and a code.");
    }
    return commands;
}

}  // namespace

RemoteControlledTank::RemoteControlledTank(const glm::mat4& spawnTransform, btDiscreteDynamicsWorld* physicsWorld,
                                           const std::string& chassisModelPath, PlayerState* owner,
                                           GameClock* sharedClock, const std::vector<RemoteCommand>& commandList)
    : Tank(spawnTransform, mainProgram, sharedShadowPrograms(), particleUpdateProgram, particleRenderProgram,
           physicsWorld, chassisModelPath, owner),
      clock(sharedClock) {
    const auto& script = checkedScript(commandList);
    this->commands.assign(script.begin(), script.end());
    name = "RCTank";
}

void RemoteControlledTank::update(float dt) {
    if (clock != nullptr) {
        // Runs before the base update so that due commands count in the same frame. A press and
        // its release that fall due together cancel out.
        playDueCommands(commands, clock->time, [this](float code, float amount) { perform(code, amount); });
    }
    Tank::update(dt);
}

void RemoteControlledTank::perform(float code, float amount) {
    applyRemoteCommand(code, amount, input);
}

}  // namespace velkor::scene
