/*
 * Runs the client's end of a measured run in one thread, where a single loop works the relay,
 * services ENet and sleeps until something is due. Messages taken from ENet are decoded and turned
 * into samples, which are summarized when the run ends. Joining comes first, because the samples
 * are measured from the host's tick 0, and that is read when the Welcome arrives. The relay shares
 * the thread, so the connection makes no progress unless it is pumped as well.
 */
#include "bench/net_loopback/receiver.h"

#include "bench/net_loopback/enet_loopback.h"
#include "bench/net_loopback/loss_delay_shim.h"
#include "bench/net_loopback/match_recording.h"
#include "bench/net_loopback/statistics.h"
#include "net/message_codec.h"

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

namespace velkor::bench {

namespace {

using namespace std::chrono_literals;

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

struct ReceiverTally {
    std::vector<double> decodeUs;
    std::vector<double> arrivalMs;  // snapshot tick to its arrival
    std::vector<double> frameAgeMs; // newest snapshot's age at each frame
    std::vector<double> eventMs;    // event tick to its arrival
    std::vector<double> inputAnswerMs;  // input tick to the snapshot that applied it
    // A set, so a tick that arrives twice counts once among the snapshots received.
    std::set<std::uint32_t> snapshotTicks;
    long events = 0;
    long decodeErrors = 0;
    // Empty until the first snapshot, since 0 is a real tick and could not stand for none.
    std::optional<std::uint32_t> newestTick;
};

struct Receiver {
    ReceiverOptions options;
    HostHandle client;
    ENetPeer* peer = nullptr;
    bool welcomed = false;
    // Holds the host's tick 0 once `welcomed` is true; before that tickTime() gives no useful
    // result.
    Clock::time_point start;
    ReceiverTally tally;

    // The tick length is a whole number of nanoseconds, 16,666,666, so tick 60 lies 40 ns short of
    // a full second. Times worked out from 1.0 / 60 would slowly drift away from these.
    Clock::time_point tickTime(std::uint32_t tick) const { return start + tick * tickDuration; }
};

void takeSnapshot(Receiver& receiver, const net::Snapshot& snapshot, Clock::time_point now) {
    ReceiverTally& tally = receiver.tally;
    tally.arrivalMs.push_back(milliseconds(now - receiver.tickTime(snapshot.tick)));
    tally.snapshotTicks.insert(snapshot.tick);
    // A snapshot that comes in behind a newer one does not move this back.
    tally.newestTick = std::max(tally.newestTick.value_or(0), snapshot.tick);
    // Zero is taken as no input applied yet, so the input of tick 0 gives no sample. Snapshots
    // that repeat an input tick add a sample each.
    if (snapshot.lastInputTick > 0) {
        tally.inputAnswerMs.push_back(milliseconds(now - receiver.tickTime(snapshot.lastInputTick)));
    }
}

void takeEvents(Receiver& receiver, const net::EventBatch& batch, Clock::time_point now) {
    for (int i = 0; i < batch.count; ++i) {
        // Events are timed from their own tick, not the batch's: in a batch of tick 100, an event
        // with ticksAgo 3 is measured from tick 97.
        receiver.tally.eventMs.push_back(milliseconds(now - receiver.tickTime(batch.tick - batch.events[i].ticksAgo)));
    }
    receiver.tally.events += batch.count;
}

// The host's tick 0, written by the host before its welcome went out.
Clock::time_point readStart() {
    long long nanoseconds = 0;
    std::cin >> nanoseconds;
    return Clock::time_point(Clock::duration(nanoseconds));
}

void takeMessage(Receiver& receiver, const ENetPacket& packet) {
    // Read before decoding, so arrival times leave out the decoding, which is timed from this same
    // point.
    const Clock::time_point now = Clock::now();
    const net::DecodeResult result = net::decodeMessage({packet.data, packet.dataLength});
    receiver.tally.decodeUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - now).count());
    if (!result.ok()) {
        ++receiver.tally.decodeErrors;
        return;
    }
    if (std::holds_alternative<net::Welcome>(result.message)) {
        // The start must be set before `welcomed` lets snapshots and events through to the tally.
        // Those that come earlier add a decode time and nothing else.
        receiver.start = readStart();
        receiver.welcomed = true;
    } else if (const auto* snapshot = std::get_if<net::Snapshot>(&result.message); snapshot && receiver.welcomed) {
        takeSnapshot(receiver, *snapshot, now);
    } else if (const auto* batch = std::get_if<net::EventBatch>(&result.message); batch && receiver.welcomed) {
        takeEvents(receiver, *batch, now);
    }
}

void takeEnetEvents(Receiver& receiver) {
    ENetEvent event;
    // A timeout of 0 makes the call return at once when nothing is waiting, so this empties the
    // queue without holding up the relay.
    while (enet_host_service(receiver.client.get(), &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            keepUnreliableRate(*event.peer);
            sendBytes(*event.peer, eventChannel, net::encodeMessage(net::Hello{}));
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            takeMessage(receiver, *event.packet);
            // ENet leaves a received packet to its receiver to destroy, which has to wait until
            // takeMessage has read its bytes.
            enet_packet_destroy(event.packet);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            // frame() looks for this null and stops sending input, while the main loop runs on to
            // its end.
            receiver.peer = nullptr;
        }
    }
}

// One frame of the receiving game: how old its newest snapshot is, and its player's input
// for this tick with the three before it.
void frame(Receiver& receiver, std::uint32_t tick, Clock::time_point now) {
    if (receiver.tally.newestTick) {
        receiver.tally.frameAgeMs.push_back(milliseconds(now - receiver.tickTime(*receiver.tally.newestTick)));
    }
    net::InputMessage input;
    input.tick = tick;
    // Remote tanks are shown two snapshot intervals in the past.
    input.viewDelay = static_cast<std::uint8_t>(2 * ticksPerSecond / receiver.options.snapshotRate);
    // Starts at 1 for tick 0 and grows with the ticks up to the maximum, so `tick - i` below
    // cannot wrap under zero.
    input.frameCount = static_cast<std::uint8_t>(std::min<std::uint32_t>(net::maxInputTicks, tick + 1));
    for (int i = 0; i < input.frameCount; ++i) {
        // The values depend on the tick alone, so a frame repeated in later messages is the same
        // as when first sent.
        input.frames[i].players[0] = {0.8f, static_cast<float>(std::sin(0.01 * (tick - i))), 0.3f, 0.02f, true, false};
    }
    if (receiver.peer != nullptr) {
        sendBytes(*receiver.peer, stateChannel, net::encodeMessage(input));
    }
}

// Sleeps until a socket has data, the relay has a datagram due, or `until`.
void waitForWork(const Receiver& receiver, const LossDelayShim& shim, Clock::time_point until) {
    const Clock::time_point wake = std::min(until, shim.nextDue().value_or(until));
    const double left = milliseconds(wake - Clock::now());
    pollfd sockets[2] = {{shim.socket(), POLLIN, 0}, {receiver.client->socket, POLLIN, 0}};
    // Rounding up makes 0.3 ms left a wait of 1 ms instead of a busy loop. A time already past is
    // raised to 0, because poll takes a negative timeout as waiting without end.
    poll(sockets, 2, std::max(0, static_cast<int>(std::ceil(left))));
}

std::string report(const Receiver& receiver, const LossDelayShim& shim, double seconds, std::uint32_t step) {
    const ReceiverTally& tally = receiver.tally;
    // With 10 seconds and a snapshot every 2 ticks, 300 are expected; 294 different ticks received
    // then give a loss of 2.00 percent.
    const double expected = std::ceil(seconds * ticksPerSecond / step);
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << "RECEIVER snapshots_received=" << tally.snapshotTicks.size()
         << " snapshots_lost_pct=" << 100.0 * (1.0 - static_cast<double>(tally.snapshotTicks.size()) / expected)
         << " events_received=" << tally.events << " decode_errors=" << tally.decodeErrors
         << " up_payload_bytes_per_s=" << receiver.client->totalSentData / seconds
         << " relay_datagrams=" << shim.counts().datagrams << " relay_dropped=" << shim.counts().dropped << " "
         << summaryFields("decode_us", summarize(tally.decodeUs)) << " "
         << summaryFields("arrival_ms", summarize(tally.arrivalMs)) << " "
         << summaryFields("frame_age_ms", summarize(tally.frameAgeMs)) << " "
         << summaryFields("event_ms", summarize(tally.eventMs)) << " "
         << summaryFields("input_answer_ms", summarize(tally.inputAnswerMs));
    return text.str();
}

}  // namespace

int runReceiver(const ReceiverOptions& options) {
    EnetLibrary library;
    // Half the round trip in microseconds: 50 ms becomes 25,000 each way.
    const auto oneWay = std::chrono::microseconds(options.roundTripMs * 500);
    LossDelayShim shim(options.hostPort, oneWay, options.loss, options.seed);
    Receiver receiver{options, createLoopbackHost(1), nullptr, false, {}, {}};
    ENetAddress relay{};
    enet_address_set_host_ip(&relay, "127.0.0.1");
    relay.port = shim.port();
    // This only begins the connection; the loop below completes it by pumping the relay and
    // servicing ENet.
    receiver.peer = enet_host_connect(receiver.client.get(), &relay, 2, 0);
    const Clock::time_point giveUp = Clock::now() + 20s;
    while (!receiver.welcomed && Clock::now() < giveUp) {
        // The wait is kept to 5 ms so that ENet is serviced often enough to resend lost handshake
        // packets even when nothing arrives.
        waitForWork(receiver, shim, Clock::now() + 5ms);
        shim.pump(Clock::now());
        takeEnetEvents(receiver);
    }
    if (!receiver.welcomed) {
        std::cerr << "no welcome from the host" << std::endl;
        return 1;
    }
    // Cleared so that the upload rate leaves out the traffic of joining.
    receiver.client->totalSentData = 0;
    const auto sending = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
    // Listening goes on for the round trip and one second after the last input, so that delayed
    // datagrams can still arrive.
    const Clock::time_point end = receiver.start + sending + std::chrono::milliseconds(options.roundTripMs) + 1s;
    std::uint32_t tick = 0;
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
        const Clock::time_point nextFrame = receiver.tickTime(tick);
        // At most one tick is taken per pass. After a delay the next tick is already past, so the
        // wait returns at once and the loop catches up tick by tick.
        if (now >= nextFrame) {
            if (now < receiver.start + sending) {
                frame(receiver, tick, now);
            }
            ++tick;
        }
        shim.pump(now);
        takeEnetEvents(receiver);
        // Sends the input queued in this pass now, not at the next service call; its arrival at
        // the relay's socket then ends the wait below.
        enet_host_flush(receiver.client.get());
        waitForWork(receiver, shim, std::min(receiver.tickTime(tick), end));
    }
    std::cout << report(receiver, shim, options.seconds, static_cast<std::uint32_t>(ticksPerSecond / options.snapshotRate)) << std::endl;
    return 0;
}

}  // namespace velkor::bench
