/*
 * Turns what happens to a connected machine (connecting, bytes, silence, leaving) into a
 * HostDecision, which the caller carries out. A peer's record is made in connected and waits for a
 * hello; greet moves it to Joined, refuse or drop to Closing, and ended erases it. Slots are
 * shared through taken_: one given to a peer is set there and listed in that peer's slots until
 * release clears both.
 */
#include "net/host_session.h"

#include <algorithm>

namespace velkor::net {

namespace {

const char* refusalWord(RefusalReason reason) {
    switch (reason) {
    case RefusalReason::Version:
        return "other version";
    case RefusalReason::Content:
        return "other content";
    case RefusalReason::Full:
        return "match full";
    case RefusalReason::Garbage:
        break;
    }
    return "garbage";
}

std::string playerList(const std::vector<std::uint8_t>& slots) {
    std::string list;
    for (std::uint8_t slot : slots) {
        list += (list.empty() ? "" : ", ") + playerName(slot);
    }
    return list;
}

}  // namespace

std::string playerName(std::uint8_t slot) { return "Player " + std::to_string(slot + 1); }

HostSession::HostSession(const HostSettings& settings) : settings_(settings) {
    // A hostTanks above maxTanks is cut down, because set throws past the end of the bitset. With
    // hostTanks 2, slots 0 and 1 are taken before anyone joins.
    for (int slot = 0; slot < std::min(settings.hostTanks, maxTanks); ++slot) {
        taken_.set(static_cast<std::size_t>(slot));
    }
}

HostDecision HostSession::connected(PeerId peer, const std::string& address, double now) {
    // A new id gets a default record: AwaitingHello, no slots, its own guard. Only the address and
    // time are overwritten below, so an id that is used again starts afresh only once ended has
    // erased its old record.
    Peer& record = peers_[peer];
    record.address = address;
    record.connectedAt = now;
    return {};
}

HostDecision HostSession::received(PeerId peer, std::span<const std::uint8_t> bytes, double now,
                                   std::uint32_t hostTick) {
    const auto found = peers_.find(peer);
    if (found == peers_.end() || found->second.state == State::Closing) {
        return {};
    }
    Peer& record = found->second;
    const Admission admission = record.guard.admit(bytes, now, hostTick);
    if (admission.verdict == Verdict::Drop) {
        return drop(record, admission.reason, Refusal{RefusalReason::Garbage});
    }
    if (admission.verdict == Verdict::Ignore) {
        return {};
    }
    if (const auto* hello = std::get_if<Hello>(&admission.message)) {
        return greet(record, *hello, hostTick);
    }
    // Only an InputMessage may be left at this point: std::get throws on any other alternative.
    return apply(record, std::get<InputMessage>(admission.message));
}

HostDecision HostSession::greet(Peer& peer, const Hello& hello, std::uint32_t hostTick) {
    if (hello.version != settings_.version) {
        return refuse(peer, RefusalReason::Version);
    }
    if (hello.contentHash != settings_.contentHash) {
        return refuse(peer, RefusalReason::Content);
    }
    // Checked before any slot is taken, so a machine gets slots for all its players or for none.
    // With 6 of 8 taken, a hello for 3 players is refused.
    if (maxTanks - static_cast<int>(taken_.count()) < hello.localPlayers) {
        return refuse(peer, RefusalReason::Full);
    }
    Welcome welcome;
    welcome.version = settings_.version;
    welcome.worldSeed = settings_.worldSeed;
    welcome.tick = hostTick;
    for (std::uint8_t slot = 0; slot < maxTanks && peer.slots.size() < hello.localPlayers; ++slot) {
        if (!taken_.test(slot)) {
            taken_.set(slot);
            peer.slots.push_back(slot);
            welcome.slots[welcome.slotCount++] = slot;
        }
    }
    peer.state = State::Joined;
    HostDecision decision;
    decision.reply = welcome;
    decision.line = "peer " + peer.address + " joined: " + playerList(peer.slots);
    decision.joinedSlots = peer.slots;
    return decision;
}

// Frees no slots, since greet calls it before handing any out. Closing then makes received ignore
// the peer's bytes until ended erases the record.
HostDecision HostSession::refuse(Peer& peer, RefusalReason reason) {
    peer.state = State::Closing;
    HostDecision decision;
    decision.reply = Refusal{reason};
    decision.disconnect = true;
    decision.line = "peer " + peer.address + " refused: " + refusalWord(reason);
    return decision;
}

HostDecision HostSession::drop(Peer& peer, const std::string& reason, std::optional<Message> reply) {
    HostDecision decision;
    decision.reply = std::move(reply);
    decision.disconnect = true;
    decision.line = "peer " + peer.address + " dropped: " + reason;
    decision.freedSlots = release(peer);
    peer.state = State::Closing;
    return decision;
}

HostDecision HostSession::apply(Peer& peer, const InputMessage& input) {
    HostDecision decision;
    // Frame i is tick - i: the oldest first, each tick once.
    for (int frame = input.frameCount - 1; frame >= 0; --frame) {
        const std::uint32_t tick = input.tick - static_cast<std::uint32_t>(frame);
        // With lastInputTick 8, a message for tick 10 with 4 frames skips 7 and 8 and applies 9
        // and 10. anyInput lets tick 0 through the first time, while lastInputTick is still 0.
        if (peer.anyInput && tick <= peer.lastInputTick) {
            continue;
        }
        for (std::size_t player = 0; player < peer.slots.size(); ++player) {
            decision.inputs.push_back({tick, peer.slots[player], input.frames[frame].players[player]});
        }
        peer.anyInput = true;
        peer.lastInputTick = tick;
    }
    return decision;
}

std::vector<std::uint8_t> HostSession::release(Peer& peer) {
    for (std::uint8_t slot : peer.slots) {
        taken_.reset(slot);
    }
    // Leaves peer.slots empty, so a second release cannot free a slot that another peer has been
    // given since.
    return std::exchange(peer.slots, {});
}

HostDecision HostSession::ended(PeerId peer, bool timedOut) {
    const auto found = peers_.find(peer);
    if (found == peers_.end()) {
        return {};
    }
    HostDecision decision;
    // A Closing peer was already reported by refuse or drop, so only its record is removed,
    // without a second line.
    if (found->second.state != State::Closing) {
        decision.line = "peer " + found->second.address + (timedOut ? " timed out" : " left");
        decision.freedSlots = release(found->second);
    }
    peers_.erase(found);
    return decision;
}

std::vector<std::pair<PeerId, HostDecision>> HostSession::expire(double now) {
    std::vector<std::pair<PeerId, HostDecision>> dropped;
    for (auto& [id, peer] : peers_) {
        // drop changes the record but does not erase it, so the loop over the map stays valid. A
        // wait of exactly helloSeconds is still in time.
        if (peer.state == State::AwaitingHello && now - peer.connectedAt > settings_.helloSeconds) {
            dropped.emplace_back(id, drop(peer, "no hello", std::nullopt));
        }
    }
    return dropped;
}

std::uint32_t HostSession::lastInputTick(PeerId peer) const {
    const auto found = peers_.find(peer);
    return found == peers_.end() ? 0 : found->second.lastInputTick;
}

std::vector<PeerId> HostSession::joinedPeers() const {
    std::vector<PeerId> joined;
    for (const auto& [id, peer] : peers_) {
        if (peer.state == State::Joined) {
            joined.push_back(id);
        }
    }
    return joined;
}

}  // namespace velkor::net
