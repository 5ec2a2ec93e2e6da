#pragma once
// One UDP socket of online play, through ENet: a host that listens for machines, or a client
// that joins one. It owns the ENet host (and ENet's set-up) and names its peers by numbers
// that are never reused, sends datagrams on the two channels and reports what happened as
// plain events. It knows nothing of the messages inside the datagrams.

#include "net/channel.h"
#include "net/endpoint.h"
#include "net/peer_id.h"

#include <enet/enet.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace velkor::net {

enum class LinkEventType : std::uint8_t {
    Connected,  // a machine connected (on a client: the host answered)
    Received,   // a datagram arrived
    Left,       // the other side disconnected
    TimedOut,   // the other side stopped answering, or never answered
    Closed,     // a disconnect of ours is complete
};

struct LinkEvent {
    LinkEventType type = LinkEventType::Received;
    PeerId peer = 0;
    Channel channel = Channel::State;
    std::vector<std::uint8_t> bytes;
};

struct LinkSettings {
    // A peer that answers nothing for this long is gone.
    std::uint32_t timeoutMs = 5000;
    // Machines a host serves at once, counting those it is refusing.
    std::size_t maxPeers = 16;
};

// A poll of the socket reads at most this many events, so a flood cannot hold up a frame.
constexpr int maxEventsPerPoll = 512;

class EnetHost {
public:
    // A host listening at `where` (an address of this machine, port 0 for any free one), or
    // none with `error` saying why.
    static std::unique_ptr<EnetHost> listen(const Endpoint& where, const LinkSettings& settings, std::string& error);
    // A client with no peer yet, or none with `error` saying why.
    static std::unique_ptr<EnetHost> client(const LinkSettings& settings, std::string& error);

    ~EnetHost();
    EnetHost(const EnetHost&) = delete;
    EnetHost& operator=(const EnetHost&) = delete;

    // Starts joining `where`; none with `error` when the name is unknown or no peer is free.
    // Connected, or TimedOut, follows from service().
    std::optional<PeerId> connect(const Endpoint& where, std::string& error);

    // Queues bytes for the peer (sent at the next service() or flush()); false when the peer
    // is unknown or ENet refused them.
    bool send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes);
    // Says goodbye after what is queued for the peer has gone out; Closed follows.
    void disconnect(PeerId peer);
    // Sends what is queued now.
    void flush();

    // The next event, waiting at most `waitMs` for one; none when none came.
    std::optional<LinkEvent> service(std::uint32_t waitMs);

    // "ADDRESS:PORT" of a peer, empty for an unknown one.
    std::string addressOf(PeerId peer) const;
    // The port this host's socket is bound to.
    std::uint16_t port() const;

private:
    explicit EnetHost(const LinkSettings& settings);
    bool open(const ENetAddress* address, std::size_t peers, std::string& error);
    PeerId adopt(ENetPeer& peer);
    ENetPeer* find(PeerId peer) const;
    LinkEvent translate(ENetEvent& event);

    struct HostDeleter {
        void operator()(ENetHost* host) const { enet_host_destroy(host); }
    };

    LinkSettings settings_;
    bool initialised_ = false;
    std::unique_ptr<ENetHost, HostDeleter> host_;
    std::unordered_map<PeerId, ENetPeer*> peers_;
    // Peers we said goodbye to: their end is Closed, not TimedOut.
    std::unordered_set<PeerId> closing_;
    PeerId nextPeer_ = 1;
};

}  // namespace velkor::net
