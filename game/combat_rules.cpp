/*
 * Works out reloading, kind changes, scores and death timing from plain values, and returns the
 * new state together with what should be shown or played. No clock or score is stored here, so the
 * caller keeps the returned values and passes them in again at the next step.
 */
#include "game/combat_rules.h"

namespace velkor::scene {

FireStep stepFiring(float timeSinceShot, bool fireRequested, float dt, float reloadTime) {
    // The frame's time counts before the test: with a 2 s reload, 1.99 s passed and a dt of 0.02,
    // a request fires now. The clock restarts at 0, without the 0.01 left over.
    timeSinceShot += dt;
    if (fireRequested && timeSinceShot >= reloadTime) {
        return {0.0f, true};
    }
    return {timeSinceShot, false};
}

KindChange changeKind(const KindState& current, Kind newKind) {
    KindChange change{current, nullptr, false};
    // Another Duck during a running duck changes nothing, so the time is not extended. Once
    // duckTime has reached zero or less, a call takes the ordinary path below.
    if (current.kind == Kind::Duck && current.duckTime > 0.0f) {
        if (newKind != Kind::Duck) {
            change.state.kindAfterDuck = newKind;
        }
        return change;
    }
    if (current.kind != Kind::None) {
        if (newKind == Kind::Duck) {
            change.state.kindAfterDuck = current.kind;
            change.state.duckTime = duckDuration;
        }
        change.sound = kindSound(newKind);
    }
    change.state.kind = newKind;
    change.changesLook = true;
    return change;
}

DuckStep stepDuckTimer(float duckTime, float dt) {
    if (duckTime <= 0.0f) {
        return {duckTime, false};
    }
    // The end is reported only on the step that brings the time to zero or below; with that value
    // passed back in, later calls return early.
    duckTime -= dt;
    return {duckTime, duckTime <= 0.0f};
}

const char* kindSound(Kind kind) {
    switch (kind) {
    case Kind::Scissors:
        return "content/scissors.ogg";
    case Kind::Rock:
        return "content/rock.ogg";
    case Kind::Paper:
        return "content/paper.ogg";
    case Kind::Duck:
        return "content/duck.ogg";
    default:
        return nullptr;
    }
}

bool shotDestroys(const std::string& victimName, Kind shooter, Kind victim) {
    return victimName == "Tank" && victim != Kind::Duck && beats(shooter, victim);
}

ScoreChange scoreAfterKill(int score) {
    ScoreChange change{score + 1, -1, -1};
    // A score of 9 hides image 9 and shows 10; a score of 10 still rises to 11 but leaves the
    // images alone.
    if (score >= 0 && score < highestScoreDigit) {
        change.hideDigit = score;
        change.showDigit = score + 1;
    }
    return change;
}

ScoreChange scoreAfterSelfDestruct(int score) {
    if (score <= 0) {
        return {score, -1, -1};
    }
    ScoreChange change{score - 1, -1, -1};
    // A score past the last image (a late kill after the match was won) has no image to swap.
    if (score <= highestScoreDigit) {
        change.hideDigit = score;
        change.showDigit = score - 1;
    }
    return change;
}

const char* killStreakSound(int killStreak) {
    switch (killStreak) {
    case 2:
        return "content/2kill.ogg";
    case 3:
        return "content/3kill.ogg";
    case 4:
        return "content/4kill.ogg";
    case 5:
        return "content/5kill.ogg";
    case 6:
        return "content/6kill.ogg";
    case 10:
        return "content/10kill.ogg";
    default:
        return nullptr;
    }
}

DeadStep stepDeadCountdown(float respawnTime, float dt) {
    respawnTime -= dt;
    // Counting down from 1.5, neither flag is set at 1.4, the parts hide at 1.2, and below zero
    // only the respawn flag is set.
    return {respawnTime, respawnTime < 0.0f, respawnTime >= 0.0f && respawnTime < partsVanishTime};
}

Kind drawRespawnKind(std::mt19937& rng) {
    // Both bounds are inclusive, so this relies on the three ordinary kinds having the values 1 to
    // 3.
    return static_cast<Kind>(std::uniform_int_distribution<int>(1, 3)(rng));
}

bool outsideArena(glm::vec3 p) {
    return p.x > arenaHalfSize || p.x < -arenaHalfSize || p.z > arenaHalfSize || p.z < -arenaHalfSize;
}

}  // namespace velkor::scene
