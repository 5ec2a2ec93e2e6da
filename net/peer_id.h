#pragma once
#include <cstdint>

namespace velkor::net {

// A connected machine's number on one host, never reused while the host lives.
using PeerId = std::uint32_t;

}  // namespace velkor::net
