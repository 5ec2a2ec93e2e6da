/*
 * Drives a HostSession without any network: helpers encode client messages to bytes, hand them to
 * received() with a made-up time and host tick, and the tests inspect the HostDecision that comes
 * back. A peer has to be announced with connected() before its messages count, and a hello has to
 * be accepted before its inputs do. Since the clock is an argument, timeouts and message floods
 * are played through without waiting. Each test builds its own session, so slots and counters
 * never carry over.
 */
#include "net/host_session.h"
#include "net/quantization.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velkor::net;

namespace {

// The value itself is arbitrary; what matters is that session() and hello() share it, so a default
// hello matches the host.
constexpr std::uint64_t hostContent = 0xc0ffee;

// The defaults give a hello the host accepts, so a test spoils only the part it is about. Hello
// takes the content before the players, unlike this helper.
std::vector<std::uint8_t> hello(std::uint8_t players, std::uint16_t version = protocolVersion,
                                std::uint64_t content = hostContent) {
    return encodeMessage(Hello{version, content, players});
}

// Inputs for `frames` ticks up to `tick`; player p of tick t throttles at p/10 and fires on odd ticks.
std::vector<std::uint8_t> input(std::uint32_t tick, std::uint8_t players, std::uint8_t frames = 1) {
    InputMessage message;
    message.tick = tick;
    message.playerCount = players;
    message.frameCount = frames;
    for (std::uint8_t f = 0; f < frames; ++f) {
        for (std::uint8_t p = 0; p < players; ++p) {
            // Frame 0 is the newest and frame f belongs to tick - f: input(103, 2, 4) carries 103,
            // 102, 101, 100. The subtraction is unsigned, so keep tick at least frames - 1.
            message.frames[f].players[p].throttle = 0.1f * p;
            message.frames[f].players[p].fire = (tick - f) % 2 == 1;
        }
    }
    return encodeMessage(message);
}

// The host's own tanks take the lowest slots, so with hostTanks 3 the first machine to join starts
// at slot 3.
HostSession session(int hostTanks) {
    HostSettings settings;
    settings.contentHash = hostContent;
    settings.worldSeed = 99;
    settings.hostTanks = hostTanks;
    return HostSession(settings);
}

// Connects peer `id` at time 0 and sends its hello.
HostDecision join(HostSession& host, PeerId id, std::uint8_t players, std::uint32_t hostTick = 0) {
    // The id becomes part of the address, which is how the expected log lines tell the peers
    // apart.
    host.connected(id, "10.0.0." + std::to_string(id) + ":5000", 0.0);
    return host.received(id, hello(players), 0.1, hostTick);
}

// Folds the optional variant into one string that EXPECT_EQ can compare and print. The refusal's
// number is kept, so a refusal for the wrong reason fails too.
std::string replyKind(const HostDecision& decision) {
    if (!decision.reply) {
        return "none";
    }
    if (const auto* refusal = std::get_if<Refusal>(&*decision.reply)) {
        return "refusal " + std::to_string(static_cast<int>(refusal->reason));
    }
    return std::holds_alternative<Welcome>(*decision.reply) ? "welcome" : "other";
}

struct HelloCase {
    const char* name;
    int hostTanks;
    std::vector<std::uint8_t> bytes;
    std::string reply;
    bool disconnect;
    std::string line;
    std::vector<std::uint8_t> slots;
};

// Slots count from 0 but the log names players from 1, so slot 1 reads "Player 2". There are eight
// slots: with 7 taken, a machine of two is refused whole instead of getting the one left. The last
// case is wrong in version, content and room at once, and pins down that the version is reported
// first.
TEST(HostSession, AnswersAHelloWithAWelcomeOrOneRefusal) {
    const std::string version = std::to_string(static_cast<int>(RefusalReason::Version));
    const std::string content = std::to_string(static_cast<int>(RefusalReason::Content));
    const std::string full = std::to_string(static_cast<int>(RefusalReason::Full));
    const HelloCase cases[] = {
        {"one player", 1, hello(1), "welcome", false, "peer 10.0.0.1:5000 joined: Player 2", {1}},
        {"four players", 4, hello(4), "welcome", false,
         "peer 10.0.0.1:5000 joined: Player 5, Player 6, Player 7, Player 8", {4, 5, 6, 7}},
        {"other version", 1, hello(1, protocolVersion + 1), "refusal " + version, true,
         "peer 10.0.0.1:5000 refused: other version", {}},
        {"other content", 1, hello(1, protocolVersion, hostContent + 1), "refusal " + content, true,
         "peer 10.0.0.1:5000 refused: other content", {}},
        {"a ninth tank", 8, hello(1), "refusal " + full, true, "peer 10.0.0.1:5000 refused: match full", {}},
        {"two players for one slot", 7, hello(2), "refusal " + full, true, "peer 10.0.0.1:5000 refused: match full",
         {}},
        {"version before content", 8, hello(1, 0, 0), "refusal " + version, true,
         "peer 10.0.0.1:5000 refused: other version", {}},
    };
    for (const HelloCase& c : cases) {
        HostSession host = session(c.hostTanks);
        host.connected(1, "10.0.0.1:5000", 0.0);
        const HostDecision decision = host.received(1, c.bytes, 0.1, 500);
        EXPECT_EQ(replyKind(decision), c.reply) << c.name;
        EXPECT_EQ(decision.disconnect, c.disconnect) << c.name;
        EXPECT_EQ(decision.line, c.line) << c.name;
        EXPECT_EQ(decision.joinedSlots, c.slots) << c.name;
        // The conditional keeps an empty reply from being dereferenced; refusals skip this block.
        if (const auto* welcome = decision.reply ? std::get_if<Welcome>(&*decision.reply) : nullptr) {
            EXPECT_EQ(welcome->worldSeed, 99u);
            EXPECT_EQ(welcome->tick, 500u);
            // Only the first slotCount entries of the welcome carry slots, so the rest is cut off
            // before comparing.
            EXPECT_EQ(std::vector<std::uint8_t>(welcome->slots.begin(), welcome->slots.begin() + welcome->slotCount),
                      c.slots)
                << c.name;
        }
        EXPECT_EQ(host.joinedPeers().size(), c.slots.empty() ? 0u : 1u) << c.name;
    }
}

TEST(HostSession, SlotsAreSharedOutAndFreedByLeavesAndDrops) {
    HostSession host = session(2);
    EXPECT_EQ(join(host, 1, 3).joinedSlots, (std::vector<std::uint8_t>{2, 3, 4}));
    EXPECT_EQ(join(host, 2, 2).joinedSlots, (std::vector<std::uint8_t>{5, 6}));
    // One slot is left: a machine of two is refused and the others play on.
    EXPECT_EQ(replyKind(join(host, 3, 2)), "refusal " + std::to_string(static_cast<int>(RefusalReason::Full)));
    // The host's tanks count as taken: 2 + 3 + 2 = 7.
    EXPECT_EQ(host.takenSlots().count(), 7u);
    EXPECT_EQ(host.joinedPeers(), (std::vector<PeerId>{1, 2}));

    const HostDecision left = host.ended(1, false);
    EXPECT_EQ(left.line, "peer 10.0.0.1:5000 left");
    EXPECT_EQ(left.freedSlots, (std::vector<std::uint8_t>{2, 3, 4}));
    // Slots are handed out lowest first and need not be adjacent: the freed 2, 3, 4 and then 7,
    // which nobody had.
    EXPECT_EQ(join(host, 4, 4).joinedSlots, (std::vector<std::uint8_t>{2, 3, 4, 7}));

    // A snapshot from a client ends it at once, with its slots.
    const HostDecision dropped = host.received(2, encodeMessage(Snapshot{}), 0.2, 0);
    EXPECT_EQ(dropped.line, "peer 10.0.0.2:5000 dropped: unexpected message");
    EXPECT_TRUE(dropped.disconnect);
    EXPECT_EQ(replyKind(dropped), "refusal " + std::to_string(static_cast<int>(RefusalReason::Garbage)));
    EXPECT_EQ(dropped.freedSlots, (std::vector<std::uint8_t>{5, 6}));
    // Its goodbye completing later frees nothing twice and says nothing more.
    const HostDecision closed = host.ended(2, false);
    EXPECT_TRUE(closed.line.empty());
    EXPECT_TRUE(closed.freedSlots.empty());

    // The second argument of ended() chooses between "timed out" and "left". Afterwards only the
    // host's two tanks hold slots, and an id the host never met gives an empty decision.
    EXPECT_EQ(host.ended(4, true).line, "peer 10.0.0.4:5000 timed out");
    EXPECT_EQ(host.takenSlots().count(), 2u);
    EXPECT_TRUE(host.ended(77, true).line.empty());
}

TEST(HostSession, InputsActOnlyOnTheMachinesOwnSlotsOncePerTick) {
    HostSession host = session(3);
    join(host, 1, 2, 100);
    // Four ticks at once, oldest first, each for both of the machine's slots (3 and 4).
    HostDecision decision = host.received(1, input(103, 2, 4), 0.2, 100);
    ASSERT_EQ(decision.inputs.size(), 8u);
    for (std::size_t i = 0; i < decision.inputs.size(); ++i) {
        const SlotInput& got = decision.inputs[i];
        // Two inputs per tick, so i / 2 steps the tick and i % 2 the slot: i = 5 is tick 102, slot
        // 4.
        EXPECT_EQ(got.tick, 100u + i / 2);
        EXPECT_EQ(got.slot, 3 + i % 2);
        // Throttle travels in quantized steps, so the expected value makes the same round trip
        // instead of being compared with 0.1 itself.
        EXPECT_FLOAT_EQ(got.input.throttle, unitFromSteps(unitToSteps(0.1f * static_cast<float>(i % 2))));
        EXPECT_EQ(got.input.fire, got.tick % 2 == 1);
    }
    EXPECT_EQ(host.lastInputTick(1), 103u);
    // The next message repeats three ticks and brings one new one; a late one brings none.
    decision = host.received(1, input(104, 2, 4), 0.3, 101);
    ASSERT_EQ(decision.inputs.size(), 2u);
    EXPECT_EQ(decision.inputs[0].tick, 104u);
    EXPECT_TRUE(host.received(1, input(102, 2, 4), 0.4, 101).inputs.empty());
    // Far in the future or past: ignored, the machine stays.
    for (std::uint32_t tick : {1000u, 20u}) {
        decision = host.received(1, input(tick, 2, 1), 0.5, 101);
        EXPECT_TRUE(decision.inputs.empty()) << tick;
        EXPECT_FALSE(decision.disconnect) << tick;
    }
    // The ignored tick 1000 must not move this mark, or every real input up to 1000 would then
    // look old.
    EXPECT_EQ(host.lastInputTick(1), 104u);
    // Inputs for more players than it has, as a claim on others' tanks, end the machine.
    decision = host.received(1, input(105, 3, 1), 0.6, 102);
    EXPECT_TRUE(decision.inputs.empty());
    EXPECT_EQ(decision.line, "peer 10.0.0.1:5000 dropped: wrong player count");
    EXPECT_EQ(decision.freedSlots, (std::vector<std::uint8_t>{3, 4}));
    // Nothing it sends after that counts.
    EXPECT_TRUE(host.received(1, input(106, 2, 1), 0.7, 103).inputs.empty());
    EXPECT_TRUE(host.received(1, hello(1), 0.8, 103).line.empty());
}

TEST(HostSession, RefusedMachinesGetNoSlotsAndNoInputs) {
    HostSession host = session(1);
    host.connected(1, "10.0.0.1:5000", 0.0);
    // The content 1 differs from hostContent, so this hello is refused; the one slot still taken
    // below is the host's own.
    host.received(1, hello(1, protocolVersion, 1), 0.1, 0);
    EXPECT_TRUE(host.received(1, input(5, 1), 0.2, 5).inputs.empty());
    EXPECT_EQ(host.takenSlots().count(), 1u);
    EXPECT_TRUE(host.joinedPeers().empty());
    EXPECT_TRUE(host.ended(1, false).line.empty());
}

TEST(HostSession, GarbageIsCountedThenEndsTheMachine) {
    HostSession host = session(1);
    join(host, 1, 1);
    const std::vector<std::uint8_t> garbage = {6, 0, 0, 0, 0, 99};
    // Starting at 1 sends garbageLimit - 1 bad messages, the most that is put up with in silence.
    for (int i = 1; i < garbageLimit; ++i) {
        const HostDecision ignored = host.received(1, garbage, 0.1 + 0.1 * i, 0);
        EXPECT_FALSE(ignored.disconnect) << i;
        EXPECT_TRUE(ignored.line.empty()) << i;
    }
    // A good message in between still acts but does not reset the count: the next bad one ends the
    // machine.
    EXPECT_EQ(host.received(1, input(3, 1), 0.5, 3).inputs.size(), 1u);
    const HostDecision dropped = host.received(1, garbage, 0.6, 0);
    EXPECT_TRUE(dropped.disconnect);
    EXPECT_EQ(dropped.line, "peer 10.0.0.1:5000 dropped: bad count");
    EXPECT_EQ(dropped.freedSlots, (std::vector<std::uint8_t>{1}));
}

TEST(HostSession, AFloodEndsTheMachine) {
    HostSession host = session(1);
    join(host, 1, 1);
    HostDecision last;
    int accepted = 0;
    // A thousand inputs within one second, every one a new tick.
    for (int i = 0; i < 1000 && !last.disconnect; ++i) {
        last = host.received(1, input(static_cast<std::uint32_t>(10 + i % 50), 1), 0.2 + i * 0.001, 30);
        accepted += static_cast<int>(last.inputs.size());
    }
    EXPECT_TRUE(last.disconnect);
    EXPECT_EQ(last.line, "peer 10.0.0.1:5000 dropped: too many messages");
    EXPECT_LT(accepted, 100);
}

TEST(HostSession, AMachineThatNeverSaysHelloIsDropped) {
    HostSession host = session(1);
    host.connected(1, "10.0.0.1:5000", 0.0);
    host.connected(2, "10.0.0.2:5000", 3.0);
    join(host, 3, 1);
    // Each wait runs from the peer's own connection. At 4.9 nobody is due; at 5.5 peer 1 has
    // waited 5.5 seconds but peer 2 only 2.5, so peer 2 shows up in the later call.
    EXPECT_TRUE(host.expire(4.9).empty());
    const auto dropped = host.expire(5.5);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].first, 1u);
    EXPECT_TRUE(dropped[0].second.disconnect);
    EXPECT_EQ(dropped[0].second.line, "peer 10.0.0.1:5000 dropped: no hello");
    // Dropped once only; the joined machine never expires.
    const auto later = host.expire(100.0);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].first, 2u);
}

}  // namespace
