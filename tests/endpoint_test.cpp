/*
 * Checks that parseEndpoint reads a host with an optional port, and that describe writes an
 * accepted one back with its port, even when the text left it out.
 */
#include "net/endpoint.h"

#include <gtest/gtest.h>

using namespace velkor::net;

namespace {

struct Case {
    const char* text;
    bool valid;
    const char* host;
    std::uint16_t port;
};

TEST(Endpoint, ReadsAddressAndOptionalPort) {
    // The rows sit on both sides of each limit: ports 1 and 65535 pass, 0 and 65536 do not. More
    // than one colon is refused, which rules out IPv6 addresses.
    const Case cases[] = {
        {"192.168.1.20", true, "192.168.1.20", defaultPort},
        {"192.168.1.20:4000", true, "192.168.1.20", 4000},
        {"tanks.example:1", true, "tanks.example", 1},
        {"localhost:65535", true, "localhost", 65535},
        {"", false, "", 0},
        {":4000", false, "", 0},
        {"host:", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:123456", false, "", 0},
        {"host:40x0", false, "", 0},
        {"host:-1", false, "", 0},
        {"host:+80", false, "", 0},
        {"two words", false, "", 0},
        {"::1", false, "", 0},
        {"[::1]:4000", false, "", 0},
        {"host:80:90", false, "", 0},
    };
    for (const Case& c : cases) {
        const std::optional<Endpoint> endpoint = parseEndpoint(c.text);
        // A wrong verdict ends the test here, so the block below is skipped only for rows meant to
        // be refused.
        ASSERT_EQ(endpoint.has_value(), c.valid) << '"' << c.text << '"';
        if (endpoint) {
            EXPECT_EQ(endpoint->host, c.host) << c.text;
            EXPECT_EQ(endpoint->port, c.port) << c.text;
            EXPECT_EQ(describe(*endpoint), std::string(c.host) + ":" + std::to_string(c.port));
        }
    }
}

}  // namespace
