#include "app/frame_step.h"

#include "app/game_loop.h"
#include "app/match.h"
#include "app/pause.h"
#include "core/game_state.h"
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

void stepPhysics(double dt) {
    physics->step(static_cast<float>(dt));
    if (physics->debugDrawEnabled) {
        // The lines are drawn with player 0's camera, so into player 0's region.
        physics->debugDrawer->setCamera(players[0].camera);
        setPlayerViewport(0);
        physics->dynamicsWorld->debugDrawWorld();
        physics->debugDrawer->drawCollectedLines();
    }
}

}  // namespace

std::string frameTimeLine(double dt) {
    char line[96];
    std::snprintf(line, sizeof line, "frametime: %.3fms    = ~ %.2f fps", dt * 1000.0, 1.0 / dt);
    return line;
}

FrameStepTimes stepFrame(double dt, const FrameStepOptions& options) {
    FrameStepTimes times;
    // Paused, the world stands still, no input reaches it, and it is drawn as it stood.
    const bool paused = gamePaused();
    if (!paused && demoMode) {
        runDueEvents(gameClock->time);
    } else if (!paused && options.readInput) {
        options.readInput();
    }
    printFrameTime(dt);
    if (options.draw) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    Clock::time_point start = Clock::now();
    if (!paused) {
        updateFrame(static_cast<float>(dt));
    }
    times.updateMs = millisecondsSince(start);
    // A minimised window has nothing to draw into; the game goes on regardless.
    if (options.draw && windowWidth > 0 && windowHeight > 0) {
        renderFrame();
    }
    start = Clock::now();
    if (!paused) {
        stepPhysics(dt);
    }
    times.physicsMs = millisecondsSince(start);
    return times;
}

}  // namespace velkor
