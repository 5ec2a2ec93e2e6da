/*
 * Builds the table of fuzz targets: a name, seed inputs and a function that runs bytes and returns
 * the broken rule, or an empty string. The message targets share checkDecoded(), which decodes,
 * encodes and decodes again; the per-type ones strip the type byte from their seeds and put it
 * back before decoding. The session targets cut the input into datagrams, feed them to a fresh
 * host or client session and hold its decisions against bookkeeping of their own.
 */
#include "tests/fuzz/fuzz_targets.h"

#include "net/client_session.h"
#include "net/host_session.h"
#include "net/message_codec.h"

#include <algorithm>
#include <map>
#include <set>

namespace velkor::fuzz {

namespace {

using namespace velkor::net;
using Bytes = std::vector<std::uint8_t>;

// Valid messages of every type and shape: the corpus every target starts from.
std::vector<Message> sampleMessages() {
    std::vector<Message> messages;
    messages.push_back(Hello{protocolVersion, 0x1234567890abcdefull, 1});
    messages.push_back(Hello{protocolVersion, 7, 4});
    Welcome welcome{protocolVersion, 99, 1000, 3, {2, 5, 7, 0}};
    messages.push_back(welcome);
    for (RefusalReason reason : {RefusalReason::Version, RefusalReason::Content, RefusalReason::Full,
                                 RefusalReason::Garbage}) {
        messages.push_back(Refusal{reason});
    }
    for (std::uint8_t players : {1, 4}) {
        InputMessage input;
        input.tick = 500;
        input.viewDelay = 6;
        input.playerCount = players;
        input.frameCount = 4;
        input.frames[1].players[0] = {1.0f, -0.5f, 2.0f, 0.1f, true, false};
        messages.push_back(input);
    }
    for (std::uint8_t tanks : {0, 1, 8}) {
        Snapshot snapshot;
        snapshot.tick = 900;
        snapshot.lastInputTick = 880;
        snapshot.winner = tanks == 8 ? 3 : noSlot;
        snapshot.tankCount = tanks;
        for (std::uint8_t i = 0; i < tanks; ++i) {
            snapshot.tanks[i].slot = i;
            snapshot.tanks[i].kind = scene::Kind::Rock;
            snapshot.tanks[i].position = {1.0f * i, 2.0f, -3.0f};
        }
        snapshot.itemCount = tanks == 8 ? 13 : 1;
        for (std::uint8_t i = 0; i < snapshot.itemCount; ++i) {
            snapshot.items[i] = {i, static_cast<std::uint8_t>(19 - i), i % 2 == 0};
        }
        messages.push_back(snapshot);
    }
    EventBatch events;
    events.tick = 4000;
    const GameEvent all[] = {
        {EventType::Shot, 1, 0, 2, 2, {1.0f, 2.0f, 3.0f}}, {EventType::Shot, 0, 1, noSlot, 0, {}},
        {EventType::Explosion, 2, 3, noSlot, 1, {}},       {EventType::KindChange, 0, 4, noSlot, 3, {}},
        {EventType::ItemTaken, 3, 5, 12, 19, {}},          {EventType::Respawn, 0, 6, noSlot, 3, {}},
        {EventType::Sound, 1, noSlot, noSlot, 12, {}},     {EventType::MatchWon, 0, 7, noSlot, 0, {}},
        {EventType::MatchRestart, 0, noSlot, noSlot, 0, {}},
    };
    for (const GameEvent& event : all) {
        events.events[events.count++] = event;
    }
    messages.push_back(events);
    return messages;
}

std::vector<Bytes> encodedSamples() {
    std::vector<Bytes> encoded;
    for (const Message& message : sampleMessages()) {
        encoded.push_back(encodeMessage(message));
    }
    return encoded;
}

// What the decoder accepts, an honest encoder writes back in as many bytes; that decodes too,
// and encoding it once more changes nothing (angles wrap in the first pass). Snapshots are
// spared the last rule: a rotation normalised and rounded again may move by one step more.
std::string checkDecoded(std::span<const std::uint8_t> bytes) {
    const DecodeResult result = decodeMessage(bytes);
    if (!result.ok()) {
        // Refusing the bytes is a fine outcome; it breaks a rule just when the error has no text.
        return describe(result.error)[0] == '\0' ? "an error without a text" : "";
    }
    const Bytes again = encodeMessage(result.message);
    // The length alone is compared with the input, since decoding may change values, such as a
    // wrapped angle, without changing the size.
    if (again.size() != bytes.size()) {
        return "accepted bytes encode back to another length";
    }
    const DecodeResult second = decodeMessage(again);
    if (!second.ok()) {
        return std::string("the encoding of accepted bytes is refused: ") + describe(second.error);
    }
    if (!std::holds_alternative<Snapshot>(second.message) && encodeMessage(second.message) != again) {
        return "encoding is not stable after one round";
    }
    return "";
}

std::string runMessage(std::span<const std::uint8_t> bytes) { return checkDecoded(bytes); }

// One decoder: the fuzzed bytes are the body after the type byte.
template <MessageType type>
std::string runBody(std::span<const std::uint8_t> bytes) {
    // With the type as a template argument, each instance is a plain function that fits
    // FuzzTarget::run. Mutation can't touch this byte, so the inputs stay with one decoder.
    Bytes message{static_cast<std::uint8_t>(type)};
    message.insert(message.end(), bytes.begin(), bytes.end());
    return checkDecoded(message);
}

template <MessageType type>
std::vector<Bytes> bodySeeds() {
    std::vector<Bytes> seeds;
    for (const Bytes& message : encodedSamples()) {
        // Byte 0 of an encoded message is its type. It is dropped because runBody() adds it again;
        // left in, it would be read as the first body byte.
        if (message[0] == static_cast<std::uint8_t>(type)) {
            seeds.emplace_back(message.begin() + 1, message.end());
        }
    }
    return seeds;
}

// A stream of datagrams: each is a length byte and that many bytes (a control byte picks the
// peer and the time for the host's rules).
std::vector<Bytes> datagrams(std::span<const std::uint8_t> bytes) {
    std::vector<Bytes> out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // The length is cut to what is left, so no input is rejected: {2, 5, 6, 9, 7} gives {5, 6}
        // and then, as 9 exceeds the one byte left, {7}. A length of 0 gives an empty datagram.
        const std::size_t length = std::min<std::size_t>(bytes[at], bytes.size() - at - 1);
        out.emplace_back(bytes.begin() + static_cast<long>(at + 1), bytes.begin() + static_cast<long>(at + 1 + length));
        at += 1 + length;
    }
    return out;
}

// The reverse of datagrams(), for seeds. A length byte holds at most 255, so a longer message
// loses its tail, and the framing of those behind it stays intact.
Bytes framed(const std::vector<Bytes>& messages) {
    Bytes stream;
    for (const Bytes& message : messages) {
        const std::size_t length = std::min<std::size_t>(message.size(), 255);
        stream.push_back(static_cast<std::uint8_t>(length));
        stream.insert(stream.end(), message.begin(), message.begin() + static_cast<long>(length));
    }
    return stream;
}

// Three machines talk to a host that has two tanks of its own; the first byte of each datagram
// says which machine sends it (or ends it, or lets time pass). The rules must never give a slot
// twice, hold more than eight tanks, or let a machine's inputs reach a slot not its own.
std::string runHostSession(std::span<const std::uint8_t> bytes) {
    HostSettings settings;
    settings.contentHash = 7;
    settings.hostTanks = 2;
    HostSession host(settings);
    // A separate record of who holds which slot, built from the decisions, so the host is not
    // checked against its own tables.
    std::map<PeerId, std::set<std::uint8_t>> owned;
    double now = 0.0;
    std::uint32_t tick = 500;
    for (PeerId peer = 1; peer <= 3; ++peer) {
        host.connected(peer, "peer", now);
    }
    for (const Bytes& datagram : datagrams(bytes)) {
        if (datagram.empty()) {
            continue;
        }
        const std::uint8_t control = datagram[0];
        // One byte steers three things: its value modulo 3 picks the peer, the upper six bits add
        // up to 0.63 s and the upper four up to 15 ticks. 0x45 is 69, so peer 1, 0.17 s and 4
        // ticks.
        const PeerId peer = 1 + control % 3;
        now += (control >> 2) * 0.01;
        tick += control >> 4;
        const std::span<const std::uint8_t> body(datagram.data() + 1, datagram.size() - 1);
        // From 0xc0 up the peer's connection ends and the body is ignored; the lowest bit is the
        // flag handed to ended().
        HostDecision decision = (control & 0xc0) == 0xc0 ? host.ended(peer, (control & 1) != 0)
                                                         : host.received(peer, body, now, tick);
        // Freed slots go first, so a slot that one decision frees and gives again does not count
        // as given twice.
        for (std::uint8_t slot : decision.freedSlots) {
            owned[peer].erase(slot);
        }
        for (std::uint8_t slot : decision.joinedSlots) {
            const bool held = std::any_of(owned.begin(), owned.end(), [&](const auto& peerSlots) {
                return peerSlots.second.contains(slot);
            });
            if (held || slot < settings.hostTanks) {
                return "a slot given twice";
            }
            owned[peer].insert(slot);
        }
        for (const SlotInput& input : decision.inputs) {
            // Checked after the joins, so an input may use a slot given in the same decision. A
            // peer without slots gets an empty set here, and any input from it fails.
            if (!owned[peer].contains(input.slot)) {
                return "an input for a slot not the sender's";
            }
        }
        if (host.takenSlots().count() > static_cast<std::size_t>(maxTanks)) {
            return "more than eight tanks";
        }
    }
    return "";
}

std::vector<Bytes> hostSessionSeeds() {
    auto body = [](std::uint8_t control, const Message& message) {
        Bytes datagram{control};
        const Bytes encoded = encodeMessage(message);
        datagram.insert(datagram.end(), encoded.begin(), encoded.end());
        return datagram;
    };
    InputMessage input;
    input.tick = 501;
    input.playerCount = 4;
    input.frameCount = 2;
    // In the first stream 0x00 is peer 1, 0x10 and 0x01 are peer 2, 0x02 is peer 3, and 0xc0 ends
    // peer 1 before peer 3 sends its Hello again. The second stream has Hello messages that differ
    // from the host's content hash or protocol version, and a Snapshot sent to the host.
    return {
        framed({body(0x00, Hello{protocolVersion, 7, 4}), body(0x10, input), body(0x01, Hello{protocolVersion, 7, 2}),
                body(0x02, Hello{protocolVersion, 7, 1}), body(0xc0, Hello{}), body(0x02, Hello{protocolVersion, 7, 1})}),
        framed({body(0x04, Hello{protocolVersion, 8, 1}), body(0x05, Hello{2, 7, 1}), body(0x06, Snapshot{})}),
    };
}

// A joining machine fed whatever a host might send; it must never pass on the match before
// the welcome, nor end twice.
std::string runClientSession(std::span<const std::uint8_t> bytes) {
    ClientSession session(Hello{protocolVersion, 7, 2}, "host:1");
    session.connected();
    int ends = 0;
    for (const Bytes& datagram : datagrams(bytes)) {
        // Read before the call, because the datagram may itself bring the welcome; a snapshot or
        // events in that same decision still count as too early.
        const bool joinedBefore = session.joined();
        const ClientDecision decision = datagram.empty() ? session.ended(false) : session.received(datagram);
        if ((decision.snapshot || decision.events) && !joinedBefore) {
            return "the match passed on before the welcome";
        }
        // Feeding goes on after an end, so a second one caused by later datagrams is caught.
        ends += decision.end != SessionEnd::None ? 1 : 0;
        if (ends > 1) {
            return "the session ended twice";
        }
    }
    return "";
}

std::vector<Bytes> clientSessionSeeds() {
    std::vector<Bytes> stream;
    // The welcome leads so that the samples behind it can arrive in a joined session. Those over
    // 255 bytes are left out, as framed() would cut them.
    stream.push_back(encodeMessage(Welcome{protocolVersion, 1, 10, 2, {3, 4, 0, 0}}));
    for (const Bytes& message : encodedSamples()) {
        if (message.size() <= 255) {
            stream.push_back(message);
        }
    }
    return {framed(stream), framed({encodeMessage(Refusal{RefusalReason::Full})})};
}

}  // namespace

std::vector<FuzzTarget> fuzzTargets() {
    return {
        {"message", encodedSamples(), runMessage},
        {"hello", bodySeeds<MessageType::Hello>(), runBody<MessageType::Hello>},
        {"welcome", bodySeeds<MessageType::Welcome>(), runBody<MessageType::Welcome>},
        {"refusal", bodySeeds<MessageType::Refusal>(), runBody<MessageType::Refusal>},
        {"input", bodySeeds<MessageType::Input>(), runBody<MessageType::Input>},
        {"snapshot", bodySeeds<MessageType::Snapshot>(), runBody<MessageType::Snapshot>},
        {"events", bodySeeds<MessageType::Events>(), runBody<MessageType::Events>},
        {"host_session", hostSessionSeeds(), runHostSession},
        {"client_session", clientSessionSeeds(), runClientSession},
    };
}

// The pointer leads into `targets`, so it lasts as long as that vector stays alive and unchanged.
// No match gives nullptr.
const FuzzTarget* findTarget(const std::vector<FuzzTarget>& targets, std::string_view name) {
    const auto found = std::find_if(targets.begin(), targets.end(), [&](const FuzzTarget& t) { return t.name == name; });
    return found == targets.end() ? nullptr : &*found;
}

}  // namespace velkor::fuzz
