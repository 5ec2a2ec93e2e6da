/*
 * Checks the byte format of the network messages: what is encoded comes back within the rounding
 * of its step, and bytes that break a rule are refused with a matching reason. Sample builders
 * supply one valid message of each kind, which the tests round-trip, cut short, lengthen or
 * damage. The byte positions named at the top and the order of the sample events tie the forgeries
 * to the format, so a change of layout has to be followed in both. The number conversions and the
 * sound table that the messages rely on are checked on their own at the end.
 */
#include "net/message_codec.h"
#include "net/quantization.h"
#include "net/sound_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>

using namespace velkor::net;
using velkor::scene::Kind;

namespace {

// Byte positions in an encoded snapshot and event batch.
constexpr std::size_t snapshotHeaderBytes = 13;
// A tank starts with its slot and a byte that packs the kind in bits 0 to 2, the kind after the
// duck in bits 3 to 5 and the dead flag. The rotation fills bytes 8 to 15, and the throttle is
// byte 32.
constexpr std::size_t tankBytes = 39;
constexpr std::size_t itemBytes = 2;
// The single-byte fields close the snapshot header in the order flags, winner, tank count, item
// count, so the first tank follows at 13.
constexpr std::size_t tankCountAt = 11;
constexpr std::size_t itemCountAt = 12;
constexpr std::size_t winnerAt = 10;
constexpr std::size_t flagsAt = 9;
constexpr std::size_t eventCountAt = 5;
// An event batch holds its type in byte 0, its tick in bytes 1 to 4 and the number of events in
// byte 5.
constexpr std::size_t firstEventAt = 6;

// Most values depend on the slot, so a tank decoded from a neighbour's bytes would not match. Slot
// 0 has a score of -1, which checks that the sign survives, and slot 3 is the one that is dead.
TankState sampleTank(int slot) {
    TankState tank;
    const float s = static_cast<float>(slot);
    tank.slot = static_cast<std::uint8_t>(slot);
    tank.kind = slot % 2 == 0 ? Kind::Duck : Kind::Rock;
    tank.kindAfterDuck = Kind::Paper;
    tank.dead = slot == 3;
    tank.position = {-150.0f + 37.3f * s, 4.21f + s, 149.99f - 11.1f * s};
    // The rotation is made unit length, since the comparison after decoding takes the dot product
    // of two unit quaternions.
    tank.orientation = glm::normalize(glm::angleAxis(0.3f + s, glm::normalize(glm::vec3(0.1f, 1.0f, -0.2f * s))));
    tank.velocity = {12.34f, -3.5f, 0.07f * s};
    tank.angularVelocity = {0.5f, -2.25f, 0.001f * s};
    // Over eight slots the angle runs from -3.1 to 1.8 and stays within half a turn either way, so
    // the decoder has no reason to return it a full turn off.
    tank.turretAngle = -3.1f + 0.7f * s;
    tank.barrelPitch = 0.05f * s;
    tank.throttle = -0.75f + 0.2f * s;
    tank.steer = 0.5f;
    tank.timeSinceShot = 1.46f;
    tank.duckTime = 13.5f - s;
    tank.respawnTime = 1.5f;
    tank.score = static_cast<std::int8_t>(slot - 1);
    tank.killStreak = static_cast<std::uint8_t>(slot);
    return tank;
}

Snapshot sampleSnapshot(int tanks, int items) {
    Snapshot snapshot;
    snapshot.tick = 123456;
    snapshot.lastInputTick = 123440;
    snapshot.matchRunning = false;
    snapshot.winner = 2;
    snapshot.tankCount = static_cast<std::uint8_t>(tanks);
    for (int i = 0; i < tanks; ++i) {
        snapshot.tanks[i] = sampleTank(i);
    }
    snapshot.itemCount = static_cast<std::uint8_t>(items);
    for (int i = 0; i < items; ++i) {
        // Spots count down from 12 and pool indices up from 7. With 13 items they end at spot 0
        // and index 19, the highest index accepted, and no spot occurs twice.
        snapshot.items[i] = {static_cast<std::uint8_t>(12 - i), static_cast<std::uint8_t>(i + 7), i % 3 == 0};
    }
    return snapshot;
}

// One event of every type.
EventBatch sampleEvents() {
    EventBatch batch;
    batch.tick = 9000;
    // The order and the sizes of these events fix the offsets used for the forgeries. Adding or
    // moving one shifts the events after it. The item event, 5 ticks ago, is the oldest and sets
    // the lowest tick the batch may carry.
    const GameEvent events[] = {
        {EventType::Shot, 2, 1, 3, static_cast<std::uint8_t>(ShotOutcome::Destroyed), {10.5f, 2.0f, -99.25f}},
        {EventType::Shot, 0, 4, noSlot, static_cast<std::uint8_t>(ShotOutcome::Miss), {-300.0f, 0.0f, 12.0f}},
        {EventType::Explosion, 1, 3, noSlot, static_cast<std::uint8_t>(ExplosionCause::SelfDestruct), {}},
        {EventType::KindChange, 0, 7, noSlot, static_cast<std::uint8_t>(Kind::Scissors), {}},
        {EventType::ItemTaken, 5, 6, 12, 19, {}},
        {EventType::Respawn, 0, 3, noSlot, 3, {}},
        {EventType::Sound, 1, noSlot, noSlot, 12, {}},
        {EventType::MatchWon, 0, 1, noSlot, 0, {}},
        {EventType::MatchRestart, 0, noSlot, noSlot, 0, {}},
    };
    for (const GameEvent& event : events) {
        batch.events[batch.count++] = event;
    }
    return batch;
}

// Fills all four frames for four players with values that differ by frame and player. Throttle
// runs from 1.0 down to -0.5 and steer from 0 to -0.75, so nothing is clamped on the way.
InputMessage sampleInput() {
    InputMessage input;
    input.tick = 777;
    input.viewDelay = 9;
    input.playerCount = 4;
    input.frameCount = 4;
    for (int frame = 0; frame < 4; ++frame) {
        for (int player = 0; player < 4; ++player) {
            const float f = static_cast<float>(frame * 4 + player);
            input.frames[frame].players[player] = {1.0f - 0.1f * f, -0.05f * f, 0.2f * f - 1.5f, 0.01f * f,
                                                   player % 2 == 0, frame == 3};
        }
    }
    return input;
}

Welcome sampleWelcome() {
    Welcome welcome;
    welcome.worldSeed = 0xdeadbeef;
    welcome.tick = 42;
    welcome.slotCount = 3;
    // Three slots are in use, so the 0 in second place is a real slot and the last 0 is just
    // filler.
    welcome.slots = {7, 0, 5, 0};
    return welcome;
}

Hello sampleHello() { return {protocolVersion, 0x0123456789abcdefull, 2}; }

template <typename T>
T decodeOk(const std::vector<std::uint8_t>& bytes) {
    // A failed decode is reported here but does not stop the test. A default T is returned then,
    // because std::get on the wrong alternative would throw and hide the reason.
    const DecodeResult result = decodeMessage(bytes);
    EXPECT_TRUE(result.ok()) << describe(result.error);
    EXPECT_TRUE(std::holds_alternative<T>(result.message));
    return std::holds_alternative<T>(result.message) ? std::get<T>(result.message) : T{};
}

void expectTanksNear(const TankState& sent, const TankState& got) {
    EXPECT_EQ(got.slot, sent.slot);
    EXPECT_EQ(got.kind, sent.kind);
    EXPECT_EQ(got.kindAfterDuck, sent.kindAfterDuck);
    EXPECT_EQ(got.dead, sent.dead);
    for (int axis = 0; axis < 3; ++axis) {
        // Rounding to the nearest step is off by half a step at most; the small extra allows for
        // float error, which is larger for positions than for turn speeds.
        EXPECT_NEAR(got.position[axis], sent.position[axis], metresPerStep / 2 + 1e-4f);
        EXPECT_NEAR(got.velocity[axis], sent.velocity[axis], speedPerStep / 2 + 1e-4f);
        EXPECT_NEAR(got.angularVelocity[axis], sent.angularVelocity[axis], turnSpeedPerStep / 2 + 1e-5f);
    }
    // The same rotation: the dot product of unit quaternions is +-1.
    EXPECT_NEAR(std::abs(glm::dot(got.orientation, sent.orientation)), 1.0f, 1e-6f);
    // Angles are allowed a whole step of error, twice what rounding alone would need.
    EXPECT_NEAR(got.turretAngle, sent.turretAngle, radiansPerStep);
    EXPECT_NEAR(got.barrelPitch, sent.barrelPitch, radiansPerStep);
    // Values from -1 to 1 are sent as steps of 1/127, so rounding costs at most 0.5 / 127, about
    // 0.004.
    EXPECT_NEAR(got.throttle, sent.throttle, 0.5f / 127.0f + 1e-6f);
    EXPECT_NEAR(got.steer, sent.steer, 0.5f / 127.0f + 1e-6f);
    EXPECT_NEAR(got.timeSinceShot, sent.timeSinceShot, reloadSecondsPerStep / 2 + 1e-5f);
    EXPECT_NEAR(got.duckTime, sent.duckTime, duckSecondsPerStep / 2 + 1e-5f);
    EXPECT_NEAR(got.respawnTime, sent.respawnTime, respawnSecondsPerStep / 2 + 1e-5f);
    EXPECT_EQ(got.score, sent.score);
    EXPECT_EQ(got.killStreak, sent.killStreak);
}

TEST(MessageCodec, SnapshotRoundTripKeepsEveryFieldWithinItsStep) {
    // The fullest snapshot is used, 8 tanks and 13 items, so the last entry of each list is
    // covered as well.
    const Snapshot sent = sampleSnapshot(maxTanks, fieldItemSpots);
    const Snapshot got = decodeOk<Snapshot>(encodeMessage(sent));
    EXPECT_EQ(got.tick, sent.tick);
    EXPECT_EQ(got.lastInputTick, sent.lastInputTick);
    EXPECT_EQ(got.matchRunning, sent.matchRunning);
    EXPECT_EQ(got.winner, sent.winner);
    ASSERT_EQ(got.tankCount, sent.tankCount);
    for (int i = 0; i < sent.tankCount; ++i) {
        SCOPED_TRACE("tank " + std::to_string(i));
        expectTanksNear(sent.tanks[i], got.tanks[i]);
    }
    ASSERT_EQ(got.itemCount, sent.itemCount);
    for (int i = 0; i < sent.itemCount; ++i) {
        EXPECT_EQ(got.items[i].spot, sent.items[i].spot);
        EXPECT_EQ(got.items[i].poolIndex, sent.items[i].poolIndex);
        EXPECT_EQ(got.items[i].taken, sent.items[i].taken);
    }
}

TEST(MessageCodec, OtherMessagesRoundTrip) {
    const Hello hello = decodeOk<Hello>(encodeMessage(sampleHello()));
    EXPECT_EQ(hello.version, protocolVersion);
    EXPECT_EQ(hello.contentHash, 0x0123456789abcdefull);
    EXPECT_EQ(hello.localPlayers, 2);

    const Welcome welcome = decodeOk<Welcome>(encodeMessage(sampleWelcome()));
    EXPECT_EQ(welcome.worldSeed, 0xdeadbeefu);
    EXPECT_EQ(welcome.tick, 42u);
    ASSERT_EQ(welcome.slotCount, 3);
    EXPECT_EQ(welcome.slots[0], 7);
    EXPECT_EQ(welcome.slots[2], 5);

    EXPECT_EQ(decodeOk<Refusal>(encodeMessage(Refusal{RefusalReason::Content})).reason, RefusalReason::Content);

    const InputMessage sentInput = sampleInput();
    const InputMessage input = decodeOk<InputMessage>(encodeMessage(sentInput));
    EXPECT_EQ(input.tick, 777u);
    EXPECT_EQ(input.viewDelay, 9);
    ASSERT_EQ(input.playerCount, 4);
    ASSERT_EQ(input.frameCount, 4);
    for (int frame = 0; frame < 4; ++frame) {
        for (int player = 0; player < 4; ++player) {
            const PlayerInput& sent = sentInput.frames[frame].players[player];
            const PlayerInput& got = input.frames[frame].players[player];
            // The same tolerances hold as for a tank's state, as input values are sent in the same
            // steps.
            EXPECT_NEAR(got.throttle, sent.throttle, 0.5f / 127.0f + 1e-6f);
            EXPECT_NEAR(got.steer, sent.steer, 0.5f / 127.0f + 1e-6f);
            EXPECT_NEAR(got.turretAngle, sent.turretAngle, radiansPerStep);
            EXPECT_NEAR(got.barrelPitch, sent.barrelPitch, radiansPerStep);
            EXPECT_EQ(got.fire, sent.fire);
            EXPECT_EQ(got.selfDestruct, sent.selfDestruct);
            // A received input always turns the turret and barrel.
            EXPECT_TRUE(got.aim);
        }
    }

    const EventBatch sentEvents = sampleEvents();
    const EventBatch events = decodeOk<EventBatch>(encodeMessage(sentEvents));
    EXPECT_EQ(events.tick, sentEvents.tick);
    ASSERT_EQ(events.count, sentEvents.count);
    for (int i = 0; i < events.count; ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        const GameEvent& sent = sentEvents.events[i];
        const GameEvent& got = events.events[i];
        EXPECT_EQ(got.type, sent.type);
        // Fields a type does not send must come back as the sample sets them, noSlot or zero, so
        // the decoder has to fill them in itself.
        EXPECT_EQ(got.ticksAgo, sent.ticksAgo);
        EXPECT_EQ(got.slot, sent.slot);
        EXPECT_EQ(got.other, sent.other);
        EXPECT_EQ(got.value, sent.value);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(got.point[axis], sent.point[axis], metresPerStep / 2 + 1e-4f);
        }
    }
}

// The sizes the design's bandwidth figures are computed from.
TEST(MessageCodec, SnapshotSizeIsHeaderPlusTanksPlusItems) {
    for (int tanks : {0, 1, 2, 4, 8}) {
        for (int items : {0, 13}) {
            // For 4 tanks and 13 items this is 13 + 39 * 4 + 2 * 13 = 195 bytes.
            EXPECT_EQ(encodeMessage(sampleSnapshot(tanks, items)).size(),
                      snapshotHeaderBytes + tankBytes * tanks + itemBytes * items)
                << tanks << " tanks, " << items << " items";
        }
    }
    // An input message has 8 bytes in front, then 7 for each player in each frame: throttle,
    // steer, two bytes for each angle and one for the buttons. That makes 120.
    EXPECT_EQ(encodeMessage(sampleInput()).size(), 8u + 4 * 4 * 7);
    // Events have no common size. A shot takes 11 bytes because of its point, a taken item 5 for
    // spot and pool index, a win 3 and a restart 2, which is just its type and age.
    EXPECT_EQ(encodeMessage(sampleEvents()).size(), 6u + 2 * 11 + 4 + 4 + 5 + 4 + 4 + 3 + 2);
}

std::vector<Message> everyKindOfMessage() {
    // One message for each of the six types; a type added to the format has to be added here to be
    // covered by the tests below.
    return {sampleHello(), sampleWelcome(), Refusal{RefusalReason::Full}, sampleInput(),
            sampleSnapshot(maxTanks, fieldItemSpots), sampleEvents()};
}

// Every shorter piece of a valid message is refused, never read past its end.
TEST(MessageCodec, EveryTruncationIsRejected) {
    for (const Message& message : everyKindOfMessage()) {
        const std::vector<std::uint8_t> bytes = encodeMessage(message);
        // No bytes at all has an error of its own, so the loop starts at length 1, where the type
        // is known and the rest is missing.
        EXPECT_EQ(decodeMessage({}).error, DecodeError::Empty);
        for (std::size_t length = 1; length < bytes.size(); ++length) {
            // A copy of exactly this length, so a read past it is a read past the allocation.
            const std::vector<std::uint8_t> piece(bytes.begin(), bytes.begin() + static_cast<long>(length));
            EXPECT_EQ(decodeMessage(piece).error, DecodeError::Truncated)
                << "type " << int(bytes[0]) << " cut to " << length << " of " << bytes.size();
        }
    }
}

TEST(MessageCodec, TrailingAndOversizedBytesAreRejected) {
    for (const Message& message : everyKindOfMessage()) {
        std::vector<std::uint8_t> bytes = encodeMessage(message);
        // A single zero is enough: a message must fill its bytes exactly, or two ends could
        // disagree on where it stops.
        bytes.push_back(0);
        EXPECT_EQ(decodeMessage(bytes).error, DecodeError::TrailingBytes) << "type " << int(bytes[0]);
    }
    std::vector<std::uint8_t> huge = encodeMessage(sampleSnapshot(2, 0));
    // These bytes would count as trailing too. Expecting Oversized means the length is checked
    // before the content is parsed.
    huge.resize(maxMessageBytes + 1, 0);
    EXPECT_EQ(decodeMessage(huge).error, DecodeError::Oversized);
}

// One row of the forgery table: the byte at offset, counted from the start of the encoded message,
// is replaced by value.
struct Forgery {
    const char* name;
    Message message;
    std::size_t offset;
    std::uint8_t value;
    DecodeError expected;
};

// The position of a byte within one tank: tank 1 of a snapshot starts at 13 + 39 = 52.
std::size_t tankAt(int index, std::size_t field) { return snapshotHeaderBytes + tankBytes * index + field; }
// Items follow the last tank, so their position depends on how many tanks the message has: with 4
// tanks the first item is at 13 + 156 = 169.
std::size_t itemAt(int tanks, int index, std::size_t field) {
    return snapshotHeaderBytes + tankBytes * tanks + itemBytes * index + field;
}

// One byte of a valid message changed to what no honest sender writes.
TEST(MessageCodec, ForgedFieldsAreRejectedWithTheirReason) {
    const Snapshot snap = sampleSnapshot(4, 3);
    const EventBatch events = sampleEvents();
    // Event offsets add up the sizes of the events in front: two shots of 11 bytes put the
    // explosion at 22, its 4 bytes put the kind change at 26, then come 30, 35, 39 and 43. Many
    // values sit just past the last valid one, such as slot 8 or spot 13. The duplicates copy an
    // entry that is valid by itself, so they fail only against an earlier one.
    const Forgery forgeries[] = {
        {"message type 0", snap, 0, 0, DecodeError::UnknownType},
        {"message type 7", snap, 0, 7, DecodeError::UnknownType},
        {"snapshot flag bit", snap, flagsAt, 2, DecodeError::BadValue},
        {"winner slot 8", snap, winnerAt, 8, DecodeError::BadIndex},
        {"nine tanks", snap, tankCountAt, 9, DecodeError::BadCount},
        {"fourteen items", snap, itemCountAt, 14, DecodeError::BadCount},
        {"tank slot 8", snap, tankAt(1, 0), 8, DecodeError::BadIndex},
        {"tank slot twice", snap, tankAt(1, 0), 0, DecodeError::BadIndex},
        {"kind code 5", snap, tankAt(0, 1), 5, DecodeError::BadEnum},
        {"kind after duck code 7", snap, tankAt(0, 1), 7 << 3, DecodeError::BadEnum},
        {"tank flag bit 7", snap, tankAt(2, 1), 0x80, DecodeError::BadValue},
        {"throttle -128", snap, tankAt(0, 32), 0x80, DecodeError::BadValue},
        {"item spot 13", snap, itemAt(4, 0, 0), 13, DecodeError::BadIndex},
        {"item pool index 20", snap, itemAt(4, 1, 1), 20, DecodeError::BadIndex},
        {"item spot twice", snap, itemAt(4, 1, 0), 12, DecodeError::BadIndex},
        {"no events", events, eventCountAt, 0, DecodeError::BadCount},
        {"65 events", events, eventCountAt, 65, DecodeError::BadCount},
        {"event type 9", events, firstEventAt, 9, DecodeError::UnknownType},
        {"shooter slot 8", events, firstEventAt + 2, 8, DecodeError::BadIndex},
        {"shot outcome 3", events, firstEventAt + 4, 3, DecodeError::BadEnum},
        {"hit without target", events, firstEventAt + 3, noSlot, DecodeError::BadValue},
        {"miss with target", events, firstEventAt + 11 + 3, 2, DecodeError::BadValue},
        {"explosion cause 2", events, firstEventAt + 22 + 3, 2, DecodeError::BadEnum},
        {"kind change to none", events, firstEventAt + 26 + 3, 0, DecodeError::BadEnum},
        {"item spot 13 taken", events, firstEventAt + 30 + 3, 13, DecodeError::BadIndex},
        {"spawn point 4", events, firstEventAt + 35 + 3, 4, DecodeError::BadIndex},
        {"sound 13", events, firstEventAt + 39 + 3, 13, DecodeError::BadEnum},
        {"winner slot 200", events, firstEventAt + 43 + 2, 200, DecodeError::BadIndex},
        {"five local players", sampleInput(), 6, 5, DecodeError::BadCount},
        {"five input frames", sampleInput(), 7, 5, DecodeError::BadCount},
        {"unknown button bit", sampleInput(), 8 + 6, 4, DecodeError::BadValue},
        {"steer -128", sampleInput(), 8 + 1, 0x80, DecodeError::BadValue},
        {"hello without players", sampleHello(), 11, 0, DecodeError::BadCount},
        {"welcome slot twice", sampleWelcome(), 13, 7, DecodeError::BadIndex},
        {"welcome slot 9", sampleWelcome(), 14, 9, DecodeError::BadIndex},
        {"refusal reason 5", Refusal{}, 1, 5, DecodeError::BadEnum},
    };
    for (const Forgery& forgery : forgeries) {
        std::vector<std::uint8_t> bytes = encodeMessage(forgery.message);
        // The message must decode before the change; otherwise the refusal could come from the
        // sample and not from the forged byte.
        ASSERT_TRUE(decodeMessage(bytes).ok()) << forgery.name;
        ASSERT_LT(forgery.offset, bytes.size()) << forgery.name;
        bytes[forgery.offset] = forgery.value;
        EXPECT_EQ(decodeMessage(bytes).error, forgery.expected) << forgery.name << ": " << describe(decodeMessage(bytes).error);
    }
}

TEST(MessageCodec, ForgedNumbersBeyondOneByteAreRejected) {
    // A zero rotation has no direction.
    std::vector<std::uint8_t> bytes = encodeMessage(sampleSnapshot(1, 0));
    // These 8 bytes are the four rotation components of two bytes each. One forged byte could not
    // clear them, so this case is not in the table.
    std::fill(bytes.begin() + static_cast<long>(tankAt(0, 8)), bytes.begin() + static_cast<long>(tankAt(0, 16)), 0);
    EXPECT_EQ(decodeMessage(bytes).error, DecodeError::BadValue);
    // Four frames of input back from tick 2 would start before tick 0.
    InputMessage early = sampleInput();
    // The frames reach back tick - 3: from tick 2 that is -1, from tick 3 exactly 0, which is
    // allowed.
    early.tick = 2;
    EXPECT_EQ(decodeMessage(encodeMessage(early)).error, DecodeError::BadValue);
    early.tick = 3;
    EXPECT_TRUE(decodeMessage(encodeMessage(early)).ok());
    // Nor may an event lie before tick 0.
    EventBatch batch = sampleEvents();
    // The item event lies 5 ticks back, so a batch at tick 4 would place it at -1 and one at tick
    // 5 places it at 0.
    batch.tick = 4;
    EXPECT_EQ(decodeMessage(encodeMessage(batch)).error, DecodeError::BadValue);
    batch.tick = 5;
    EXPECT_TRUE(decodeMessage(encodeMessage(batch)).ok());
}

// Random bytes and randomly damaged messages: the decoder answers every one, and whatever it
// accepts has the layout of an honest message (it encodes back to as many bytes).
TEST(MessageCodec, DamagedMessagesAreAnsweredWithoutReadingPastThem) {
    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::vector<Message> messages = everyKindOfMessage();
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::uint8_t> bytes = encodeMessage(messages[static_cast<std::size_t>(round) % messages.size()]);
        const int changes = 1 + round % 4;
        for (int i = 0; i < changes; ++i) {
            // An encoded message has at least its type byte, so the modulo does not divide by
            // zero. The new value may happen to equal the old one.
            bytes[static_cast<std::size_t>(rng()) % bytes.size()] = static_cast<std::uint8_t>(byte(rng));
        }
        if (round % 5 == 0) {
            // Every fifth round the length changes too, to anything from 0 up to 7 bytes more than
            // before; added bytes are zero. As there are six messages, this reaches all of them in
            // turn.
            bytes.resize(static_cast<std::size_t>(rng()) % (bytes.size() + 8));
        }
        const DecodeResult result = decodeMessage(bytes);
        if (result.ok()) {
            ++accepted;
            EXPECT_EQ(encodeMessage(result.message).size(), bytes.size());
        }
    }
    // Some changes land in free fields (positions, ticks): those messages stay valid.
    EXPECT_GT(accepted, 0);
}

TEST(Quantization, ClampsWrapsAndNeverPassesNaN) {
    // Values beyond the 16-bit range stop at its ends instead of wrapping round to the other side
    // of the map.
    EXPECT_EQ(toStep16(1e9f, metresPerStep), 32767);
    EXPECT_EQ(toStep16(-1e9f, metresPerStep), -32768);
    // Converting NaN to an integer is undefined in C++, so it has to be caught first and becomes
    // 0.
    EXPECT_EQ(toStep16(std::nanf(""), metresPerStep), 0);
    EXPECT_EQ(toStepU8(-3.0f, reloadSecondsPerStep), 0);
    EXPECT_EQ(toStepU8(99.0f, reloadSecondsPerStep), 255);
    // The lowest step is -127, not -128, which keeps both directions equal. That is why the
    // decoder can refuse a byte of -128 for throttle and steer.
    EXPECT_EQ(unitToSteps(-5.0f), -127);
    EXPECT_EQ(unitToSteps(std::nanf("")), 0);
    const float pi = std::numbers::pi_v<float>;
    // Angles wrap instead of stopping: 3/2 pi less a full turn is -1/2 pi, and -5/2 pi plus a full
    // turn is the same.
    EXPECT_NEAR(angleFromSteps(angleToSteps(3.0f * pi / 2.0f)), -pi / 2.0f, radiansPerStep);
    EXPECT_NEAR(angleFromSteps(angleToSteps(-5.0f * pi / 2.0f)), -pi / 2.0f, radiansPerStep);
    // No number of turns brings infinity back into range, so it is sent as 0.
    EXPECT_EQ(angleToSteps(std::numeric_limits<float>::infinity()), 0);
    glm::quat rotation;
    // These components have a length of about 173 where a unit rotation has about 32767. That is
    // too short to give a direction, so it is refused although it is not zero.
    EXPECT_FALSE(quatFromSteps({100, -100, 100, 0}, rotation));
    ASSERT_TRUE(quatFromSteps({0, 0, 32767, 0}, rotation));
    // The third component is y, and a full 32767 there decodes to exactly 1.
    EXPECT_FLOAT_EQ(rotation.y, 1.0f);
}

TEST(SoundTable, EveryOneShotHasANumberAndOthersNone) {
    for (std::size_t id = 0; id < soundFiles.size(); ++id) {
        // A sound's number is its place in soundFiles, so both ends need the same order. A name
        // listed twice would fail here, since one lookup cannot return two numbers.
        EXPECT_EQ(soundIdFor(soundFiles[id]), std::optional<std::uint8_t>(static_cast<std::uint8_t>(id)));
    }
    // The engine sound has no number in the table, so a sound event cannot carry it.
    EXPECT_EQ(soundIdFor("content/engine.ogg"), std::nullopt);
    EXPECT_EQ(soundIdFor(""), std::nullopt);
}

}  // namespace
