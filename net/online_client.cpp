/*
 * Runs a joining machine's side of the connection: join opens the link, poll feeds link events to
 * the ClientSession and gathers its decisions into one ClientUpdate, and sendInput sends controls.
 * The session decides what events mean, while this code does the sending and disconnecting.
 */
#include "net/online_client.h"

#include <utility>

namespace velkor::net {

std::unique_ptr<OnlineClient> OnlineClient::join(const Endpoint& host, const Hello& hello, const LinkSettings& link,
                                                 std::string& error) {
    std::unique_ptr<EnetHost> socket = EnetHost::client(link, error);
    if (!socket) {
        return nullptr;
    }
    const std::optional<PeerId> peer = socket->connect(host, error);
    if (!peer) {
        return nullptr;
    }
    // A connection attempt has only begun here; the hello waits until poll sees Connected.
    return std::unique_ptr<OnlineClient>(new OnlineClient(std::move(socket), *peer, ClientSession(hello, describe(host))));
}

OnlineClient::OnlineClient(std::unique_ptr<EnetHost> link, PeerId host, ClientSession session)
    : link_(std::move(link)), host_(host), session_(std::move(session)) {}

ClientUpdate OnlineClient::poll(std::uint32_t waitMs) {
    ClientUpdate update;
    // Only the first service call may wait, so a poll blocks for at most one waitMs and then
    // drains what is ready. The limit keeps a steady stream of events from holding the caller.
    for (int i = 0; i < maxEventsPerPoll && !session_.over(); ++i) {
        std::optional<LinkEvent> event = link_->service(i == 0 ? waitMs : 0);
        if (!event) {
            break;
        }
        switch (event->type) {
        case LinkEventType::Connected: {
            const Message hello = session_.connected();
            link_->send(host_, channelFor(hello), encodeMessage(hello));
            break;
        }
        case LinkEventType::Received:
            take(session_.received(event->bytes), update);
            break;
        case LinkEventType::Left:
        case LinkEventType::Closed:
            take(session_.ended(false), update);
            break;
        case LinkEventType::TimedOut:
            take(session_.ended(true), update);
            break;
        }
    }
    // Done after the loop, so one disconnect covers any kind of ending; the flush must follow it.
    if (update.end != SessionEnd::None) {
        link_->disconnect(host_);
    }
    link_->flush();
    return update;
}

void OnlineClient::take(ClientDecision decision, ClientUpdate& update) {
    if (!decision.line.empty()) {
        update.lines.push_back(std::move(decision.line));
    }
    if (decision.welcome) {
        update.welcome = decision.welcome;
    }
    // A later snapshot in the same poll replaces an earlier one, as each holds the whole state.
    // Event batches are appended instead, because each carries different events.
    if (decision.snapshot) {
        update.snapshot = std::move(decision.snapshot);
    }
    if (decision.events) {
        update.events.push_back(*decision.events);
    }
    if (decision.end != SessionEnd::None) {
        update.end = decision.end;
    }
}

void OnlineClient::sendInput(const InputMessage& input) {
    // Input before the welcome is silently left out, as the machine has no slots yet.
    if (session_.joined()) {
        link_->send(host_, channelFor(input), encodeMessage(input));
    }
}

}  // namespace velkor::net
