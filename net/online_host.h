#pragma once
// The hosting side of online play: the UDP socket and the host's session rules together. The
// match polls it once a frame and gets the joins, inputs and leaves; it sends each joined
// machine its snapshot and all of them the events.

#include "net/enet_host.h"
#include "net/host_session.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velkor::net {

// A slot a machine's player took or gave back.
struct SlotChange {
    std::uint8_t slot = 0;
    bool joined = false;
};

// What the match gains and loses from one poll, each in the order it happened (a slot may be
// given back and taken again by another machine within one poll).
struct HostUpdate {
    std::vector<std::string> lines;
    std::vector<SlotChange> slots;
    std::vector<SlotInput> inputs;
};

class OnlineHost {
public:
    // Listens at `where`, or none with `error` saying why.
    static std::unique_ptr<OnlineHost> open(const Endpoint& where, const HostSettings& rules,
                                            const LinkSettings& link, std::string& error);

    // Reads what arrived (waiting at most `waitMs` for the first datagram) at `now` seconds
    // while the match is at `hostTick`.
    HostUpdate poll(double now, std::uint32_t hostTick, std::uint32_t waitMs = 0);

    // The snapshot for one joined machine, with that machine's newest applied input tick.
    void sendSnapshot(PeerId peer, Snapshot snapshot);
    void sendEvents(const EventBatch& batch);
    void flush() { link_->flush(); }

    std::vector<PeerId> joinedPeers() const { return session_.joinedPeers(); }
    std::uint16_t port() const { return link_->port(); }

private:
    OnlineHost(std::unique_ptr<EnetHost> link, const HostSettings& rules);
    void handle(const LinkEvent& event, double now, std::uint32_t hostTick, HostUpdate& update);
    void carryOut(PeerId peer, const HostDecision& decision, HostUpdate& update);
    void send(PeerId peer, const Message& message);

    std::unique_ptr<EnetHost> link_;
    HostSession session_;
};

}  // namespace velkor::net
