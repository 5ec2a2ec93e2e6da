#pragma once
// The joining side of online play: the UDP socket and the client's session rules together.
// The game polls it once a frame for the welcome, the newest snapshot, the events and the
// line to print, and sends its players' inputs.

#include "net/client_session.h"
#include "net/enet_host.h"

#include <memory>
#include <string>
#include <vector>

namespace velkor::net {

// What arrived in one poll. Only the newest snapshot counts.
struct ClientUpdate {
    std::vector<std::string> lines;
    std::optional<Welcome> welcome;
    std::optional<Snapshot> snapshot;
    std::vector<EventBatch> events;
    SessionEnd end = SessionEnd::None;
};

class OnlineClient {
public:
    // Starts joining `host`, or none with `error` saying why (an unknown name, no socket).
    static std::unique_ptr<OnlineClient> join(const Endpoint& host, const Hello& hello, const LinkSettings& link,
                                              std::string& error);

    // Reads what arrived, waiting at most `waitMs` for the first datagram.
    ClientUpdate poll(std::uint32_t waitMs = 0);
    void sendInput(const InputMessage& input);

    bool joined() const { return session_.joined(); }
    bool over() const { return session_.over(); }

private:
    OnlineClient(std::unique_ptr<EnetHost> link, PeerId host, ClientSession session);
    void take(ClientDecision decision, ClientUpdate& update);

    std::unique_ptr<EnetHost> link_;
    PeerId host_;
    ClientSession session_;
};

}  // namespace velkor::net
