#include "app/frame_step.h"

#include "app/game_loop.h"
#include "app/match.h"
#include "app/pause.h"
#include "core/game_state.h"
#include "core/simulation_ticks.h"
#include "physics/bullet_physics.h"
#include "render/frame_composition.h"
#include "render/gl_debug_drawer.h"

#include <GL/glew.h>

#include <chrono>
#include <cstdio>
#include <iostream>

namespace velkor {

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void printFrameTime(double dt) {
    if (renderSettings.showFrameTime) {
        std::cout << frameTimeLine(dt) << std::endl;
    }
}

// The physics debug lines are drawn with player 0's camera, so into player 0's region.
void drawPhysicsLines() {
    if (physics->debugDrawEnabled) {
        physics->debugDrawer->setCamera(players[0].camera);
        setPlayerViewport(0);
        physics->dynamicsWorld->debugDrawWorld();
        physics->debugDrawer->drawCollectedLines();
    }
}

// The ticks the frame's time covers; the rest waits in the clock for the next frame.
FrameTicks takeFrameTicks(double dt) {
    if (gameClock == nullptr) {
        return {};
    }
    const FrameTicks frame = ticksForFrame(gameClock->untickedTime, dt);
    gameClock->untickedTime = frame.carried;
    return frame;
}

// One tick of the world's rules: the demo's due events (its script reads the clock), then
// every tank, item and rule. The tanks read their controls here.
void updateOneTick(double dt) {
    if (demoMode) {
        runDueEvents(gameClock->time);
    }
    updateTick(static_cast<float>(dt));
}

}  // namespace

std::string frameTimeLine(double dt) {
    char line[96];
    std::snprintf(line, sizeof line, "frametime: %.3fms    = ~ %.2f fps", dt * 1000.0, 1.0 / dt);
    return line;
}

// A tick is its update, then its physics step. The last tick's physics step runs after the
// frame is drawn, so the picture shows the world as the update left it.
FrameStepTimes stepFrame(double dt, const FrameStepOptions& options) {
    FrameStepTimes times;
    // Paused, the world stands still, no input reaches it, and it is drawn as it stood.
    const bool paused = gamePaused();
    if (!paused && !demoMode && options.readInput) {
        options.readInput();
    }
    printFrameTime(dt);
    if (options.draw) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    FrameTicks frame;
    if (!paused) {
        reportCulledMeshes();
        frame = takeFrameTicks(dt);
    }
    const int ticks = frame.ticks;
    for (int tick = 0; tick < ticks; ++tick) {
        Clock::time_point start = Clock::now();
        if (tick > 0) {
            physics->stepTick();
        }
        times.physicsMs += millisecondsSince(start);
        start = Clock::now();
        // The ticks beyond the limit count for the rules in the last one (core/simulation_ticks.h).
        updateOneTick(tick + 1 < ticks ? simulationTick : simulationTick + frame.dropped);
        times.updateMs += millisecondsSince(start);
    }
    if (options.afterUpdate) {
        options.afterUpdate(dt);
    }
    // A minimised window has nothing to draw into; the game goes on regardless.
    if (options.draw && windowWidth > 0 && windowHeight > 0) {
        renderFrame();
    }
    const Clock::time_point start = Clock::now();
    if (ticks > 0) {
        physics->stepTick();
        physics->finishTicks(static_cast<float>(ticks * simulationTick + frame.dropped));
    }
    if (!paused) {
        drawPhysicsLines();
    }
    times.physicsMs += millisecondsSince(start);
    return times;
}

}  // namespace velkor
