#pragma once
// ENet on 127.0.0.1 for the benchmark: hosts bound to the loopback only, the two channels of
// the design, and sending a message as bytes.

#include "net/messages.h"

#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace velkor::bench {

using Clock = std::chrono::steady_clock;

// Unreliable and sequenced: snapshots one way, inputs the other; a late one is dropped.
constexpr enet_uint8 stateChannel = 0;
// Reliable and ordered: the handshake and the events.
constexpr enet_uint8 eventChannel = 1;

struct HostDeleter {
    void operator()(ENetHost* host) const { enet_host_destroy(host); }
};
using HostHandle = std::unique_ptr<ENetHost, HostDeleter>;

// ENet's library set-up for the life of the object.
class EnetLibrary {
public:
    EnetLibrary();
    ~EnetLibrary();
    EnetLibrary(const EnetLibrary&) = delete;
    EnetLibrary& operator=(const EnetLibrary&) = delete;
};

// A host on 127.0.0.1 at an ephemeral port, for `peers` peers.
HostHandle createLoopbackHost(std::size_t peers);
std::uint16_t portOf(const ENetHost& host);

// Sends bytes on a channel; reliable on the event channel only.
void sendBytes(ENetPeer& peer, enet_uint8 channel, const std::vector<std::uint8_t>& bytes);

// ENet lowers a peer's rate of unreliable packets when it sees loss; snapshots are small and
// each replaces the one before, so the design keeps them all flowing.
void keepUnreliableRate(ENetPeer& peer);

// Waits on the host's socket until `deadline` or the first event.
int serviceUntil(ENetHost& host, ENetEvent& event, std::chrono::steady_clock::time_point deadline);

}  // namespace velkor::bench
