/*
 * Joins the socket to the session rules. Each link event goes through handle to the session, which
 * answers with a decision, and carryOut turns that decision into network sends and entries in the
 * HostUpdate. Expired peers take the same path, so replies, disconnects and slot changes are
 * applied in one place.
 */
#include "net/online_host.h"

#include <utility>

namespace velkor::net {

std::unique_ptr<OnlineHost> OnlineHost::open(const Endpoint& where, const HostSettings& rules,
                                             const LinkSettings& link, std::string& error) {
    std::unique_ptr<EnetHost> socket = EnetHost::listen(where, link, error);
    if (!socket) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<OnlineHost>(new OnlineHost(std::move(socket), rules));
}

OnlineHost::OnlineHost(std::unique_ptr<EnetHost> link, const HostSettings& rules)
    : link_(std::move(link)), session_(rules) {}

HostUpdate OnlineHost::poll(double now, std::uint32_t hostTick, std::uint32_t waitMs) {
    HostUpdate update;
    for (int i = 0; i < maxEventsPerPoll; ++i) {
        // Only the first call may wait; the rest drain what is already there. The loop's cap
        // bounds the work of one poll.
        std::optional<LinkEvent> event = link_->service(i == 0 ? waitMs : 0);
        if (!event) {
            break;
        }
        handle(*event, now, hostTick, update);
    }
    // Runs after the arrivals, so a message read in this poll reaches the session before it
    // decides who has expired.
    for (const auto& [peer, decision] : session_.expire(now)) {
        carryOut(peer, decision, update);
    }
    // Sends the replies queued above. sendSnapshot and sendEvents do not flush; their data goes
    // with flush() or the next poll.
    link_->flush();
    return update;
}

void OnlineHost::handle(const LinkEvent& event, double now, std::uint32_t hostTick, HostUpdate& update) {
    switch (event.type) {
    case LinkEventType::Connected:
        carryOut(event.peer, session_.connected(event.peer, link_->addressOf(event.peer), now), update);
        break;
    case LinkEventType::Received:
        carryOut(event.peer, session_.received(event.peer, event.bytes, now, hostTick), update);
        break;
    case LinkEventType::Left:
    case LinkEventType::Closed:
        carryOut(event.peer, session_.ended(event.peer, false), update);
        break;
    case LinkEventType::TimedOut:
        carryOut(event.peer, session_.ended(event.peer, true), update);
        break;
    }
}

void OnlineHost::carryOut(PeerId peer, const HostDecision& decision, HostUpdate& update) {
    // The reply is sent before the disconnect, while the peer can still be addressed.
    if (decision.reply) {
        send(peer, *decision.reply);
    }
    if (decision.disconnect) {
        link_->disconnect(peer);
    }
    if (!decision.line.empty()) {
        update.lines.push_back(decision.line);
    }
    for (std::uint8_t slot : decision.joinedSlots) {
        update.slots.push_back({slot, true});
    }
    for (std::uint8_t slot : decision.freedSlots) {
        update.slots.push_back({slot, false});
    }
    update.inputs.insert(update.inputs.end(), decision.inputs.begin(), decision.inputs.end());
}

void OnlineHost::send(PeerId peer, const Message& message) { link_->send(peer, channelFor(message), encodeMessage(message)); }

void OnlineHost::sendSnapshot(PeerId peer, Snapshot snapshot) {
    // The snapshot is a by-value copy, so each peer's tick is stamped without touching the
    // caller's.
    snapshot.lastInputTick = session_.lastInputTick(peer);
    send(peer, snapshot);
}

void OnlineHost::sendEvents(const EventBatch& batch) {
    // Encoded once, since the batch is the same for every peer.
    const std::vector<std::uint8_t> bytes = encodeMessage(batch);
    for (PeerId peer : session_.joinedPeers()) {
        link_->send(peer, channelFor(batch), bytes);
    }
}

}  // namespace velkor::net
