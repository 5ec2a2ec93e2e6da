#pragma once
// The two ENet channels of online play and which message travels on which.

#include "net/messages.h"

#include <cstddef>
#include <cstdint>

namespace velkor::net {

enum class Channel : std::uint8_t {
    // Unreliable and sequenced: snapshots to clients, inputs to the host; a late one is dropped.
    State = 0,
    // Reliable and ordered: hello, welcome, refusal and the events.
    Reliable = 1,
};
constexpr std::size_t channelCount = 2;

// Inputs and snapshots go unreliable (each replaces the one before), the rest reliable.
inline Channel channelFor(const Message& message) {
    return std::holds_alternative<InputMessage>(message) || std::holds_alternative<Snapshot>(message)
               ? Channel::State
               : Channel::Reliable;
}

}  // namespace velkor::net
