/*
 * Plays a recorded match to one receiving process over ENet and returns the figures of both ends
 * as one line of fields. runHost opens the host, starts the receiver with its port, and welcome
 * agrees on a start time with it. The tick loop then alternates between serve, which takes
 * incoming messages until the tick is due, and sending the events and a snapshot. Session carries
 * the peer, the guard and the tally through all of these, and hostFields turns the tally into
 * text.
 */
#include "bench/net_loopback/host_run.h"

#include "bench/net_loopback/child_process.h"
#include "bench/net_loopback/enet_loopback.h"
#include "bench/net_loopback/statistics.h"
#include "net/message_codec.h"
#include "net/peer_guard.h"

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace velkor::bench {

namespace {

using namespace std::chrono_literals;

double microseconds(Clock::duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

struct HostTally {
    std::vector<double> snapshotEncodeUs;
    std::vector<double> eventEncodeUs;
    std::vector<double> inputDecodeUs;
    std::vector<double> snapshotBytes;
    long eventBatches = 0;
    long inputs = 0;
    std::uint32_t lastInputTick = 0;
    bool dropped = false;
};

// The peer is null before the connection and again after a disconnect event, so runHost tests it
// before it sends. The guard is given its time in seconds since `opened`.
struct Session {
    explicit Session(HostHandle handle) : host(std::move(handle)) {}

    HostHandle host;
    ENetPeer* peer = nullptr;
    HostTally tally;
    net::PeerGuard guard;
    Clock::time_point opened = Clock::now();
    std::uint32_t tick = 0;
};

// Every message passes the peer guard as on a real host: an input moves the host's answer on,
// anything the guard drops ends the peer.
void takeMessage(Session& session, const ENetEvent& event) {
    const Clock::time_point start = Clock::now();
    const double now = std::chrono::duration<double>(start - session.opened).count();
    // The timed span covers the guard's whole admission, so input_decode_us includes its checks as
    // well as the decoding.
    const net::Admission admission =
        session.guard.admit({event.packet->data, event.packet->dataLength}, now, session.tick);
    if (admission.verdict == net::Verdict::Drop) {
        std::cerr << "peer dropped: " << admission.reason << std::endl;
        // This only asks for the disconnect; session.peer stays set until serve sees the event,
        // and sendBytes frees whatever ENet refuses to send meanwhile.
        enet_peer_disconnect(event.peer, 0);
        session.tally.dropped = true;
        return;
    }
    if (const auto* input = std::get_if<net::InputMessage>(&admission.message)) {
        session.tally.inputDecodeUs.push_back(microseconds(Clock::now() - start));
        // Taking the larger tick keeps the value echoed in snapshots from ever going back.
        session.tally.lastInputTick = std::max(session.tally.lastInputTick, input->tick);
        ++session.tally.inputs;
    }
}

// Stays until the deadline however many events arrive, so it also paces the tick loop. A deadline
// already past returns at once without touching the socket.
void serve(Session& session, Clock::time_point deadline) {
    ENetEvent event;
    while (Clock::now() < deadline) {
        if (serviceUntil(*session.host, event, deadline) <= 0) {
            continue;
        }
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            session.peer = event.peer;
            keepUnreliableRate(*event.peer);
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            takeMessage(session, event);
            // The packet belongs to the caller once the event is delivered, and takeMessage has
            // finished with its bytes by now.
            enet_packet_destroy(event.packet);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            session.peer = nullptr;
        }
    }
}

// Waits for the receiver's connection and its hello.
void welcome(Session& session, ChildProcess& receiver, Clock::time_point& start) {
    const Clock::time_point giveUp = Clock::now() + 20s;
    // Slices of 10 ms let the wait end soon after the connection instead of lasting the full 20 s.
    while (session.peer == nullptr && Clock::now() < giveUp) {
        serve(session, Clock::now() + 10ms);
    }
    if (session.peer == nullptr) {
        throw std::runtime_error("the receiver did not connect");
    }
    // The start lies a little ahead so that the line can reach the receiver before tick 0. The raw
    // count works in both processes because they read the same steady clock on one machine.
    start = Clock::now() + 50ms;
    receiver.sendLine(std::to_string(start.time_since_epoch().count()));
    net::Welcome answer;
    answer.slotCount = 1;
    answer.slots[0] = 1;
    sendBytes(*session.peer, eventChannel, net::encodeMessage(answer));
    enet_host_flush(session.host.get());
}

// The events up to `tick` not sent yet, at most a batch's worth at a time.
void sendEvents(Session& session, const MatchRecording& recording, std::size_t& next, std::uint32_t tick) {
    // Relies on the recording's events being in tick order. `next` belongs to the caller and moves
    // past each event sent, so none goes out twice; the outer loop opens another batch when one is
    // full.
    while (next < recording.events.size() && recording.events[next].tick <= tick) {
        net::EventBatch batch;
        batch.tick = tick;
        for (; next < recording.events.size() && recording.events[next].tick <= tick && batch.count < net::maxEventsPerBatch;
             ++next) {
            net::GameEvent event = recording.events[next].event;
            // The age tells how long before the batch the event happened: one from tick 10 sent at
            // tick 12 gets 2. Ages above 255 are held at 255 to fit the byte.
            event.ticksAgo = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, tick - recording.events[next].tick));
            batch.events[batch.count++] = event;
        }
        const Clock::time_point start = Clock::now();
        const std::vector<std::uint8_t> bytes = net::encodeMessage(batch);
        session.tally.eventEncodeUs.push_back(microseconds(Clock::now() - start));
        ++session.tally.eventBatches;
        sendBytes(*session.peer, eventChannel, bytes);
    }
}

void sendSnapshot(Session& session, const MatchRecording& recording, std::uint32_t tick) {
    // Snapshots are indexed by tick, so the tick must be below their number, which runHost
    // ensures. The copy leaves the recording unchanged while the tick and the input answer are
    // filled in.
    net::Snapshot snapshot = recording.snapshots[tick];
    snapshot.tick = tick;
    snapshot.lastInputTick = session.tally.lastInputTick;
    const Clock::time_point start = Clock::now();
    const std::vector<std::uint8_t> bytes = net::encodeMessage(snapshot);
    session.tally.snapshotEncodeUs.push_back(microseconds(Clock::now() - start));
    session.tally.snapshotBytes.push_back(static_cast<double>(bytes.size()));
    sendBytes(*session.peer, stateChannel, bytes);
}

std::string hostFields(const Session& session, const RunConfig& config, double seconds) {
    const ENetHost& host = *session.host;
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << "rate=" << config.snapshotRate << " rtt_ms=" << config.roundTripMs
         << " loss_pct=" << 100.0 * config.loss << " down_payload_bytes_per_s=" << host.totalSentData / seconds
         << " down_ip_bytes_per_s=" << (host.totalSentData + 28.0 * host.totalSentPackets) / seconds
         << " down_datagrams_per_s=" << host.totalSentPackets / seconds
         << " snapshot_bytes=" << summarize(session.tally.snapshotBytes).mean
         << " event_batches=" << session.tally.eventBatches << " inputs_received=" << session.tally.inputs
         << " peer_dropped=" << (session.tally.dropped ? 1 : 0) << " "
         << summaryFields("snapshot_encode_us", summarize(session.tally.snapshotEncodeUs)) << " "
         << summaryFields("events_encode_us", summarize(session.tally.eventEncodeUs)) << " "
         << summaryFields("input_decode_us", summarize(session.tally.inputDecodeUs));
    return text.str();
}

std::string fieldsOf(const std::string& output) {
    const std::size_t at = output.find("RECEIVER ");
    if (at == std::string::npos) {
        throw std::runtime_error("the receiver reported nothing: " + output);
    }
    const std::size_t end = output.find('\n', at);
    // The marker is 9 characters long. For "RECEIVER a=1" and a newline, `at` is 0 and `end` is
    // 12, leaving the 3 characters "a=1"; without a newline the rest of the output is taken.
    return output.substr(at + 9, end == std::string::npos ? std::string::npos : end - at - 9);
}

}  // namespace

std::string runHost(const MatchRecording& recording, const RunConfig& config) {
    Session session{createLoopbackHost(1)};
    const auto text = [](auto value) {
        std::ostringstream out;
        out << value;
        return out.str();
    };
    // The host is already bound here, so its port can be passed on the command line.
    ChildProcess receiver({"net_loopback_bench", "--receive", "--port", text(portOf(*session.host)), "--rtt-ms",
                           text(config.roundTripMs), "--loss", text(config.loss), "--seconds", text(config.seconds), "--rate", text(config.snapshotRate),
                           "--seed", text(config.seed)});
    Clock::time_point start;
    welcome(session, receiver, start);
    // ENet only adds to these totals, so clearing them keeps the handshake out of the rates.
    session.host->totalSentData = 0;
    session.host->totalSentPackets = 0;
    const std::uint32_t ticks = std::min<std::uint32_t>(static_cast<std::uint32_t>(config.seconds * ticksPerSecond),
                                                        static_cast<std::uint32_t>(recording.snapshots.size()));
    // Ticks between two snapshots: 60 ticks a second at a rate of 20 would give 3. The rate must
    // not exceed ticksPerSecond, or the step would be 0 and the modulo below undefined.
    const std::uint32_t step = static_cast<std::uint32_t>(ticksPerSecond / config.snapshotRate);
    std::size_t nextEvent = 0;
    for (std::uint32_t tick = 0; tick < ticks && session.peer != nullptr; ++tick) {
        // Each due time is counted from the common start, so a late tick does not push back the
        // ones after it. Messages taken during this wait are still judged against the previous
        // tick, as session.tick moves on afterwards.
        serve(session, start + tick * tickDuration);
        session.tick = tick;
        if (tick % step == 0 && session.peer != nullptr) {
            // Events are queued before the snapshot of the same tick, and the one flush sends both
            // without waiting for the next service call.
            sendEvents(session, recording, nextEvent, tick);
            sendSnapshot(session, recording, tick);
            enet_host_flush(session.host.get());
        }
    }
    const double seconds = static_cast<double>(ticks) / ticksPerSecond;
    // The fields are built before the closing wait so that its traffic does not count towards the
    // rates.
    std::string fields = hostFields(session, config, seconds);
    // Keep answering until the receiver has had its last datagrams and reported.
    serve(session, Clock::now() + std::chrono::milliseconds(config.roundTripMs) + 1500ms);
    int status = 0;
    // This blocks until the receiver closes its output, and the host is not serviced meanwhile,
    // hence the serve before it.
    const std::string output = receiver.readAllAndWait(status);
    return fields + " " + fieldsOf(output);
}

}  // namespace velkor::bench
