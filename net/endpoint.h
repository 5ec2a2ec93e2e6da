#pragma once
// Where a machine listens or whom it joins: a host name or IPv4 address and a UDP port, read
// from the "ADDRESS[:PORT]" a player types.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkor::net {

// The port a host listens on and a client joins when none is given.
constexpr std::uint16_t defaultPort = 29620;

struct Endpoint {
    std::string host;
    std::uint16_t port = defaultPort;
};

// "ADDRESS" or "ADDRESS:PORT" (port 1-65535); none for an empty address, an empty, zero, too
// large or non-numeric port, blanks, or more than one colon (ENet speaks IPv4 only).
std::optional<Endpoint> parseEndpoint(std::string_view text);

// "ADDRESS:PORT".
std::string describe(const Endpoint& endpoint);

}  // namespace velkor::net
