/*
 * Turns the running game's state into network snapshots and works out events by comparing a
 * snapshot with the one before it. The recorder keeps the previous snapshot, so it has to be given
 * the snapshots in tick order. Sounds and a shot's end point come from the live objects instead,
 * so recording must happen before the world moves on. What the snapshots do not say, such as who
 * took an item, is settled by the nearest position.
 */
#include "bench/net_loopback/world_capture.h"

#include "app/arena_layout.h"
#include "core/game_state.h"
#include "game/item.h"
#include "game/tank.h"
#include "game/tank_barrel.h"
#include "game/tank_turret.h"
#include "net/sound_table.h"
#include "tests/support/recording_sound_engine.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <limits>

namespace velkor::bench {

namespace {

glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

net::TankState tankState(int slot, const scene::Tank& tank) {
    net::TankState state;
    state.slot = static_cast<std::uint8_t>(slot);
    state.kind = tank.kind;
    state.kindAfterDuck = tank.kindAfterDuck;
    state.dead = tank.dead;
    // The fourth column of the matrix is its translation.
    state.position = glm::vec3(tank.worldMatrix[3]);
    // quat_cast expects a pure rotation, so this relies on the world matrix carrying no scale.
    state.orientation = glm::quat_cast(glm::mat3(tank.worldMatrix));
    state.velocity = toGlm(tank.chassisBody->getLinearVelocity());
    state.angularVelocity = toGlm(tank.chassisBody->getAngularVelocity());
    state.turretAngle = tank.turret->currentAngle;
    state.barrelPitch = tank.barrel->currentPitch;
    state.throttle = tank.input.throttle;
    state.steer = tank.input.steer;
    state.timeSinceShot = tank.timeSinceShot;
    state.duckTime = tank.duckTime;
    state.respawnTime = tank.respawnTime;
    if (tank.player != nullptr) {
        // Clamped before narrowing, so that a score of 130 is sent as 127 and does not wrap to
        // -126.
        state.score = static_cast<std::int8_t>(std::clamp(tank.player->score, -128, 127));
        state.killStreak = static_cast<std::uint8_t>(std::clamp(tank.player->killStreak, 0, 255));
    }
    return state;
}

// The field spot nearest to a position (in the ground plane).
std::uint8_t nearestSpot(const glm::vec3& position) {
    const auto spots = itemFieldPositions();
    std::size_t best = 0;
    for (std::size_t i = 1; i < spots.size(); ++i) {
        const auto flat = [&](std::size_t s) { return glm::length(glm::vec2(spots[s].x - position.x, spots[s].z - position.z)); };
        // The strict comparison keeps the lower index when two spots are equally near.
        best = flat(i) < flat(best) ? i : best;
    }
    return static_cast<std::uint8_t>(best);
}

// The index of the nearest point, with height counted, unlike nearestSpot. The first wins a tie,
// no points give 0, and the index has to fit in a byte.
template <typename Points>
std::uint8_t nearestOf(const Points& points, const glm::vec3& position) {
    std::uint8_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float distance = glm::length(points[i] - position);
        if (distance < bestDistance) {
            best = static_cast<std::uint8_t>(i);
            bestDistance = distance;
        }
    }
    return best;
}

std::uint8_t nearestTank(const net::Snapshot& snapshot, const glm::vec3& position) {
    std::vector<glm::vec3> positions;
    for (int i = 0; i < snapshot.tankCount; ++i) {
        positions.push_back(snapshot.tanks[i].position);
    }
    // The index in the list is turned into that tank's slot, which is what events carry.
    return snapshot.tanks[nearestOf(positions, position)].slot;
}

std::uint8_t nearestSpawn(const glm::vec3& position) {
    std::vector<glm::vec3> spawns;
    for (const glm::mat4& spawn : spawnTransforms()) {
        spawns.emplace_back(spawn[3]);
    }
    return nearestOf(spawns, position);
}

// The highest score wins and a tie goes to the lowest slot. The index serves as the slot, which
// holds because captureSnapshot fills the tanks in slot order. Without tanks the result is noSlot.
std::uint8_t winnerOf(const net::Snapshot& snapshot) {
    std::uint8_t winner = net::noSlot;
    for (int i = 0; i < snapshot.tankCount; ++i) {
        if (winner == net::noSlot || snapshot.tanks[i].score > snapshot.tanks[winner].score) {
            winner = static_cast<std::uint8_t>(i);
        }
    }
    return winner;
}

net::GameEvent makeEvent(net::EventType type, std::uint8_t slot, std::uint8_t other = net::noSlot,
                         std::uint8_t value = 0) {
    net::GameEvent event;
    event.type = type;
    event.slot = slot;
    event.other = other;
    event.value = value;
    return event;
}

}  // namespace

net::Snapshot captureSnapshot(std::uint32_t tick, const std::vector<scene::Tank*>& tanks,
                              const std::vector<scene::Item*>& pool) {
    net::Snapshot snapshot;
    snapshot.tick = tick;
    snapshot.matchRunning = matchRunning;
    // A tank's place in the list becomes its slot, so the list must keep its order from tick to
    // tick; tanks beyond maxTanks are left out.
    for (std::size_t slot = 0; slot < tanks.size() && slot < net::maxTanks; ++slot) {
        snapshot.tanks[snapshot.tankCount++] = tankState(static_cast<int>(slot), *tanks[slot]);
    }
    // Has to follow the loop above, since winnerOf reads the scores just filled in.
    snapshot.winner = matchRunning ? net::noSlot : winnerOf(snapshot);
    for (std::size_t index = 0; index < pool.size() && index < net::itemPoolSize; ++index) {
        const scene::Item& item = *pool[index];
        // A taken item keeps its spot (hidden) until the pool replaces it.
        if ((!item.hidden || item.taken) && snapshot.itemCount < net::fieldItemSpots) {
            snapshot.items[snapshot.itemCount++] = {nearestSpot(glm::vec3(item.localMatrix[3])),
                                                    static_cast<std::uint8_t>(index), item.taken};
        }
    }
    // Ordered by spot, so the list does not depend on where the items sit in the pool.
    std::sort(snapshot.items.begin(), snapshot.items.begin() + snapshot.itemCount,
              [](const net::ItemState& a, const net::ItemState& b) { return a.spot < b.spot; });
    return snapshot;
}

// Fills the slots after the real tanks with copies of them in turn, moved to the opposite side of
// the origin. With 2 real tanks and a count of 5, slots 2, 3 and 4 copy slots 0, 1 and 0.
void mirrorTanks(net::Snapshot& snapshot, int tankCount) {
    const int real = snapshot.tankCount;
    for (int i = real; i < tankCount && i < net::maxTanks && real > 0; ++i) {
        net::TankState copy = snapshot.tanks[i % real];
        copy.slot = static_cast<std::uint8_t>(i);
        copy.position = glm::vec3(-copy.position.x, copy.position.y, -copy.position.z);
        snapshot.tanks[i] = copy;
    }
    // A count below the number of real tanks leaves them all in place.
    snapshot.tankCount = static_cast<std::uint8_t>(std::clamp(tankCount, real, net::maxTanks));
}

EventRecorder::EventRecorder(const test::RecordingSoundEngine& sounds, std::vector<scene::Tank*> tanks)
    : sounds_(sounds), tanks_(std::move(tanks)), soundsSeen_(sounds.plays().size()) {}

void EventRecorder::recordTank(const net::TankState& before, const net::TankState& after,
                               std::vector<net::GameEvent>& out) const {
    using net::EventType;
    // The time since the last shot falling instead of growing is the sign that the tank fired. A
    // tank that is dead by the end of the tick reports no shot.
    if (after.timeSinceShot < before.timeSinceShot && !after.dead) {
        // Starts as a miss; nameVictims changes it later if a kill is found in the same tick.
        net::GameEvent shot = makeEvent(EventType::Shot, after.slot, net::noSlot,
                                        static_cast<std::uint8_t>(net::ShotOutcome::Miss));
        // The slot indexes the recorder's tank list, so snapshots given to the recorder must not
        // hold mirrored tanks.
        shot.point = tanks_[after.slot]->shotRay().second;
        out.push_back(shot);
    }
    if (after.dead && !before.dead) {
        // A score that falls in the tick of death, say from 3 to 2, is read as self-destruction;
        // otherwise the death is put down to a shot.
        const bool own = after.score < before.score;
        out.push_back(makeEvent(EventType::Explosion, after.slot, net::noSlot,
                                static_cast<std::uint8_t>(own ? net::ExplosionCause::SelfDestruct
                                                              : net::ExplosionCause::Shot)));
    }
    if (!after.dead && before.dead) {
        // The spawn is not part of the snapshot, so it is found from where the tank now stands.
        out.push_back(makeEvent(EventType::Respawn, after.slot, net::noSlot, nearestSpawn(after.position)));
    }
    if (after.kind != before.kind && after.kind != scene::Kind::None) {
        out.push_back(makeEvent(EventType::KindChange, after.slot, net::noSlot, static_cast<std::uint8_t>(after.kind)));
    }
}

namespace {

// A kill shows as a shot and an explosion in the same tick: the shot names its victim.
void nameVictims(std::vector<net::GameEvent>& events) {
    // Needs the events of all tanks, because a victim's explosion may stand before or after the
    // shot in the list. If several explosions fit, the last one is named.
    for (net::GameEvent& shot : events) {
        if (shot.type != net::EventType::Shot) {
            continue;
        }
        for (const net::GameEvent& blast : events) {
            if (blast.type == net::EventType::Explosion && blast.slot != shot.slot &&
                blast.value == static_cast<std::uint8_t>(net::ExplosionCause::Shot)) {
                shot.other = blast.slot;
                shot.value = static_cast<std::uint8_t>(net::ShotOutcome::Destroyed);
            }
        }
    }
}

}  // namespace

void EventRecorder::recordSounds(std::vector<net::GameEvent>& out) {
    const auto& plays = sounds_.plays();
    // The position is kept between calls, so a sound is looked at once, provided the list of plays
    // only grows. Sounds without an id in the table are passed over.
    for (; soundsSeen_ < plays.size(); ++soundsSeen_) {
        if (const auto id = net::soundIdFor(plays[soundsSeen_].file)) {
            out.push_back(makeEvent(net::EventType::Sound, net::noSlot, net::noSlot, *id));
        }
    }
}

void EventRecorder::record(const net::Snapshot& now, std::vector<TickEvent>& out) {
    std::vector<net::GameEvent> events;
    // The first call has nothing to compare with, so it can report sounds alone.
    if (!first_) {
        // Stops at the smaller count, so a tank present in just one of the two snapshots is not
        // compared.
        for (int i = 0; i < now.tankCount && i < previous_.tankCount; ++i) {
            recordTank(previous_.tanks[i], now.tanks[i], events);
        }
        nameVictims(events);
        for (int i = 0; i < previous_.itemCount; ++i) {
            const net::ItemState& was = previous_.items[i];
            // Items are matched by pool index, because the list is sorted by spot and an item's
            // place in it can shift between ticks.
            const auto still = std::find_if(now.items.begin(), now.items.begin() + now.itemCount,
                                            [&](const net::ItemState& item) { return item.poolIndex == was.poolIndex; });
            const bool gone = still == now.items.begin() + now.itemCount || (still->taken && !was.taken);
            if (gone) {
                // The taker is not recorded anywhere in the snapshot, so the tank nearest to the
                // spot is named.
                const glm::vec3 spot = itemFieldPositions()[was.spot];
                events.push_back(makeEvent(net::EventType::ItemTaken, nearestTank(now, spot), was.spot, was.poolIndex));
            }
        }
        if (now.matchRunning != previous_.matchRunning) {
            // The winner is filled in by captureSnapshot once the match has stopped, so it can be
            // read here.
            events.push_back(now.matchRunning ? makeEvent(net::EventType::MatchRestart, net::noSlot)
                                              : makeEvent(net::EventType::MatchWon, now.winner));
        }
    }
    recordSounds(events);
    for (const net::GameEvent& event : events) {
        out.push_back({now.tick, event});
    }
    // A copy, so the mirrored tanks the caller adds to its snapshot afterwards do not enter the
    // next comparison.
    previous_ = now;
    first_ = false;
}

}  // namespace velkor::bench
