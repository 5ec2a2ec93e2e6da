/*
 * Splits the text a player types at its first colon, checks host and port separately, and formats
 * an endpoint back into text.
 */
#include "net/endpoint.h"

#include <algorithm>
#include <cctype>

namespace velkor::net {

namespace {

std::optional<std::uint16_t> parsePort(std::string_view digits) {
    // Five digits keep the sum at 99999 or less, so it cannot overflow before the range check.
    if (digits.empty() || digits.size() > 5) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (char c : digits) {
        // The cast matters: isdigit is undefined for a negative char.
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

bool validHost(std::string_view host) {
    return !host.empty() && std::none_of(host.begin(), host.end(), [](char c) {
        return std::isgraph(static_cast<unsigned char>(c)) == 0 || c == ':' || c == '[' || c == ']';
    });
}

}  // namespace

std::optional<Endpoint> parseEndpoint(std::string_view text) {
    const std::size_t colon = text.find(':');
    // Without a colon the length is npos, which takes the whole text.
    const std::string_view host = text.substr(0, colon);
    if (!validHost(host)) {
        return std::nullopt;
    }
    Endpoint endpoint{std::string(host), defaultPort};
    if (colon != std::string_view::npos) {
        // A second colon lands among the digits and fails there; "host:" fails too instead of
        // taking defaultPort.
        const std::optional<std::uint16_t> port = parsePort(text.substr(colon + 1));
        if (!port) {
            return std::nullopt;
        }
        endpoint.port = *port;
    }
    return endpoint;
}

std::string describe(const Endpoint& endpoint) { return endpoint.host + ":" + std::to_string(endpoint.port); }

}  // namespace velkor::net
