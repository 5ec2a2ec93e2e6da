/*
 * Passes datagrams between one host and one client through a single non-blocking UDP socket. A
 * pump first empties the socket, where a datagram is either counted as dropped or queued with a
 * due time and a destination, and then sends from the head of the queue while that is due. There
 * is no thread or timer behind it, so held datagrams move on only when the caller pumps again, at
 * the latest by nextDue().
 */
#include "bench/net_loopback/loss_delay_shim.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

namespace velkor::bench {

namespace {

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool sameAddress(const sockaddr_in& a, const sockaddr_in& b) {
    return a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
}

}  // namespace

LossDelayShim::LossDelayShim(std::uint16_t hostPort, Clock::duration oneWayDelay, double loss, std::uint32_t seed)
    : host_(loopback(hostPort)), delay_(oneWayDelay), loss_(loss), rng_(seed) {
    socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    // Port 0 lets the system choose a free port; getsockname writes the choice back into the
    // address, from which port_ is read.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        fcntl(socket_, F_SETFL, O_NONBLOCK) != 0) {
        // A constructor that throws gets no destructor call, so the socket has to be closed here.
        if (socket_ >= 0) {
            close(socket_);
        }
        throw std::runtime_error("the relay socket on 127.0.0.1 cannot be opened");
    }
    port_ = ntohs(address.sin_port);
}

LossDelayShim::~LossDelayShim() { close(socket_); }

void LossDelayShim::pump(Clock::time_point now) {
    // Receiving comes first so that with no delay a datagram goes out in the same pump.
    receive(now);
    sendDue(now);
}

std::optional<Clock::time_point> LossDelayShim::nextDue() const {
    return held_.empty() ? std::nullopt : std::optional(held_.front().due);
}

void LossDelayShim::receive(Clock::time_point now) {
    std::array<std::uint8_t, 4096> buffer{};
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    for (;;) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t size = recvfrom(socket_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (size < 0) {
            return;
        }
        // The host answers the relay; anyone else on the loopback is the client.
        const bool fromHost = sameAddress(from, host_);
        if (!fromHost) {
            client_ = from;
        }
        ++counts_.datagrams;
        // A host datagram that comes before the client has been heard from has no destination, so
        // it counts as dropped whatever the loss.
        if (chance(rng_) < loss_ || (fromHost && !client_)) {
            ++counts_.dropped;
            continue;
        }
        counts_.bytesToClient += fromHost ? size : 0;
        held_.push_back({now + delay_, fromHost ? *client_ : host_,
                         std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + size)});
    }
}

void LossDelayShim::sendDue(Clock::time_point now) {
    while (!held_.empty() && held_.front().due <= now) {
        const Held& datagram = held_.front();
        sendto(socket_, datagram.bytes.data(), datagram.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&datagram.to),
               sizeof datagram.to);
        held_.pop_front();
    }
}

}  // namespace velkor::bench
