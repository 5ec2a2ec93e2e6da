#pragma once
// A UDP relay on the loopback between a local ENet client and its host, standing in for a bad
// network without privileges: every datagram, either way, is dropped with probability `loss`
// or held for `oneWayDelay` before it goes on. The client talks to the relay's port as if it
// were the host. Only 127.0.0.1 is used.

#include <netinet/in.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <vector>

namespace velkor::bench {

using Clock = std::chrono::steady_clock;

struct ShimCounts {
    long datagrams = 0;
    long dropped = 0;
    long bytesToClient = 0;
};

class LossDelayShim {
public:
    LossDelayShim(std::uint16_t hostPort, Clock::duration oneWayDelay, double loss, std::uint32_t seed);
    ~LossDelayShim();
    LossDelayShim(const LossDelayShim&) = delete;
    LossDelayShim& operator=(const LossDelayShim&) = delete;

    std::uint16_t port() const { return port_; }
    int socket() const { return socket_; }

    // Takes in every datagram waiting on the socket and sends on those that are due.
    void pump(Clock::time_point now);
    // When the next held datagram is due, if any is held.
    std::optional<Clock::time_point> nextDue() const;
    const ShimCounts& counts() const { return counts_; }

private:
    struct Held {
        Clock::time_point due;
        sockaddr_in to;
        std::vector<std::uint8_t> bytes;
    };

    void receive(Clock::time_point now);
    void sendDue(Clock::time_point now);

    int socket_ = -1;
    std::uint16_t port_ = 0;
    sockaddr_in host_{};
    std::optional<sockaddr_in> client_;
    Clock::duration delay_;
    double loss_;
    std::mt19937 rng_;
    // Every datagram waits equally long, so they fall due in the order they came.
    std::deque<Held> held_;
    ShimCounts counts_;
};

}  // namespace velkor::bench
