// Online play measured on the loopback: a match of the real game, played by virtual pads at
// the host's tick of 60 per second, is recorded as the snapshots and events a host sends;
// then, for each snapshot rate and network condition, a second process (this program again,
// in receiver mode) joins over ENet through a relay that adds delay and loss, and the match is
// sent to it in real time. Each run prints one RESULT line: bytes per second to the client,
// encode and decode times, snapshot ages at the receiver, event delays, input answer times.
//
//   net_loopback_bench [--players N] [--tanks T] [--seconds S] [--lead-in S] [--rates 20,30,60]
//                      [--conditions RTT_MS:LOSS,...] [--seed N]
//
// --tanks above --players sends mirrored copies of the real tanks (the game has four slots;
// every tank costs the same bytes). Run under Xvfb from the build folder (the world reads
// shaders/ and content/). All traffic stays on 127.0.0.1.

#include "bench/net_loopback/enet_loopback.h"
#include "bench/net_loopback/host_run.h"
#include "bench/net_loopback/match_recording.h"
#include "bench/net_loopback/receiver.h"
#include "bench/net_loopback/statistics.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Condition {
    int roundTripMs;
    double loss;
};

struct Options {
    bool receive = false;
    velkor::bench::ReceiverOptions receiver;
    int players = 4;
    int tanks = 0;
    double seconds = 15.0;
    double leadIn = 10.0;
    std::vector<int> rates = {20, 30, 60};
    std::vector<Condition> conditions = {{0, 0.0}, {100, 0.05}, {250, 0.05}};
    std::uint32_t seed = 1;
};

[[noreturn]] void usage(const std::string& word) {
    std::cerr << "unknown or incomplete argument " << word
              << "\nnet_loopback_bench [--players N] [--tanks T] [--seconds S] [--lead-in S] [--rates 20,30,60] "
                 "[--conditions RTT_MS:LOSS,...] [--seed N]"
              << std::endl;
    std::exit(2);
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        items.push_back(item);
    }
    return items;
}

// Rates that divide the tick rate, so every snapshot falls on a tick.
std::vector<int> parseRates(const std::string& text) {
    std::vector<int> rates;
    for (const std::string& item : splitList(text)) {
        const int rate = std::atoi(item.c_str());
        if (rate <= 0 || rate > velkor::bench::ticksPerSecond || velkor::bench::ticksPerSecond % rate != 0) {
            usage("--rates " + text);
        }
        rates.push_back(rate);
    }
    return rates;
}

std::vector<Condition> parseConditions(const std::string& text) {
    std::vector<Condition> conditions;
    for (const std::string& item : splitList(text)) {
        const std::size_t colon = item.find(':');
        if (colon == std::string::npos) {
            usage("--conditions " + text);
        }
        conditions.push_back({std::clamp(std::atoi(item.c_str()), 0, 2000),
                              std::clamp(std::atof(item.c_str() + colon + 1), 0.0, 0.9)});
    }
    return conditions;
}

Options parseOptions(int argc, char** argv) {
    Options options;
    velkor::bench::ReceiverOptions& receiver = options.receiver;
    const std::map<std::string, std::function<void(const char*)>> valueFlags = {
        {"--players", [&](const char* v) { options.players = std::clamp(std::atoi(v), 2, 4); }},
        {"--tanks", [&](const char* v) { options.tanks = std::clamp(std::atoi(v), 2, 8); }},
        {"--seconds", [&](const char* v) { options.seconds = receiver.seconds = std::clamp(std::atof(v), 1.0, 600.0); }},
        {"--lead-in", [&](const char* v) { options.leadIn = std::clamp(std::atof(v), 0.0, 600.0); }},
        {"--rates", [&](const char* v) { options.rates = parseRates(v); }},
        {"--conditions", [&](const char* v) { options.conditions = parseConditions(v); }},
        {"--seed", [&](const char* v) { options.seed = receiver.seed = static_cast<std::uint32_t>(std::atol(v)); }},
        {"--port", [&](const char* v) { receiver.hostPort = static_cast<std::uint16_t>(std::atoi(v)); }},
        {"--rtt-ms", [&](const char* v) { receiver.roundTripMs = std::clamp(std::atoi(v), 0, 2000); }},
        {"--loss", [&](const char* v) { receiver.loss = std::clamp(std::atof(v), 0.0, 0.9); }},
        {"--rate", [&](const char* v) { receiver.snapshotRate = parseRates(v).front(); }},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--receive") {
            options.receive = true;
            continue;
        }
        const auto flag = valueFlags.find(word);
        if (flag == valueFlags.end() || i + 1 >= argc) {
            usage(word);
        }
        flag->second(argv[++i]);
    }
    options.tanks = std::max(options.tanks, options.players);
    return options;
}

// The game's console lines while the world is built and played are not part of the report.
velkor::bench::MatchRecording recordQuietly(const Options& options) {
    std::ostringstream gameOutput;
    std::streambuf* console = std::cout.rdbuf(gameOutput.rdbuf());
    velkor::bench::MatchRecording recording =
        velkor::bench::recordMatch(options.players, options.tanks, options.leadIn, options.seconds);
    std::cout.rdbuf(console);
    return recording;
}

// Events of the recording by type, e.g. "shot 12 explosion 3 ...".
std::string eventCounts(const velkor::bench::MatchRecording& recording) {
    const char* names[] = {"", "shot", "explosion", "kind_change", "item_taken", "respawn", "sound", "match_won", "restart"};
    std::map<int, int> counts;
    for (const velkor::bench::TickEvent& event : recording.events) {
        ++counts[static_cast<int>(event.event.type)];
    }
    std::ostringstream text;
    for (const auto& [type, count] : counts) {
        text << " " << names[type] << "=" << count;
    }
    return text.str();
}

// Ground speeds of the living played tanks over all ticks, in m/s: how far a target moves
// while a shot travels the network.
velkor::bench::Summary tankSpeeds(const velkor::bench::MatchRecording& recording, int players) {
    std::vector<double> speeds;
    for (const velkor::net::Snapshot& snapshot : recording.snapshots) {
        for (int i = 0; i < players && i < snapshot.tankCount; ++i) {
            const velkor::net::TankState& tank = snapshot.tanks[i];
            if (!tank.dead) {
                speeds.push_back(glm::length(glm::vec2(tank.velocity.x, tank.velocity.z)));
            }
        }
    }
    return velkor::bench::summarize(speeds);
}

int runAll(const Options& options) {
    const velkor::bench::MatchRecording recording = recordQuietly(options);
    std::cout << "MATCH players=" << options.players << " tanks=" << options.tanks << " seconds=" << options.seconds
              << " lead_in=" << options.leadIn << " events=" << recording.events.size() << eventCounts(recording)
              << " kills=" << recording.kills << " "
              << velkor::bench::summaryFields("speed_m_per_s", tankSpeeds(recording, options.players)) << std::endl;
    velkor::bench::EnetLibrary library;
    for (const Condition& condition : options.conditions) {
        for (int rate : options.rates) {
            const velkor::bench::RunConfig config{rate, condition.roundTripMs, condition.loss, options.seconds,
                                                  options.seed};
            std::cout << "RESULT tanks=" << options.tanks << " " << velkor::bench::runHost(recording, config)
                      << std::endl;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    try {
        return options.receive ? velkor::bench::runReceiver(options.receiver) : runAll(options);
    } catch (const std::exception& error) {
        std::cerr << "ERROR: " << error.what() << std::endl;
        return 1;
    }
}
