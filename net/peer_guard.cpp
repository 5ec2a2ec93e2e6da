/*
 * Decides the fate of one client's messages in order of cost: the rate budget first, then
 * decoding, then the conversation rules. The budget, the player count and the garbage count last
 * as long as the guard.
 */
#include "net/peer_guard.h"

#include <algorithm>

namespace velkor::net {

bool TokenBucket::take(double amount, double now) {
    // Refills for the time passed, capped at the burst: at 120 per second, 0.25 s adds 30. An
    // earlier `now` adds nothing.
    tokens_ = std::min(burst_, tokens_ + std::max(0.0, now - last_) * perSecond_);
    last_ = std::max(last_, now);
    if (tokens_ < amount) {
        return false;
    }
    tokens_ -= amount;
    return true;
}

Admission PeerGuard::admit(std::span<const std::uint8_t> bytes, double now, std::uint32_t hostTick) {
    if (!messages_.take(1.0, now)) {
        return {Verdict::Drop, "too many messages", Hello{}};
    }
    return judge(decodeMessage(bytes), hostTick);
}

Admission PeerGuard::judge(DecodeResult decoded, std::uint32_t hostTick) {
    if (!decoded.ok()) {
        // Never reset, so the fourth undecodable message drops the client even with good ones
        // between.
        ++garbage_;
        return {garbage_ >= garbageLimit ? Verdict::Drop : Verdict::Ignore, describe(decoded.error), Hello{}};
    }
    if (const auto* hello = std::get_if<Hello>(&decoded.message)) {
        if (joined()) {
            return {Verdict::Drop, "second hello", Hello{}};
        }
        localPlayers_ = hello->localPlayers;
        return {Verdict::Accept, "", decoded.message};
    }
    const auto* input = std::get_if<InputMessage>(&decoded.message);
    if (input == nullptr || !joined()) {
        return {Verdict::Drop, "unexpected message", Hello{}};
    }
    if (input->playerCount != localPlayers_) {
        return {Verdict::Drop, "wrong player count", Hello{}};
    }
    // Subtracts the smaller from the larger, because an unsigned difference would wrap.
    const std::uint32_t distance = input->tick > hostTick ? input->tick - hostTick : hostTick - input->tick;
    if (distance > inputTickWindow) {
        return {Verdict::Ignore, "input tick out of range", Hello{}};
    }
    return {Verdict::Accept, "", decoded.message};
}

}  // namespace velkor::net
