/*
 * Turns each snapshot into commands in a fixed order: goal, driving, aim, fire. Driving and aiming
 * read the stored goal, and the fire test reads the target, hold time and aim point that aiming
 * has just updated. Goal and aim are renewed on their own timers and reused in between, while
 * driving and the fire test run on every call.
 */
#include "game/bot_brain.h"

#include "game/bot_aim.h"

namespace velkor::scene {
namespace {

// Roam points lie within this half size, and count as reached this close.
constexpr float roamHalfSize = 110.0f;
constexpr float roamReached = 15.0f;

}  // namespace

// Both timers start at their full interval, so the first think picks a goal and a target at once.
BotBrain::BotBrain(BotSkill skill, std::uint32_t seed)
    : skill_(skill), rng_(seed), sinceDecision_(skill.decisionInterval), sinceAim_(skill.aimInterval) {
    roamPoint_ = drawRoamPoint();
}

glm::vec3 BotBrain::drawRoamPoint() {
    std::uniform_real_distribution<float> coordinate(-roamHalfSize, roamHalfSize);
    const float x = coordinate(rng_);
    return {x, 0.0f, coordinate(rng_)};
}

BotCommands BotBrain::think(const BotSnapshot& snapshot, float dt) {
    rethinkGoal(snapshot, dt);
    const DriveCommand driving = drive(snapshot, dt);
    BotCommands commands;
    commands.throttle = driving.throttle;
    commands.steer = driving.steer;
    commands.aimPoint = aim(snapshot, dt);
    commands.fire = targetHeldFor_ >= skill_.reactionTime && wantsToFire(snapshot);
    // The bot must stay tipped without a break: one upright snapshot restarts the count.
    tippedFor_ = snapshot.self.upright < botTippedUpright ? tippedFor_ + dt : 0.0f;
    commands.selfDestruct = tippedFor_ >= botTippedSeconds;
    // Restarting the count keeps the command from repeating on every call while the tank still
    // lies tipped.
    if (commands.selfDestruct) {
        tippedFor_ = 0.0f;
    }
    return commands;
}

// On a rival in the line of fire, or on its own aim once the gun has come round to it.
bool BotBrain::wantsToFire(const BotSnapshot& snapshot) const {
    if (shouldFire(snapshot, skill_.fireRange)) {
        return true;
    }
    // The target and aim point date from the last aim beat; range, life and barrel direction are
    // checked against the present snapshot.
    return aimPoint_ && mayFireAt(snapshot, target_, skill_.fireRange) &&
           gunOnAimPoint(snapshot, *aimPoint_, skill_.trustedAim);
}

// The goal and both timers carry on, so the next aim beat may pick the same rival again, with its
// hold time back at zero.
void BotBrain::loseTarget() {
    target_ = -1;
    targetHeldFor_ = 0.0f;
    aimPoint_.reset();
}

void BotBrain::rethinkGoal(const BotSnapshot& snapshot, float dt) {
    sinceDecision_ += dt;
    if (sinceDecision_ < skill_.decisionInterval) {
        return;
    }
    sinceDecision_ = 0.0f;
    // Height is left out because roam points lie at y = 0, whatever the ground does.
    if (glm::length(glm::vec2(roamPoint_.x - snapshot.self.position.x, roamPoint_.z - snapshot.self.position.z)) <
        roamReached) {
        roamPoint_ = drawRoamPoint();
    }
    goal_ = chooseGoal(snapshot, roamPoint_);
}

DriveCommand BotBrain::drive(const BotSnapshot& snapshot, float dt) {
    stuck_ = watchProgress(stuck_, snapshot.self.position, true, dt);
    // An escape overrides the goal without clearing it, so the drive towards it resumes
    // afterwards. It has its own arena limit.
    if (stuck_.escapeLeft > 0.0f) {
        return keepInsideArena(snapshot.self, escapeDrive(stuck_, snapshot.self), botEscapeHalfSize);
    }
    return keepInsideArena(snapshot.self, driveTowards(snapshot.self, goal_.destination, snapshot.terrain));
}

std::optional<glm::vec3> BotBrain::aim(const BotSnapshot& snapshot, float dt) {
    // Counted before the early return, so the hold time grows on every call and not just on aim
    // beats.
    targetHeldFor_ += dt;
    sinceAim_ += dt;
    if (sinceAim_ < skill_.aimInterval) {
        return aimPoint_;
    }
    sinceAim_ = 0.0f;
    // With any goal but a hunt, -1 leaves the choice of target to aimTarget.
    const int target = aimTarget(snapshot, goal_.kind == BotGoalKind::Hunt ? goal_.rival : -1);
    if (target != target_) {
        target_ = target;
        targetHeldFor_ = 0.0f;
    }
    if (target < 0) {
        aimPoint_.reset();
        return aimPoint_;
    }
    const BotRival& rival = snapshot.rivals[static_cast<std::size_t>(target)];
    // The lead covers the time until the next aim beat, scaled by the error: an interval of 0.2 s
    // and a draw of 0.25 give 0.25 s.
    const float lead = skill_.aimInterval * (1.0f + drawAimError(rng_, skill_.leadError));
    const glm::vec3 ahead = leadPoint(rival.position, rival.velocity, lead);
    const float spread =
        aimSpreadAt(skill_, glm::distance(rival.position, snapshot.self.position), glm::length(rival.velocity));
    aimPoint_ = aimWithError(snapshot.self.position, ahead, drawAimError(rng_, spread),
                             drawAimError(rng_, 0.5f * spread));
    return aimPoint_;
}

}  // namespace velkor::scene
