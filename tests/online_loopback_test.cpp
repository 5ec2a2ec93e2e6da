// A real host and real clients over ENet on 127.0.0.1, all in this process: joining, playing,
// refusals, a silent machine's time-out, garbage and the host leaving. Every wait polls the
// sockets until what is awaited happened, with a bound only for a broken build.

#include "net/online_client.h"
#include "net/online_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace velkor::net;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t content = 0xabcdef;

// One client machine as a test sees it: its link and what pollOnce has gathered from it so far.
// Lines, snapshots and events pile up over the whole test, while welcome and end hold the latest
// one received.
struct Client {
    std::unique_ptr<OnlineClient> link;
    std::vector<std::string> lines;
    std::optional<Welcome> welcome;
    std::vector<Snapshot> snapshots;
    std::vector<EventBatch> events;
    SessionEnd end = SessionEnd::None;
    // While this is set, pollOnce passes the client by but its link stays open, so the host gets
    // no goodbye. Resetting link is the other way to go, and that one does say goodbye.
    bool silent = false;
};

class Loopback : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port, which is read back into port_ for the clients to
    // join. The host's own tanks take the first slots, so with hostTanks 1 the first client gets
    // slot 1, and with 6 it gets slot 6.
    void startHost(int hostTanks, std::uint32_t timeoutMs = 5000) {
        HostSettings rules;
        rules.contentHash = content;
        rules.worldSeed = 77;
        rules.hostTanks = hostTanks;
        std::string error;
        host_ = OnlineHost::open({"127.0.0.1", 0}, rules, {timeoutMs, 16}, error);
        ASSERT_TRUE(host_) << error;
        port_ = host_->port();
        ASSERT_NE(port_, 0);
    }

    // Returns before the host has answered: welcome or refusal arrives through later polls, and
    // even a port with nobody behind it yields a link. The reference stays good when a later join
    // makes clients_ grow, because the vector holds pointers and the Client itself does not move.
    Client& join(std::uint8_t players, std::uint16_t version = protocolVersion, std::uint32_t timeoutMs = 5000) {
        std::string error;
        auto link = OnlineClient::join({"127.0.0.1", port_}, Hello{version, content, players}, {timeoutMs, 1}, error);
        EXPECT_TRUE(link) << error;
        clients_.push_back(std::make_unique<Client>());
        clients_.back()->link = std::move(link);
        return *clients_.back();
    }

    double now() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

    // Polls everything until `done` holds; false after ten seconds (a broken build, not a wait).
    bool pollUntil(const std::function<bool()>& done) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            pollOnce();
            if (done()) {
                return true;
            }
        }
        return false;
    }

    // Both ends live on this one thread, so a handshake advances only as these rounds alternate
    // between host and clients. What a round returns is appended to the fixture's records, since
    // an update is gone after the call.
    void pollOnce() {
        ++tick_;
        // Tests reset host_ to make the host leave, and the clients must still be polled
        // afterwards to notice it.
        if (host_) {
            HostUpdate update = host_->poll(now(), tick_, 1);
            hostLines_.insert(hostLines_.end(), update.lines.begin(), update.lines.end());
            slotChanges_.insert(slotChanges_.end(), update.slots.begin(), update.slots.end());
            inputs_.insert(inputs_.end(), update.inputs.begin(), update.inputs.end());
        }
        for (auto& client : clients_) {
            if (client->silent || !client->link) {
                continue;
            }
            ClientUpdate update = client->link->poll(1);
            client->lines.insert(client->lines.end(), update.lines.begin(), update.lines.end());
            if (update.welcome) {
                client->welcome = update.welcome;
            }
            if (update.snapshot) {
                client->snapshots.push_back(*update.snapshot);
            }
            client->events.insert(client->events.end(), update.events.begin(), update.events.end());
            // None is not copied, so the reason for an ending survives the quiet polls after it.
            if (update.end != SessionEnd::None) {
                client->end = update.end;
            }
        }
    }

    // Searches everything the host has said since the test began, not just the latest round, and
    // matches part of a line so tests need not know the rest of it.
    bool hostSaid(const std::string& part) const {
        return std::any_of(hostLines_.begin(), hostLines_.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    // Lists slots in the order they changed hands over the whole test. It is a history, not the
    // present state: a slot that was taken and freed shows up under both true and false.
    std::vector<std::uint8_t> slotsWith(bool joined) const {
        std::vector<std::uint8_t> slots;
        for (const SlotChange& change : slotChanges_) {
            if (change.joined == joined) {
                slots.push_back(change.slot);
            }
        }
        return slots;
    }

    Clock::time_point start_ = Clock::now();
    std::unique_ptr<OnlineHost> host_;
    std::uint16_t port_ = 0;
    std::uint32_t tick_ = 100;
    std::vector<std::unique_ptr<Client>> clients_;
    std::vector<std::string> hostLines_;
    std::vector<SlotChange> slotChanges_;
    std::vector<SlotInput> inputs_;
};

TEST_F(Loopback, AClientJoinsPlaysAndLeaves) {
    startHost(1);
    Client& client = join(2);
    ASSERT_TRUE(pollUntil([&] { return client.welcome.has_value(); }));
    EXPECT_EQ(client.lines, std::vector<std::string>{"joined 127.0.0.1:" + std::to_string(port_) + ", building the world"});
    EXPECT_EQ(client.welcome->worldSeed, 77u);
    ASSERT_EQ(client.welcome->slotCount, 2);
    EXPECT_EQ(client.welcome->slots[0], 1);
    EXPECT_EQ(client.welcome->slots[1], 2);
    // The welcome reaching the client does not show that the host has finished with the join, so
    // its own line is awaited before slots and peers are checked. Player numbers are slots plus
    // one: slots 1 and 2 read as Player 2 and Player 3.
    ASSERT_TRUE(pollUntil([&] { return hostSaid("joined: Player 2, Player 3"); }));
    EXPECT_EQ(slotsWith(true), (std::vector<std::uint8_t>{1, 2}));

    // The client's inputs reach the host for its own slots; the host's snapshot tells it so.
    InputMessage input;
    input.tick = tick_;
    input.playerCount = 2;
    // Only the second local player fires. Frame players map to the client's slots by index, so
    // players[0] must arrive as slot 1 not firing and players[1] as slot 2 firing; a swap would
    // show.
    input.frames[0].players[1].fire = true;
    client.link->sendInput(input);
    ASSERT_TRUE(pollUntil([&] { return inputs_.size() == 2; }));
    EXPECT_EQ(inputs_[0].slot, 1);
    EXPECT_FALSE(inputs_[0].input.fire);
    EXPECT_EQ(inputs_[1].slot, 2);
    EXPECT_TRUE(inputs_[1].input.fire);
    ASSERT_EQ(host_->joinedPeers().size(), 1u);
    Snapshot snapshot;
    snapshot.tick = tick_;
    snapshot.tankCount = 1;
    host_->sendSnapshot(host_->joinedPeers()[0], snapshot);
    EventBatch batch;
    batch.tick = tick_;
    batch.count = 1;
    batch.events[0] = {EventType::MatchWon, 0, 2, noSlot, 0, {}};
    host_->sendEvents(batch);
    host_->flush();
    ASSERT_TRUE(pollUntil([&] { return !client.snapshots.empty() && !client.events.empty(); }));
    // The test left lastInputTick unset, so the value comes from the host, which fills in the tick
    // of the last input it had from this peer.
    EXPECT_EQ(client.snapshots[0].lastInputTick, input.tick);
    EXPECT_EQ(client.snapshots[0].tankCount, 1);
    EXPECT_EQ(client.events[0].events[0].type, EventType::MatchWon);

    // Leaving frees its slots at once, without waiting for a time-out.
    client.link.reset();
    ASSERT_TRUE(pollUntil([&] { return hostSaid(" left"); }));
    EXPECT_EQ(slotsWith(false), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_TRUE(host_->joinedPeers().empty());
}

TEST_F(Loopback, AnotherVersionIsRefusedWithOneClearLine) {
    startHost(1);
    Client& client = join(1, protocolVersion + 1);
    ASSERT_TRUE(pollUntil([&] { return client.end != SessionEnd::None; }));
    EXPECT_EQ(client.end, SessionEnd::Failed);
    EXPECT_EQ(client.lines, std::vector<std::string>{"the host runs another version of the game"});
    EXPECT_FALSE(client.welcome);
    EXPECT_TRUE(hostSaid("refused: other version"));
    EXPECT_TRUE(slotChanges_.empty());
    EXPECT_TRUE(host_->joinedPeers().empty());
}

// Six host tanks and the first client's two fill the eight places, so one more player is the ninth
// tank.
TEST_F(Loopback, ANinthTankIsRefusedAndTheMatchPlaysOn) {
    startHost(6);
    Client& first = join(2);
    ASSERT_TRUE(pollUntil([&] { return first.welcome.has_value(); }));
    Client& second = join(1);
    ASSERT_TRUE(pollUntil([&] { return second.end != SessionEnd::None; }));
    EXPECT_EQ(second.end, SessionEnd::Failed);
    EXPECT_EQ(second.lines, std::vector<std::string>{"the host's match is full (8 tanks at most)"});
    EXPECT_TRUE(hostSaid("refused: match full"));
    // The first machine still plays.
    ASSERT_EQ(host_->joinedPeers().size(), 1u);
    Snapshot snapshot;
    snapshot.tick = 5000;
    host_->sendSnapshot(host_->joinedPeers()[0], snapshot);
    ASSERT_TRUE(pollUntil([&] { return !first.snapshots.empty(); }));
    EXPECT_EQ(first.end, SessionEnd::None);
    EXPECT_EQ(slotsWith(true), (std::vector<std::uint8_t>{6, 7}));
}

TEST_F(Loopback, ASilentClientTimesOutAndItsSlotsAreFreed) {
    startHost(1, 400);
    Client& client = join(1);
    // Both conditions matter: the slot has to be taken on the host's side before its being freed
    // can be observed.
    ASSERT_TRUE(pollUntil([&] { return client.welcome.has_value() && !slotChanges_.empty(); }));
    // The client's process stops answering (as when it is killed): nobody services its socket.
    client.silent = true;
    ASSERT_TRUE(pollUntil([&] { return hostSaid(" timed out"); }));
    EXPECT_EQ(slotsWith(false), (std::vector<std::uint8_t>{1}));
    EXPECT_TRUE(host_->joinedPeers().empty());
}

TEST_F(Loopback, TheHostLeavingEndsTheClientsSessionNormally) {
    startHost(1);
    Client& client = join(1);
    ASSERT_TRUE(pollUntil([&] { return client.welcome.has_value(); }));
    host_.reset();
    ASSERT_TRUE(pollUntil([&] { return client.end != SessionEnd::None; }));
    EXPECT_EQ(client.end, SessionEnd::Normal);
    EXPECT_EQ(client.lines.back(), "the host left");
}

TEST_F(Loopback, NoHostAtTheAddressEndsTheClientWithALine) {
    // Opening a host and closing it again yields a port number that was free a moment ago and has
    // no listener now.
    startHost(1);
    host_.reset();
    Client& client = join(1, protocolVersion, 300);
    ASSERT_TRUE(pollUntil([&] { return client.end != SessionEnd::None; }));
    EXPECT_EQ(client.end, SessionEnd::Failed);
    EXPECT_EQ(client.lines, std::vector<std::string>{"no host answers at 127.0.0.1:" + std::to_string(port_)});
}

TEST_F(Loopback, GarbageOverTheWireEndsTheSenderOnly) {
    startHost(1);
    Client& honest = join(1);
    ASSERT_TRUE(pollUntil([&] { return honest.welcome.has_value(); }));
    // A hostile program speaks ENet but sends bytes that are no message.
    std::string error;
    // This peer is not in clients_, so pollOnce does not service it; the predicates below must do
    // so through serviceHostile or its connection would stall.
    std::unique_ptr<EnetHost> hostile = EnetHost::client({5000, 1}, error);
    ASSERT_TRUE(hostile) << error;
    const std::optional<PeerId> peer = hostile->connect({"127.0.0.1", port_}, error);
    ASSERT_TRUE(peer) << error;
    std::vector<LinkEvent> seen;
    auto serviceHostile = [&] {
        while (std::optional<LinkEvent> event = hostile->service(0)) {
            seen.push_back(*event);
        }
    };
    ASSERT_TRUE(pollUntil([&] {
        serviceHostile();
        return !seen.empty() && seen[0].type == LinkEventType::Connected;
    }));
    const std::vector<std::uint8_t> garbage = {0x42, 0xff, 0x00};
    for (int i = 0; i < garbageLimit; ++i) {
        hostile->send(*peer, Channel::Reliable, garbage);
    }
    hostile->flush();
    ASSERT_TRUE(pollUntil([&] {
        serviceHostile();
        // Connected is already in seen, so back() has an element even if this round brought
        // nothing.
        return hostSaid("dropped: unknown type") && seen.back().type == LinkEventType::Left;
    }));
    // It was told why, then said goodbye to; the honest machine plays on.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[1].type, LinkEventType::Received);
    const DecodeResult refusal = decodeMessage(seen[1].bytes);
    ASSERT_TRUE(std::holds_alternative<Refusal>(refusal.message));
    EXPECT_EQ(std::get<Refusal>(refusal.message).reason, RefusalReason::Garbage);
    EXPECT_EQ(host_->joinedPeers().size(), 1u);
    EXPECT_EQ(honest.end, SessionEnd::None);
}

}  // namespace
