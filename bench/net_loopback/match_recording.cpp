/*
 * Plays a match in steps of a sixtieth of a second of game time and keeps a snapshot and the
 * events found for each recorded tick. The lead-in and the recorded part share one frame counter,
 * so pads and restart timer run on without a jump, while snapshot ticks begin at 0.
 */
#include "bench/net_loopback/match_recording.h"

#include "app/frame_step.h"
#include "app/match.h"
#include "core/game_state.h"
#include "game/tank.h"
#include "physics/bullet_physics.h"
#include "tests/support/game_world.h"
#include "tests/support/virtual_pads.h"

#include <GLFW/glfw3.h>

namespace velkor::bench {

namespace {

constexpr double tickSeconds = 1.0 / ticksPerSecond;

// A won match starts again three seconds later, as a player pressing Enter.
struct Restarter {
    // Negative while no win is being timed; a match first seen stopped at 10.0 s restarts at the
    // first tick later than 13.0 s.
    double wonAt = -1.0;
    void check(double time) {
        if (matchRunning) {
            wonAt = -1.0;
        } else if (wonAt < 0.0) {
            wonAt = time;
        } else if (time - wonAt > 3.0) {
            restartMatch();
        }
    }
};

void runTick(int frame, Restarter& restarter) {
    stepFrame(tickSeconds, {[frame] { test::driveVirtualPads(frame, tickSeconds); }, false});
    glfwPollEvents();
    restarter.check(frame * tickSeconds);
}

}  // namespace

MatchRecording recordMatch(int players, int tankCount, double leadInSeconds, double seconds) {
    test::GameWorld world({.playerCount = players, .windowWidth = 320, .windowHeight = 240});
    std::vector<scene::Tank*> tanks;
    for (int slot = 0; slot < playerCount; ++slot) {
        // The parameter `players` hides the global array, hence the qualified name.
        tanks.push_back(velkor::players[static_cast<std::size_t>(slot)].tank);
    }
    const std::vector<scene::Item*> pool = world.allItems();
    Restarter restarter;
    const int leadIn = static_cast<int>(leadInSeconds * ticksPerSecond);
    int frame = 0;
    for (; frame < leadIn; ++frame) {
        runTick(frame, restarter);
    }
    MatchRecording recording;
    // The recorder skips sounds played before it was built, so it is built after the lead-in.
    EventRecorder recorder(world.sound(), tanks);
    const int ticks = static_cast<int>(seconds * ticksPerSecond);
    for (int tick = 0; tick < ticks; ++tick, ++frame) {
        runTick(frame, restarter);
        net::Snapshot snapshot = captureSnapshot(static_cast<std::uint32_t>(tick), tanks, pool);
        const std::size_t before = recording.events.size();
        recorder.record(snapshot, recording.events);
        // Counting starts at this tick's first event, so earlier kills are not added again.
        for (std::size_t i = before; i < recording.events.size(); ++i) {
            recording.kills += recording.events[i].event.value == static_cast<std::uint8_t>(net::ShotOutcome::Destroyed) &&
                                       recording.events[i].event.type == net::EventType::Shot
                                   ? 1
                                   : 0;
        }
        // The copies are added after recording: they cause no events, and their slots have no tank
        // in the recorder's list.
        mirrorTanks(snapshot, tankCount);
        recording.snapshots.push_back(snapshot);
    }
    return recording;
}

}  // namespace velkor::bench
