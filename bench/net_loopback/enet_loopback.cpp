/*
 * Creates ENet hosts on the loopback and moves bytes and events through them. The system chooses
 * the port, which portOf reads back from the bound socket. An EnetLibrary has to live from before
 * the first host until after the last; sendBytes only queues a packet, and servicing or flushing
 * the host puts it on the wire.
 */
#include "bench/net_loopback/enet_loopback.h"

#include <algorithm>
#include <stdexcept>

namespace velkor::bench {

EnetLibrary::EnetLibrary() {
    if (enet_initialize() != 0) {
        throw std::runtime_error("ENet cannot be initialised");
    }
}

EnetLibrary::~EnetLibrary() { enet_deinitialize(); }

HostHandle createLoopbackHost(std::size_t peers) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    HostHandle host(enet_host_create(&address, peers, 2, 0, 0));
    if (!host) {
        throw std::runtime_error("no ENet host on 127.0.0.1");
    }
    // ENet would otherwise gather fragments of a packet of up to 32 MB for a peer.
    host->maximumPacketSize = net::maxMessageBytes;
    host->maximumWaitingData = 16 * net::maxMessageBytes;
    return host;
}

std::uint16_t portOf(const ENetHost& host) {
    ENetAddress address{};
    if (enet_socket_get_address(host.socket, &address) != 0) {
        throw std::runtime_error("the ENet host's port is unknown");
    }
    return address.port;
}

void sendBytes(ENetPeer& peer, enet_uint8 channel, const std::vector<std::uint8_t>& bytes) {
    const enet_uint32 flags = channel == eventChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    // ENet takes over the packet only when the send succeeds, so a refused one is freed here.
    if (packet != nullptr && enet_peer_send(&peer, channel, packet) != 0) {
        enet_packet_destroy(packet);
    }
}

void keepUnreliableRate(ENetPeer& peer) {
    enet_peer_throttle_configure(&peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
    // With a deceleration of 0 the throttle cannot sink, and it starts at full scale, where ENet
    // drops none.
    peer.packetThrottle = ENET_PEER_PACKET_THROTTLE_SCALE;
}

int serviceUntil(ENetHost& host, ENetEvent& event, std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A deadline already past gives 0, a plain poll; a negative count would become a huge unsigned
    // wait.
    return enet_host_service(&host, &event, static_cast<enet_uint32>(std::max<long>(0, left.count())));
}

}  // namespace velkor::bench
