/*
 * Wraps an ENet host behind peer ids and plain link events. listen and client build the object
 * through open. Peers are registered by adopt, from connect or from an incoming connection, which
 * stores the id in ENet's peer data so that translate can name the peer in later events; peers_
 * maps the other way for send, disconnect and addressOf. An entry lasts until its disconnect
 * event, and closing_ marks the peers this side has begun to leave.
 */
#include "net/enet_host.h"

#include "net/messages.h"

#include <array>

namespace velkor::net {

namespace {

// The data of our own goodbyes; ENet reports 0 for a peer that timed out.
constexpr enet_uint32 goodbyeCode = 1;

bool resolve(const Endpoint& where, ENetAddress& address, std::string& error) {
    if (enet_address_set_host(&address, where.host.c_str()) != 0) {
        error = "cannot find the address " + where.host;
        return false;
    }
    // enet_address_set_host fills in the host part alone, so the port is set here.
    address.port = where.port;
    return true;
}

// The rate of unreliable datagrams kept whole: ENet thins them out when it sees loss, but
// snapshots are small and each replaces the one before. Told to the other side, so only once
// the connection stands.
void keepUnreliableRate(ENetPeer& peer) {
    // A deceleration of 0 keeps ENet from lowering the throttle, and the next line puts it at full
    // scale, where no unreliable packet is thinned out.
    enet_peer_throttle_configure(&peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
    peer.packetThrottle = ENET_PEER_PACKET_THROTTLE_SCALE;
}

// The pointer holds the id itself and is never followed. Null reads as 0, which no peer gets
// because nextPeer_ starts at 1.
PeerId idOf(const ENetPeer& peer) { return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer.data)); }

}  // namespace

EnetHost::EnetHost(const LinkSettings& settings) : settings_(settings) {}

EnetHost::~EnetHost() {
    // Goodbyes go out at once, so the other side need not wait for its time-out.
    for (const auto& [id, peer] : peers_) {
        enet_peer_disconnect_now(peer, goodbyeCode);
    }
    // The host must go before the library is shut down; left to the member's own destructor, it
    // would be destroyed after enet_deinitialize. The peers above live inside it, so their
    // goodbyes come first.
    host_.reset();
    if (initialised_) {
        enet_deinitialize();
    }
}

std::unique_ptr<EnetHost> EnetHost::listen(const Endpoint& where, const LinkSettings& settings, std::string& error) {
    // make_unique cannot reach the private constructor.
    std::unique_ptr<EnetHost> host(new EnetHost(settings));
    ENetAddress address{};
    if (!resolve(where, address, error)) {
        return nullptr;
    }
    if (!host->open(&address, settings.maxPeers, error)) {
        // If the flag is still false, the library itself did not start, and the text from open
        // stands.
        if (host->initialised_) {
            error = "cannot listen on UDP port " + std::to_string(where.port) + " of " + where.host +
                    " (is another program using it?)";
        }
        return nullptr;
    }
    return host;
}

std::unique_ptr<EnetHost> EnetHost::client(const LinkSettings& settings, std::string& error) {
    std::unique_ptr<EnetHost> host(new EnetHost(settings));
    if (!host->open(nullptr, 1, error)) {
        return nullptr;
    }
    return host;
}

bool EnetHost::open(const ENetAddress* address, std::size_t peers, std::string& error) {
    if (enet_initialize() != 0) {
        error = "cannot start the network library";
        return false;
    }
    // Set before the socket is tried, so the destructor balances enet_initialize even when that
    // fails.
    initialised_ = true;
    // The two zeros leave the bandwidth unlimited both ways.
    host_.reset(enet_host_create(address, peers, channelCount, 0, 0));
    if (!host_) {
        error = "cannot open a UDP socket";
        return false;
    }
    // ENet would otherwise gather the fragments of a packet of up to 32 MB for a peer.
    host_->maximumPacketSize = maxMessageBytes;
    host_->maximumWaitingData = 16 * maxMessageBytes;
    return true;
}

PeerId EnetHost::adopt(ENetPeer& peer) {
    const PeerId id = nextPeer_++;
    peer.data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
    peers_[id] = &peer;
    // Equal minimum and maximum pin the time-out to timeoutMs; the 0 keeps ENet's default retry
    // limit.
    enet_peer_timeout(&peer, 0, settings_.timeoutMs, settings_.timeoutMs);
    return id;
}

ENetPeer* EnetHost::find(PeerId peer) const {
    const auto found = peers_.find(peer);
    return found == peers_.end() ? nullptr : found->second;
}

std::optional<PeerId> EnetHost::connect(const Endpoint& where, std::string& error) {
    ENetAddress address{};
    if (!resolve(where, address, error)) {
        return std::nullopt;
    }
    ENetPeer* peer = enet_host_connect(host_.get(), &address, channelCount, 0);
    if (peer == nullptr) {
        error = "no free connection to join " + describe(where);
        return std::nullopt;
    }
    // Adopted before the host answers, so a join that fails later still reports a known id.
    return adopt(*peer);
}

bool EnetHost::send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) {
    ENetPeer* target = find(peer);
    if (target == nullptr || closing_.contains(peer)) {
        return false;
    }
    const enet_uint32 flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    // ENet copies the bytes here, so the caller's buffer may go after the call.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (packet == nullptr) {
        return false;
    }
    if (enet_peer_send(target, static_cast<enet_uint8>(channel), packet) != 0) {
        // ENet takes the packet over only when the send succeeds; otherwise it is still ours to
        // free.
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void EnetHost::disconnect(PeerId peer) {
    ENetPeer* target = find(peer);
    // insert yields false for a peer already closing, so a repeated call does nothing.
    if (target != nullptr && closing_.insert(peer).second) {
        enet_peer_disconnect_later(target, goodbyeCode);
    }
}

void EnetHost::flush() { enet_host_flush(host_.get()); }

LinkEvent EnetHost::translate(ENetEvent& event) {
    LinkEvent out;
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
        out.type = LinkEventType::Connected;
        // A peer from connect already carries its id; an incoming one has null data until adopted
        // here.
        out.peer = event.peer->data == nullptr ? adopt(*event.peer) : idOf(*event.peer);
        keepUnreliableRate(*event.peer);
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        // The type stays at LinkEvent's default, Received.
        out.peer = idOf(*event.peer);
        out.channel = event.channelID == 0 ? Channel::State : Channel::Reliable;
        out.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
        enet_packet_destroy(event.packet);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        out.peer = idOf(*event.peer);
        // erase both tests and clears the mark, so a peer we were leaving ends as Closed even if
        // it timed out meanwhile.
        out.type = closing_.erase(out.peer) != 0 ? LinkEventType::Closed
                   : event.data == goodbyeCode   ? LinkEventType::Left
                                                 : LinkEventType::TimedOut;
        peers_.erase(out.peer);
        // ENet reuses peer slots; an old id left here would make the next connection skip adopt.
        event.peer->data = nullptr;
        break;
    case ENET_EVENT_TYPE_NONE:
        break;
    }
    return out;
}

std::optional<LinkEvent> EnetHost::service(std::uint32_t waitMs) {
    ENetEvent event{};
    // A negative answer is a socket error: nothing to report, the next call tries again.
    if (enet_host_service(host_.get(), &event, waitMs) <= 0) {
        return std::nullopt;
    }
    return translate(event);
}

std::string EnetHost::addressOf(PeerId peer) const {
    const ENetPeer* target = find(peer);
    if (target == nullptr) {
        return "";
    }
    std::array<char, 64> ip{};
    if (enet_address_get_host_ip(&target->address, ip.data(), ip.size()) != 0) {
        return "";
    }
    return std::string(ip.data()) + ":" + std::to_string(target->address.port);
}

std::uint16_t EnetHost::port() const {
    // Asks the socket, since listening on port 0 leaves the choice to the system; a failed query
    // gives 0.
    ENetAddress address{};
    return enet_socket_get_address(host_->socket, &address) == 0 ? address.port : 0;
}

}  // namespace velkor::net
