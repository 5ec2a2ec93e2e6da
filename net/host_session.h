#pragma once
// The host's rules for the machines that join it, apart from any socket: what each received
// datagram means, what to answer, whom to refuse or drop, and which slots and inputs the
// match gains or loses. Nothing a client sends is trusted: its bytes pass the peer guard
// (decoding, rate, order, player count, tick window), its hello must name this host's protocol
// and content, and its inputs act only on the slots the host gave it.

#include "net/peer_guard.h"
#include "net/peer_id.h"

#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace velkor::net {

struct HostSettings {
    std::uint16_t version = protocolVersion;
    std::uint64_t contentHash = 0;
    std::uint32_t worldSeed = 0;
    // The host's own players and bots hold this many slots, the first ones.
    int hostTanks = 1;
    // A machine that has not said hello this long after connecting is dropped.
    double helloSeconds = 5.0;
};

// One player's controls for one tick, for the tank in `slot`.
struct SlotInput {
    std::uint32_t tick = 0;
    std::uint8_t slot = 0;
    PlayerInput input;
};

// What the host does about one thing a peer did.
struct HostDecision {
    // Sent to the peer on the reliable channel, before the disconnect if there is one.
    std::optional<Message> reply;
    bool disconnect = false;
    // For the console; empty when there is nothing to say.
    std::string line;
    std::vector<std::uint8_t> joinedSlots;
    std::vector<std::uint8_t> freedSlots;
    // The controls of ticks not applied before, oldest first.
    std::vector<SlotInput> inputs;
};

// "Player 3" for slot 2.
std::string playerName(std::uint8_t slot);

class HostSession {
public:
    explicit HostSession(const HostSettings& settings);

    HostDecision connected(PeerId peer, const std::string& address, double now);
    // `bytes` arrived from the peer at `now` seconds while the host was at `hostTick`.
    HostDecision received(PeerId peer, std::span<const std::uint8_t> bytes, double now, std::uint32_t hostTick);
    // The peer is gone: it left, timed out, or our goodbye completed.
    HostDecision ended(PeerId peer, bool timedOut);
    // Drops the machines that did not say hello in time.
    std::vector<std::pair<PeerId, HostDecision>> expire(double now);

    // The newest input tick of the peer that the match has been given (0 before any).
    std::uint32_t lastInputTick(PeerId peer) const;
    // The machines that joined and are still here.
    std::vector<PeerId> joinedPeers() const;
    std::bitset<maxTanks> takenSlots() const { return taken_; }

private:
    enum class State : std::uint8_t { AwaitingHello, Joined, Closing };

    struct Peer {
        std::string address;
        double connectedAt = 0.0;
        PeerGuard guard;
        State state = State::AwaitingHello;
        std::vector<std::uint8_t> slots;
        bool anyInput = false;
        std::uint32_t lastInputTick = 0;
    };

    HostDecision greet(Peer& peer, const Hello& hello, std::uint32_t hostTick);
    HostDecision refuse(Peer& peer, RefusalReason reason);
    HostDecision drop(Peer& peer, const std::string& reason, std::optional<Message> reply);
    HostDecision apply(Peer& peer, const InputMessage& input);
    std::vector<std::uint8_t> release(Peer& peer);

    HostSettings settings_;
    std::bitset<maxTanks> taken_;
    std::map<PeerId, Peer> peers_;
};

}  // namespace velkor::net
