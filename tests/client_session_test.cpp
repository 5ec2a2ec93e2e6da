/*
 * Plays scripted conversations against the client's side of joining a host and compares every
 * decision with the expected one. A session is built from the Hello it will send, connected()
 * hands that message out, and from then on received() takes encoded bytes and ended() reports a
 * closed connection. Each call returns a decision holding what to pass on, a line of text and
 * whether the session is finished, so no real network is needed.
 */
#include "net/client_session.h"

#include "net/peer_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velkor::net;

namespace {

// Slots are numbered from 4 so that a slot differs from its index: welcome(2) holds 4 and 5. The
// loop does not check the count against the size of the slots array.
Welcome welcome(std::uint8_t slots, std::uint16_t version = protocolVersion) {
    Welcome w;
    w.version = version;
    w.worldSeed = 5;
    w.tick = 1000;
    w.slotCount = slots;
    for (std::uint8_t i = 0; i < slots; ++i) {
        w.slots[i] = static_cast<std::uint8_t>(4 + i);
    }
    return w;
}

Snapshot snapshot(std::uint32_t tick) {
    Snapshot s;
    s.tick = tick;
    return s;
}

EventBatch events() {
    EventBatch batch;
    batch.tick = 10;
    batch.count = 1;
    return batch;
}

// What one step shows: the decision's parts as a word each, and its line.
struct Step {
    std::vector<std::uint8_t> bytes;  // empty: the connection ends (see `timedOut`)
    std::string shows;
    std::string line;
    // Left at None, the step expects no new ending, which is also what calls after the end of a
    // session must return.
    SessionEnd end = SessionEnd::None;
    bool timedOut = false;
};

// Each word is added with a trailing space and the last one is cut off, so a lone snapshot 7 reads
// "snapshot 7" and an empty decision reads "-".
std::string shows(const ClientDecision& decision) {
    std::string words;
    words += decision.welcome ? "welcome " : "";
    words += decision.snapshot ? "snapshot " + std::to_string(decision.snapshot->tick) + " " : "";
    words += decision.events ? "events " : "";
    return words.empty() ? "-" : words.substr(0, words.size() - 1);
}

std::vector<std::uint8_t> bytes(const Message& message) { return encodeMessage(message); }

struct Conversation {
    const char* name;
    std::uint8_t players;
    // When false, connected() is skipped, and the end is then reported as no host answering rather
    // than as a connection closed before a welcome.
    bool connects;
    std::vector<Step> steps;
};

TEST(ClientSession, FollowsTheHostFromWelcomeToGoodbye) {
    const std::vector<std::uint8_t> garbage = {5, 1};
    // Snapshots must move forward in tick: after 7, the 5 is dropped without a line and 9 passes.
    // The events of tick 10 in between do not count towards that order. Once a conversation has
    // failed, later input gives an empty decision, as the second steps of the version and full
    // cases show.
    const Conversation conversations[] = {
        {"a match and the host leaving",
         2,
         true,
         {{bytes(welcome(2)), "welcome", "joined 10.1.1.1:29620, building the world"},
          {bytes(snapshot(7)), "snapshot 7", ""},
          {bytes(events()), "events", ""},
          {bytes(snapshot(5)), "-", ""},
          {bytes(snapshot(9)), "snapshot 9", ""},
          {{}, "-", "the host left", SessionEnd::Normal}}},
        {"the host stops answering",
         1,
         true,
         {{bytes(welcome(1)), "welcome", "joined 10.1.1.1:29620, building the world"},
          {{}, "-", "the host stopped answering", SessionEnd::Normal, true}}},
        {"other version", 1, true,
         {{bytes(Refusal{RefusalReason::Version}), "-", "the host runs another version of the game", SessionEnd::Failed},
          {{}, "-", ""}}},
        {"other content", 1, true,
         {{bytes(Refusal{RefusalReason::Content}), "-", "the host runs other content", SessionEnd::Failed}}},
        {"full", 3, true,
         {{bytes(Refusal{RefusalReason::Full}), "-", "the host's match is full (8 tanks at most)", SessionEnd::Failed},
          {bytes(welcome(3)), "-", ""}}},
        {"dropped in the match", 1, true,
         {{bytes(welcome(1)), "welcome", "joined 10.1.1.1:29620, building the world"},
          {bytes(Refusal{RefusalReason::Garbage}), "-", "the host could not read this machine's messages",
           SessionEnd::Failed}}},
        {"no host", 1, false, {{{}, "-", "no host answers at 10.1.1.1:29620", SessionEnd::Failed, true}}},
        {"closed before a welcome", 1, true,
         {{{}, "-", "the host at 10.1.1.1:29620 closed the connection before a welcome", SessionEnd::Failed}}},
        {"a welcome for fewer players", 2, true,
         {{bytes(welcome(1)), "-", "the host's welcome does not fit this machine", SessionEnd::Failed}}},
        {"a welcome of another version", 1, true,
         {{bytes(welcome(1, 9)), "-", "the host's welcome does not fit this machine", SessionEnd::Failed}}},
        {"state before the welcome, and garbage, until it is too much", 1, true,
         {{bytes(snapshot(3)), "-", ""},
          {garbage, "-", ""},
          {bytes(events()), "-", ""},
          {bytes(Hello{}), "-", "the host sends what cannot be read (a client's message)", SessionEnd::Failed}}},
        {"a second welcome counts as garbage", 1, true,
         {{bytes(welcome(1)), "welcome", "joined 10.1.1.1:29620, building the world"},
          {bytes(welcome(1)), "-", ""},
          {bytes(snapshot(3)), "snapshot 3", ""}}},
    };
    // A snapshot before the welcome, unreadable bytes, events before the welcome and a Hello make
    // four faults. The fourth ends the session, and its line names that last fault. With another
    // limit the conversation would end at a different step.
    static_assert(garbageLimit == 4, "the garbage conversation sends four faults");
    for (const Conversation& conversation : conversations) {
        ClientSession session(Hello{protocolVersion, 1, conversation.players}, "10.1.1.1:29620");
        if (conversation.connects) {
            const Message hello = session.connected();
            // Asserted because std::get on the next line throws if the message holds another type.
            ASSERT_TRUE(std::holds_alternative<Hello>(hello));
            EXPECT_EQ(std::get<Hello>(hello).localPlayers, conversation.players);
        }
        int index = 0;
        for (const Step& step : conversation.steps) {
            const ClientDecision decision =
                step.bytes.empty() ? session.ended(step.timedOut) : session.received(step.bytes);
            const std::string where = std::string(conversation.name) + ", step " + std::to_string(index++);
            EXPECT_EQ(shows(decision), step.shows) << where;
            EXPECT_EQ(decision.line, step.line) << where;
            EXPECT_EQ(decision.end, step.end) << where;
        }
    }
}

// Being joined starts with the welcome, not with the connection, and being over starts only with
// the end. Slot 1 is 4 + 1 = 5.
TEST(ClientSession, AWelcomeBringsTheSeedTickAndSlots) {
    ClientSession session(Hello{protocolVersion, 1, 2}, "h:1");
    session.connected();
    EXPECT_FALSE(session.joined());
    const ClientDecision decision = session.received(encodeMessage(welcome(2)));
    ASSERT_TRUE(decision.welcome);
    EXPECT_EQ(decision.welcome->worldSeed, 5u);
    EXPECT_EQ(decision.welcome->tick, 1000u);
    EXPECT_EQ(decision.welcome->slots[1], 5);
    EXPECT_TRUE(session.joined());
    EXPECT_FALSE(session.over());
    session.ended(false);
    EXPECT_TRUE(session.over());
}

}  // namespace
