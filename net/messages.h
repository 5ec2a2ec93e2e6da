#pragma once
// The messages between a host and the machines that join it, as plain data. What goes over
// the wire and how every field is checked is in message_codec.h; docs/online-play.md tells
// who sends what when.

#include "game/kind.h"
#include "game/player_input.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <variant>

namespace velkor::net {

constexpr std::uint16_t protocolVersion = 1;
// No message is larger: one UDP datagram on any path, with room for ENet's and IP's headers.
constexpr std::size_t maxMessageBytes = 1200;
constexpr int maxTanks = 8;
constexpr int maxLocalPlayers = 4;
constexpr int fieldItemSpots = 13;
constexpr int itemPoolSize = 20;
constexpr int spawnPointCount = 4;
constexpr int maxEventsPerBatch = 64;
// Inputs of this many ticks ride in each input message, so one lost datagram loses nothing.
constexpr int maxInputTicks = 4;
// A slot number that names no tank.
constexpr std::uint8_t noSlot = 0xff;

enum class MessageType : std::uint8_t { Hello = 1, Welcome = 2, Refusal = 3, Input = 4, Snapshot = 5, Events = 6 };

// A joining machine introduces itself: its protocol, its content and its local players.
struct Hello {
    std::uint16_t version = protocolVersion;
    std::uint64_t contentHash = 0;
    std::uint8_t localPlayers = 1;
};

// The host's answer: the world's seed, the host's tick and the slots of the new players.
struct Welcome {
    std::uint16_t version = protocolVersion;
    std::uint32_t worldSeed = 0;
    std::uint32_t tick = 0;
    std::uint8_t slotCount = 0;
    std::array<std::uint8_t, maxLocalPlayers> slots{};
};

enum class RefusalReason : std::uint8_t { Version = 1, Content = 2, Full = 3, Garbage = 4 };

struct Refusal {
    RefusalReason reason = RefusalReason::Full;
};

// One local player's controls in one tick: the record every tank is driven by. Its drive, aim,
// fire and self-destruct go over the wire; a received input always aims.
using scene::PlayerInput;

struct InputFrame {
    std::array<PlayerInput, maxLocalPlayers> players{};
};

// The controls of a machine's local players for the newest tick and the ticks before it:
// frames[i] belongs to tick `tick - i`. `viewDelay` says how many ticks before `tick` the
// other tanks stood where this machine showed them: the host looks at a shot's target there.
struct InputMessage {
    std::uint32_t tick = 0;
    std::uint8_t viewDelay = 0;
    std::uint8_t playerCount = 1;
    std::uint8_t frameCount = 1;
    std::array<InputFrame, maxInputTicks> frames{};
};

struct TankState {
    std::uint8_t slot = 0;
    scene::Kind kind = scene::Kind::None;
    scene::Kind kindAfterDuck = scene::Kind::None;
    bool dead = false;
    glm::vec3 position{0.0f};
    glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    float turretAngle = 0.0f;
    float barrelPitch = 0.0f;
    float throttle = 0.0f;
    float steer = 0.0f;
    float timeSinceShot = 0.0f;
    float duckTime = 0.0f;
    float respawnTime = 0.0f;
    std::int8_t score = 0;  // a self-destruct costs a point, so it may be below 0
    std::uint8_t killStreak = 0;
};

// An item standing on one of the field's spots.
struct ItemState {
    std::uint8_t spot = 0;
    std::uint8_t poolIndex = 0;
    bool taken = false;
};

// The whole visible state at a tick. `lastInputTick` is the newest input tick of the receiving
// machine that the host had applied: its prediction replays the inputs after it.
struct Snapshot {
    std::uint32_t tick = 0;
    std::uint32_t lastInputTick = 0;
    bool matchRunning = true;
    std::uint8_t winner = noSlot;
    std::uint8_t tankCount = 0;
    std::array<TankState, maxTanks> tanks{};
    std::uint8_t itemCount = 0;
    std::array<ItemState, fieldItemSpots> items{};
};

enum class EventType : std::uint8_t {
    Shot = 1,        // slot fired; other: tank hit or noSlot; value: ShotOutcome; point: where the ray ended
    Explosion = 2,   // slot exploded; value: ExplosionCause
    KindChange = 3,  // slot became value (a Kind)
    ItemTaken = 4,   // slot took the item at spot `other`, of pool index `value`
    Respawn = 5,     // slot came back at spawn point `value`
    Sound = 6,       // play sound `value` (see sound_table.h) for slot, or for all when noSlot
    MatchWon = 7,    // slot won the match
    MatchRestart = 8,
};

enum class ShotOutcome : std::uint8_t { Miss = 0, NoEffect = 1, Destroyed = 2 };
enum class ExplosionCause : std::uint8_t { Shot = 0, SelfDestruct = 1 };

struct GameEvent {
    EventType type = EventType::MatchRestart;
    // How many ticks before the batch's tick the event happened.
    std::uint8_t ticksAgo = 0;
    std::uint8_t slot = noSlot;
    std::uint8_t other = noSlot;
    std::uint8_t value = 0;
    glm::vec3 point{0.0f};
};

// The events since the previous batch, sent reliably and in order.
struct EventBatch {
    std::uint32_t tick = 0;
    std::uint8_t count = 0;
    std::array<GameEvent, maxEventsPerBatch> events{};
};

using Message = std::variant<Hello, Welcome, Refusal, InputMessage, Snapshot, EventBatch>;

}  // namespace velkor::net
