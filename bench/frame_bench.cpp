// The whole game, frame by frame, in a real window: start-up time from process start to the
// first frame shown, frame times (median and 95th percentile), the GPU time of every render
// pass, the CPU time of the frame update and the physics step, and the peak resident memory.
// One configuration per run (players or the demo); scripts/bench.sh runs them all.
//
//   frame_bench [--players N | --demo] [--frames N] [--warmup N] [--clock gl|finish]
//               [--dt SECONDS] [--fixed-world] [--screenshot FILE [--shot-frame N]]
//
// Run under Xvfb from the build folder (it reads shaders/ and content/ there), with
// ALSOFT_DRIVERS=null when there is no sound card. Players drive virtual gamepads: full
// throttle, a slow weave and a shot every two seconds, so tanks move, fire and explode as in a
// match. Every frame advances the game by the same time step (--dt, 1/60 s unless given), so
// the game and physics do the work of a game running at that rate whatever this machine
// manages. --fixed-world pins the calendar time that seeds the world's random choices, so two
// builds draw the same scene (for screenshots that compare them).

#include "app/game_state.h"
#include "app/game_loop.h"
#include "app/input.h"
#include "app/match.h"
#include "app/world_setup.h"
#include "audio/sound_engine.h"
#include "physics/bullet_physics.h"
#include "render/frame_composition.h"
#include "render/pass_profiler.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The calendar time seeds the world's random choices (kinds, signs, items); --fixed-world pins
// it for the whole program, so this definition stands in for the C library's.
std::optional<std::time_t> pinnedCalendarTime;

}  // namespace

extern "C" std::time_t time(std::time_t* out) {
    std::time_t now = 0;
    if (pinnedCalendarTime) {
        now = *pinnedCalendarTime;
    } else {
        timespec wallClock{};
        clock_gettime(CLOCK_REALTIME, &wallClock);
        now = wallClock.tv_sec;
    }
    if (out != nullptr) {
        *out = now;
    }
    return now;
}

namespace {

using Clock = std::chrono::steady_clock;
using velkor::renderPassCount;

constexpr int windowWidth = 1024;
constexpr int windowHeight = 768;
constexpr std::time_t fixedWorldTime = 1700000000;

struct Options {
    int players = 1;
    bool demo = false;
    int frames = 300;
    int warmup = 20;
    velkor::PassClock clock = velkor::PassClock::GlQueries;
    double dt = 1.0 / 60.0;
    bool fixedWorld = false;
    std::string screenshot;
    int shotFrame = 60;
};

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--players") {
            options.players = std::clamp(std::atoi(next().c_str()), 1, 4);
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--frames") {
            options.frames = std::max(1, std::atoi(next().c_str()));
        } else if (arg == "--warmup") {
            options.warmup = std::max(0, std::atoi(next().c_str()));
        } else if (arg == "--clock") {
            options.clock = next() == "finish" ? velkor::PassClock::WallWithFinish : velkor::PassClock::GlQueries;
        } else if (arg == "--dt") {
            options.dt = std::atof(next().c_str());
        } else if (arg == "--fixed-world") {
            options.fixedWorld = true;
        } else if (arg == "--screenshot") {
            options.screenshot = next();
        } else if (arg == "--shot-frame") {
            options.shotFrame = std::max(1, std::atoi(next().c_str()));
        } else {
            std::cerr << "unknown argument " << arg << std::endl;
            std::exit(2);
        }
    }
    return options;
}

// Seconds since this process was started, from the kernel's record of its start (in clock
// ticks since boot) and the boot-time clock.
double secondsSinceProcessStart() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // Field 22 (start time); counting starts after the command name, which may hold spaces.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int index = 3; index <= 22; ++index) {
        fields >> field;
    }
    const double startSeconds = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - startSeconds;
}

// Kilobytes of the /proc/self/status line `key` (VmHWM: peak resident memory).
long statusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::atol(line.c_str() + key.size() + 1);
        }
    }
    return 0;
}

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one;
    std::string five;
    file >> one >> five;
    return one + " (1 min), " + five + " (5 min)";
}

GLFWwindow* openWindow() {
    if (glfwInit() == GLFW_FALSE) {
        std::cerr << "glfwInit failed (run under xvfb-run)" << std::endl;
        std::exit(1);
    }
    // The game's own hints: it asks for 3.3 core and gets the driver's newest core context.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    GLFWwindow* window = glfwCreateWindow(windowWidth, windowHeight, "Velkor", nullptr, nullptr);
    if (window == nullptr) {
        std::cerr << "could not open the window" << std::endl;
        std::exit(1);
    }
    glfwMakeContextCurrent(window);
    // The frame rate is this machine's, not the display's.
    glfwSwapInterval(0);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        std::cerr << "glewInit failed" << std::endl;
        std::exit(1);
    }
    glGetError();
    return window;
}

// Pad i in the gamepad layout of the game: throttle, a weave whose phase differs per player,
// the camera turning slowly, and the fire button for one frame every two seconds.
void driveVirtualPads(int frame, double dt) {
    const double time = frame * dt;
    for (int slot = 0; slot < velkor::playerCount; ++slot) {
        std::array<float, 6> axes{};
        std::array<unsigned char, 15> buttons{};
        axes[0] = static_cast<float>(0.6 * std::sin(0.7 * time + 1.7 * slot));
        axes[1] = -1.0f;
        axes[4] = 0.2f;
        const int framesPerShot = std::max(1, static_cast<int>(2.0 / dt));
        buttons[5] = (frame + 17 * slot) % framesPerShot == 0 ? GLFW_PRESS : GLFW_RELEASE;
        velkor::PlayerState& player = velkor::players[static_cast<std::size_t>(slot)];
        velkor::pollGamepad(axes.data(), static_cast<int>(axes.size()), buttons.data(),
                            static_cast<int>(buttons.size()), player.tank, player.camera);
    }
}

struct FrameSample {
    double frameMs = 0.0;
    // Processor time of every thread of the process (the rasteriser's included) in the frame.
    double frameCpuMs = 0.0;
    double updateMs = 0.0;
    double physicsMs = 0.0;
    velkor::PassProfiler::FrameTimes passes;
};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double processCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void writeScreenshot(const std::string& path) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(windowWidth) * windowHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, windowWidth, windowHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    FIBITMAP* image = FreeImage_ConvertFromRawBits(pixels.data(), windowWidth, windowHeight, windowWidth * 4, 32,
                                                   FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    FIBITMAP* opaque = FreeImage_ConvertTo24Bits(image);
    FreeImage_Save(FIF_PNG, opaque, path.c_str(), PNG_DEFAULT);
    FreeImage_Unload(opaque);
    FreeImage_Unload(image);
}

// One pass of the game loop (input, clear, update, draw, physics, swap and events) with a
// fixed time step, timed.
FrameSample runFrame(GLFWwindow* window, int frame, const Options& options, velkor::PassProfiler* profiler) {
    FrameSample sample;
    const Clock::time_point frameStart = Clock::now();
    const double cpuStart = processCpuMilliseconds();
    if (velkor::demoMode) {
        velkor::runDueEvents(velkor::gameClock->time);
    } else {
        driveVirtualPads(frame, options.dt);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Clock::time_point start = Clock::now();
    velkor::updateFrame(static_cast<float>(options.dt));
    sample.updateMs = millisecondsSince(start);

    velkor::renderFrame();
    if (!options.screenshot.empty() && frame + 1 == options.shotFrame) {
        writeScreenshot(options.screenshot);
    }

    start = Clock::now();
    velkor::physics->step(static_cast<float>(options.dt));
    sample.physicsMs = millisecondsSince(start);

    glfwSwapBuffers(window);
    glfwPollEvents();
    glGetError();
    if (profiler != nullptr) {
        sample.passes = profiler->finishFrame();
    }
    sample.frameMs = millisecondsSince(frameStart);
    sample.frameCpuMs = processCpuMilliseconds() - cpuStart;
    return sample;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::lround(share * static_cast<double>(values.size() - 1)));
    return values[index];
}

double median(const std::vector<FrameSample>& samples, double (*field)(const FrameSample&)) {
    std::vector<double> values;
    for (const FrameSample& sample : samples) {
        values.push_back(field(sample));
    }
    return percentile(values, 0.5);
}

// Median per pass of the frames' times (or processor times).
double passMedian(const std::vector<FrameSample>& samples, int pass, bool cpu) {
    std::vector<double> values;
    for (const FrameSample& sample : samples) {
        const auto& times = cpu ? sample.passes.cpuMilliseconds : sample.passes.milliseconds;
        values.push_back(times[static_cast<std::size_t>(pass)]);
    }
    return percentile(values, 0.5);
}

void reportPasses(const std::vector<FrameSample>& samples, bool cpu) {
    for (int pass = 0; pass < renderPassCount; ++pass) {
        std::string name = velkor::renderPassName(static_cast<velkor::RenderPass>(pass));
        std::replace(name.begin(), name.end(), ' ', '_');
        std::cout << " " << name << (cpu ? "_cpu_ms=" : "_ms=") << passMedian(samples, pass, cpu);
    }
}

// Seconds since process start at the end of each start-up step.
struct StartupSteps {
    double windowOpen = 0.0;
    double sceneBuilt = 0.0;
    double firstFrameShown = 0.0;
};

void report(const Options& options, const StartupSteps& startup, const std::vector<FrameSample>& samples,
            const std::string& loadBefore) {
    const std::string configuration = options.demo ? "demo" : std::to_string(options.players) + "p";
    const bool finishClock = options.clock == velkor::PassClock::WallWithFinish;
    std::vector<double> frameTimes;
    for (const FrameSample& sample : samples) {
        frameTimes.push_back(sample.frameMs);
    }
    std::cout << std::fixed << std::setprecision(2);
    std::cout << "configuration " << configuration << ", " << samples.size() << " frames, pass clock "
              << (finishClock ? "finish" : "gl") << ", load " << loadBefore << " before, " << loadAverage()
              << " after" << std::endl;
    std::cout << "RESULT config=" << configuration << " frames=" << samples.size() << " startup_s=" << startup.firstFrameShown
              << " startup_window_s=" << startup.windowOpen << " startup_scene_s=" << startup.sceneBuilt
              << " frame_median_ms=" << percentile(frameTimes, 0.5) << " frame_p95_ms=" << percentile(frameTimes, 0.95)
              << " frame_cpu_median_ms=" << median(samples, [](const FrameSample& s) { return s.frameCpuMs; })
              << " update_median_ms=" << median(samples, [](const FrameSample& s) { return s.updateMs; })
              << " physics_median_ms=" << median(samples, [](const FrameSample& s) { return s.physicsMs; })
              << " peak_rss_mb=" << static_cast<double>(statusKilobytes("VmHWM")) / 1024.0;
    reportPasses(samples, false);
    if (finishClock) {
        reportPasses(samples, true);
    }
    std::cout << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    if (options.fixedWorld) {
        pinnedCalendarTime = fixedWorldTime;
    }
    const std::string loadBefore = loadAverage();
    std::streambuf* console = std::cout.rdbuf();
    // The game's start-up messages are not part of the report.
    std::ostringstream gameOutput;
    std::cout.rdbuf(gameOutput.rdbuf());

    StartupSteps startup;
    GLFWwindow* window = openWindow();
    velkor::soundEngine = velkor::audio::createSoundEngine();
    if (velkor::soundEngine == nullptr) {
        std::cerr << "no sound engine (set ALSOFT_DRIVERS=null)" << std::endl;
        return 1;
    }
    velkor::demoMode = options.demo;
    velkor::playerCount = options.demo ? 1 : options.players;
    velkor::gamepadMode = !options.demo;
    velkor::windowWidth = windowWidth;
    velkor::windowHeight = windowHeight;
    velkor::updateViewportSize();
    startup.windowOpen = secondsSinceProcessStart();
    velkor::setupScene();
    startup.sceneBuilt = secondsSinceProcessStart();
    velkor::gameClock->time = 0.0f;

    runFrame(window, 0, options, nullptr);
    glFinish();
    startup.firstFrameShown = secondsSinceProcessStart();

    int frame = 1;
    for (; frame <= options.warmup; ++frame) {
        runFrame(window, frame, options, nullptr);
    }
    velkor::PassProfiler profiler(options.clock);
    velkor::passTimer = &profiler;
    std::vector<FrameSample> samples;
    for (int measured = 0; measured < options.frames; ++measured, ++frame) {
        samples.push_back(runFrame(window, frame, options, &profiler));
    }
    velkor::passTimer = nullptr;
    std::cout.rdbuf(console);
    report(options, startup, samples, loadBefore);

    std::cout.rdbuf(gameOutput.rdbuf());
    velkor::soundEngine->drop();
    velkor::soundEngine = nullptr;
    velkor::releaseWorld();
    glfwTerminate();
    std::cout.rdbuf(console);
    return 0;
}
