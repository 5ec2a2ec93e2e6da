#pragma once
// The host's door for one client: every received message passes here before the game sees it.
// Beyond the decoder's checks it holds the client to its message rate (which, with the
// decoder's size limit, also bounds its bytes), to the order of the conversation (one hello first, then only inputs) and to the number of
// players it announced; inputs far from the host's tick are ignored. Bytes that do not decode
// are ignored and counted, and end the client when they come again; a message that breaks a
// rule of the conversation ends it at once. Both with a reason for the log line.

#include "net/message_codec.h"

#include <cstdint>
#include <span>

namespace velkor::net {

enum class Verdict : std::uint8_t { Accept, Ignore, Drop };

struct Admission {
    Verdict verdict = Verdict::Accept;
    // Why a message is dropped or ignored: a decode error's text or a rule's.
    const char* reason = "";
    Message message;
};

// A budget refilled at `perSecond` up to `burst`, spent by `take`.
class TokenBucket {
public:
    TokenBucket(double perSecond, double burst) : perSecond_(perSecond), burst_(burst), tokens_(burst) {}
    // Whether `amount` was there at `now` (seconds, never going back); spends it if so.
    bool take(double amount, double now);

private:
    double perSecond_;
    double burst_;
    double tokens_;
    double last_ = 0.0;
};

constexpr double maxMessagesPerSecond = 120.0;
constexpr double messageBurst = 60.0;
// Inputs more than this many ticks from the host's tick are ignored.
constexpr std::uint32_t inputTickWindow = 60;
// The message that fails to decode this many times ends the client: an honest one never sends
// such, but a datagram damaged on its way costs no one the match.
constexpr int garbageLimit = 4;

class PeerGuard {
public:
    // `bytes` arrived at `now` seconds while the host was at `hostTick`.
    Admission admit(std::span<const std::uint8_t> bytes, double now, std::uint32_t hostTick);
    bool joined() const { return localPlayers_ != 0; }
    std::uint8_t localPlayers() const { return localPlayers_; }

private:
    Admission judge(DecodeResult decoded, std::uint32_t hostTick);

    TokenBucket messages_{maxMessagesPerSecond, messageBurst};
    std::uint8_t localPlayers_ = 0;
    int garbage_ = 0;
};

}  // namespace velkor::net
