/*
 * Plays a client's messages into a PeerGuard and checks the verdict and reason for each. Most
 * messages are built with encodeMessage; a few are raw bytes that do not decode. A guard remembers
 * the hello and what came before, so each conversation and each rate run gets its own. Time and
 * host tick are passed in as plain numbers, so no result depends on the real clock. TokenBucket is
 * tested by itself at the end.
 */
#include "net/peer_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velkor::net;

namespace {

std::vector<std::uint8_t> hello(std::uint8_t players) { return encodeMessage(Hello{protocolVersion, 7, players}); }

std::vector<std::uint8_t> input(std::uint32_t tick, std::uint8_t players) {
    InputMessage message;
    message.tick = tick;
    message.playerCount = players;
    return encodeMessage(message);
}

// One message, the host's tick when it arrives, and the expected answer; an accepted message has
// an empty reason.
struct Step {
    std::vector<std::uint8_t> bytes;
    std::uint32_t hostTick;
    Verdict verdict;
    std::string reason;
};

struct Conversation {
    const char* name;
    std::vector<Step> steps;
};

TEST(PeerGuard, HoldsTheClientToTheConversation) {
    // The tick limit is 60 either way, ends included: with the host at 100, ticks 40 and 160 pass
    // while 39 and 161 are ignored. In the garbage case three undecodable messages are ignored and
    // the fourth, half a second after the first, drops the client; the accepted messages in
    // between do not reset that.
    const Conversation conversations[] = {
        {"inputs after one hello", {{hello(2), 0, Verdict::Accept, ""}, {input(5, 2), 5, Verdict::Accept, ""}}},
        {"input before hello", {{input(5, 1), 5, Verdict::Drop, "unexpected message"}}},
        {"second hello", {{hello(1), 0, Verdict::Accept, ""}, {hello(1), 0, Verdict::Drop, "second hello"}}},
        {"snapshot from a client",
         {{hello(1), 0, Verdict::Accept, ""}, {encodeMessage(Snapshot{}), 0, Verdict::Drop, "unexpected message"}}},
        {"welcome from a client", {{encodeMessage(Welcome{1, 2, 3, 1, {0}}), 0, Verdict::Drop, "unexpected message"}}},
        {"more players than announced",
         {{hello(1), 0, Verdict::Accept, ""}, {input(5, 2), 5, Verdict::Drop, "wrong player count"}}},
        {"fewer players than announced",
         {{hello(3), 0, Verdict::Accept, ""}, {input(5, 2), 5, Verdict::Drop, "wrong player count"}}},
        {"input ticks near and far",
         {{hello(1), 0, Verdict::Accept, ""},
          {input(160, 1), 100, Verdict::Accept, ""},
          {input(40, 1), 100, Verdict::Accept, ""},
          {input(161, 1), 100, Verdict::Ignore, "input tick out of range"},
          {input(39, 1), 100, Verdict::Ignore, "input tick out of range"},
          {input(100, 1), 100, Verdict::Accept, ""}}},
        {"garbage is ignored until it comes again and again",
         {{{5, 1, 2}, 0, Verdict::Ignore, "truncated"},
          {hello(1), 0, Verdict::Accept, ""},
          {{}, 0, Verdict::Ignore, "empty"},
          {input(5, 1), 5, Verdict::Accept, ""},
          {{9}, 5, Verdict::Ignore, "unknown type"},
          {{4, 0}, 5, Verdict::Drop, "truncated"}}},
    };
    for (const Conversation& conversation : conversations) {
        // A hello or garbage from one conversation would change the verdicts of the next.
        PeerGuard guard;
        double now = 0.0;
        for (const Step& step : conversation.steps) {
            now += 0.1;
            const Admission admission = guard.admit(step.bytes, now, step.hostTick);
            EXPECT_EQ(admission.verdict, step.verdict) << conversation.name << ": " << admission.reason;
            EXPECT_EQ(std::string(admission.reason), step.reason) << conversation.name;
        }
    }
}

TEST(PeerGuard, AcceptedMessagesComeOutDecoded) {
    PeerGuard guard;
    EXPECT_TRUE(std::holds_alternative<Hello>(guard.admit(hello(4), 0.0, 0).message));
    EXPECT_EQ(guard.localPlayers(), 4);
    const Admission admission = guard.admit(input(12, 4), 0.01, 10);
    // Stops the test on a wrong type, because std::get would throw below.
    ASSERT_TRUE(std::holds_alternative<InputMessage>(admission.message));
    EXPECT_EQ(std::get<InputMessage>(admission.message).tick, 12u);
}

// Sends `perSecond` inputs a second for `seconds` and tells how many got through before the
// first drop (all of them when none was dropped).
int inputsBeforeDrop(double perSecond, double seconds) {
    PeerGuard guard;
    // The hello takes one message out of the burst, which is why a sudden flood gets 59 inputs
    // through and not 60.
    guard.admit(hello(1), 0.0, 0);
    const int count = static_cast<int>(perSecond * seconds);
    for (int i = 0; i < count; ++i) {
        const double now = 0.001 + i / perSecond;
        // Input and host get the same tick, so the tick limit never interferes and the rate alone
        // decides.
        if (guard.admit(input(static_cast<std::uint32_t>(now * 60), 1), now, static_cast<std::uint32_t>(now * 60))
                .verdict == Verdict::Drop) {
            return i;
        }
    }
    return count;
}

TEST(PeerGuard, ARateAboveTheLimitEndsTheClient) {
    EXPECT_EQ(inputsBeforeDrop(60.0, 10.0), 600);
    EXPECT_EQ(inputsBeforeDrop(120.0, 10.0), 1200);
    // 60 messages of burst are spent at 30 a second beyond the limit: after about two seconds.
    const int flood = inputsBeforeDrop(150.0, 10.0);
    // The 59 left after the hello last about 1.97 seconds at 30 a second, and 150 inputs a second
    // for that long make about 295.
    EXPECT_GT(flood, 250);
    EXPECT_LT(flood, 350);
    // All at once: the burst, and nothing more.
    EXPECT_EQ(inputsBeforeDrop(1e9, 1e-6), 59);
}

TEST(TokenBucket, RefillsWithTimeUpToTheBurst) {
    // Ten tokens a second, at most five held, full at the start: 0.1 seconds after the five are
    // spent, exactly one is back.
    TokenBucket bucket(10.0, 5.0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(bucket.take(1.0, 0.0));
    }
    EXPECT_FALSE(bucket.take(1.0, 0.0));
    EXPECT_TRUE(bucket.take(1.0, 0.1));
    EXPECT_FALSE(bucket.take(1.0, 0.1));
    // A long pause refills only up to the burst.
    EXPECT_TRUE(bucket.take(5.0, 100.0));
    EXPECT_FALSE(bucket.take(0.5, 100.0));
    // Time that goes back refills nothing.
    EXPECT_FALSE(bucket.take(1.0, 50.0));
}

}  // namespace
