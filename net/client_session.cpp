/*
 * Decides what a joining client does with each datagram and with the end of its connection.
 * received decodes the bytes and checks the message type against the session state: a fitting
 * welcome moves Joining to Joined, and from then on snapshots and events are passed out in the
 * returned decision. Whatever ends the session goes through finish, which sets Over; after that,
 * received and ended return empty decisions.
 */
#include "net/client_session.h"

#include "net/peer_guard.h"

#include <utility>

namespace velkor::net {

std::string refusalText(RefusalReason reason) {
    switch (reason) {
    case RefusalReason::Version:
        return "the host runs another version of the game";
    case RefusalReason::Content:
        return "the host runs other content";
    case RefusalReason::Full:
        return "the host's match is full (" + std::to_string(maxTanks) + " tanks at most)";
    case RefusalReason::Garbage:
        break;
    }
    // Garbage shares this answer with a value outside the enum.
    return "the host could not read this machine's messages";
}

ClientSession::ClientSession(const Hello& hello, std::string host) : hello_(hello), host_(std::move(host)) {}

Message ClientSession::connected() {
    connected_ = true;
    return hello_;
}

ClientDecision ClientSession::received(std::span<const std::uint8_t> bytes) {
    if (state_ == State::Over) {
        return {};
    }
    DecodeResult decoded = decodeMessage(bytes);
    if (!decoded.ok()) {
        return fault(describe(decoded.error));
    }
    // Tested before the state, so a refusal ends the session even after a welcome.
    if (const auto* refusal = std::get_if<Refusal>(&decoded.message)) {
        return finish(refusalText(refusal->reason), SessionEnd::Failed);
    }
    if (const auto* greeting = std::get_if<Welcome>(&decoded.message)) {
        return state_ == State::Joining ? welcome(*greeting) : fault("second welcome");
    }
    if (std::holds_alternative<Hello>(decoded.message) || std::holds_alternative<InputMessage>(decoded.message)) {
        return fault("a client's message");
    }
    if (state_ != State::Joined) {
        return fault("the match before the welcome");
    }
    ClientDecision decision;
    if (auto* snapshot = std::get_if<Snapshot>(&decoded.message)) {
        // An older snapshot than one already shown tells nothing new.
        if (!anySnapshot_ || snapshot->tick > newestSnapshot_) {
            // The flag lets a first snapshot of tick 0 through, which the comparison with the
            // initial 0 would drop.
            anySnapshot_ = true;
            newestSnapshot_ = snapshot->tick;
            decision.snapshot = std::move(*snapshot);
        }
        return decision;
    }
    // std::get throws on another alternative, so a new message type has to be handled above.
    decision.events = std::move(std::get<EventBatch>(decoded.message));
    return decision;
}

ClientDecision ClientSession::welcome(const Welcome& welcome) {
    // A mismatch ends the session at once instead of counting towards garbageLimit.
    if (welcome.version != hello_.version || welcome.slotCount != hello_.localPlayers) {
        return finish("the host's welcome does not fit this machine", SessionEnd::Failed);
    }
    state_ = State::Joined;
    ClientDecision decision;
    decision.welcome = welcome;
    decision.line = "joined " + host_ + ", building the world";
    return decision;
}

ClientDecision ClientSession::fault(const char* reason) {
    // Good messages do not reset the count; faults below the limit pass without a line.
    if (++garbage_ < garbageLimit) {
        return {};
    }
    return finish(std::string("the host sends what cannot be read (") + reason + ")", SessionEnd::Failed);
}

ClientDecision ClientSession::finish(std::string line, SessionEnd end) {
    state_ = State::Over;
    ClientDecision decision;
    decision.line = std::move(line);
    decision.end = end;
    return decision;
}

ClientDecision ClientSession::ended(bool timedOut) {
    if (state_ == State::Over) {
        return {};
    }
    // Once connected() has been called, the host did answer, so a time-out while Joining gets the
    // next line instead.
    if (state_ == State::Joining && !connected_ && timedOut) {
        return finish("no host answers at " + host_, SessionEnd::Failed);
    }
    if (state_ == State::Joining) {
        return finish("the host at " + host_ + " closed the connection before a welcome", SessionEnd::Failed);
    }
    return finish(timedOut ? "the host stopped answering" : "the host left", SessionEnd::Normal);
}

}  // namespace velkor::net
