#pragma once
// A joining machine's rules for its host, apart from any socket: it says hello once connected,
// takes one welcome with as many slots as it has players, ends with a clear line on a refusal
// or when the host goes, and passes on the host's snapshots and events only after the welcome.
// A host is checked like a client: bytes that do not decode, or messages a host never sends,
// are ignored and counted, and end the session when they come again.

#include "net/message_codec.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velkor::net {

// How a session ended: a refusal or a broken host is a failure, the host leaving is not.
enum class SessionEnd : std::uint8_t { None, Normal, Failed };

struct ClientDecision {
    std::optional<Welcome> welcome;
    std::optional<Snapshot> snapshot;
    std::optional<EventBatch> events;
    // For the console; empty when there is nothing to say.
    std::string line;
    SessionEnd end = SessionEnd::None;
};

// The player's line for a refusal, e.g. "the host runs other content".
std::string refusalText(RefusalReason reason);

class ClientSession {
public:
    // `host` names the host in the lines ("ADDRESS:PORT").
    ClientSession(const Hello& hello, std::string host);

    // The connection stands: the hello to send.
    Message connected();
    ClientDecision received(std::span<const std::uint8_t> bytes);
    // The connection ended: the host said goodbye, or stopped (or never started) answering.
    ClientDecision ended(bool timedOut);

    bool joined() const { return state_ == State::Joined; }
    bool over() const { return state_ == State::Over; }

private:
    enum class State : std::uint8_t { Joining, Joined, Over };

    ClientDecision welcome(const Welcome& welcome);
    ClientDecision fault(const char* reason);
    ClientDecision finish(std::string line, SessionEnd end);

    Hello hello_;
    std::string host_;
    State state_ = State::Joining;
    bool connected_ = false;
    int garbage_ = 0;
    std::uint32_t newestSnapshot_ = 0;
    bool anySnapshot_ = false;
};

}  // namespace velkor::net
