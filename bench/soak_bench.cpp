// Soak run: the whole game for many minutes of game time at a fixed time step, watching what
// must not grow. Once per game minute it prints the resident memory, the GL objects alive (by
// kind), the sound sources in use, and the kills and explosions so far; at the end the GL
// errors raised in all frames and a summary line. The players drive virtual gamepads: throttle,
// a weave, the camera on a rival, the fire button held, and now and then a self-destruct; a
// won match is restarted as Enter would. The demo runs its script.
//
//   soak_bench [--demo | --players N] [--minutes M] [--dt SECONDS] [--render-every N]
//              [--width W] [--height H]
//
// Run under Xvfb from the build folder (it reads shaders/ and content/ there) with
// ALSOFT_DRIVERS=null. Game time runs far faster than the wall clock, and under a software
// renderer a drawn frame costs a second, so only every Nth frame is drawn (--render-every);
// update and physics run every frame.

#include "app/frame_step.h"
#include "app/game_loop.h"
#include "app/input.h"
#include "app/match.h"
#include "app/start_settings.h"
#include "app/world_setup.h"
#include "audio/openal_sound_engine.h"
#include "core/game_state.h"
#include "game/tank.h"
#include "physics/bullet_physics.h"
#include "render/frame_composition.h"
#include "scene/scene_object.h"
#include "tests/support/gl_context.h"
#include "tests/support/process_status.h"
#include "tests/support/virtual_pads.h"

#include <AL/al.h>
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int players = 4;
    bool demo = false;
    double minutes = 10.0;
    double dt = 1.0 / 30.0;
    int renderEvery = 60;
    int width = 640;
    int height = 480;
};

[[noreturn]] void usage(const std::string& word) {
    std::cerr << "unknown or incomplete argument " << word << "\nsoak_bench [--demo | --players N] [--minutes M] "
              << "[--dt SECONDS] [--render-every N] [--width W] [--height H]" << std::endl;
    std::exit(2);
}

// Reads --demo and the "--name value" pairs; an unknown word ends the program.
Options parseOptions(int argc, char** argv) {
    Options options;
    const std::map<std::string, std::function<void(const char*)>> valueFlags = {
        {"--players", [&](const char* v) { options.players = std::clamp(std::atoi(v), 1, 4); }},
        {"--minutes", [&](const char* v) { options.minutes = std::max(0.1, std::atof(v)); }},
        {"--dt", [&](const char* v) { options.dt = std::clamp(std::atof(v), 0.001, 0.2); }},
        {"--render-every", [&](const char* v) { options.renderEvery = std::max(1, std::atoi(v)); }},
        {"--width", [&](const char* v) { options.width = std::max(64, std::atoi(v)); }},
        {"--height", [&](const char* v) { options.height = std::max(64, std::atoi(v)); }},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--demo") {
            options.demo = true;
            continue;
        }
        const auto flag = valueFlags.find(word);
        if (flag == valueFlags.end() || i + 1 >= argc) {
            usage(word);
        }
        flag->second(argv[++i]);
    }
    return options;
}

double residentMegabytes() { return static_cast<double>(velkor::test::processStatusKilobytes("VmRSS")) / 1024.0; }

// Bytes handed out by malloc and not yet freed, in MiB: a leak grows it, while resident memory
// also grows with freed pages the allocator keeps and with the driver's own mappings.
double heapInUseMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// GL objects alive, by kind: every name up to well past the next one the driver would hand
// out is asked about, so objects made and deleted within a frame do not count, leaked ones do
// (whether the driver reuses freed names or not).
struct GlObjectKind {
    const char* kind;
    GLuint (*nextName)();
    GLboolean (*alive)(GLuint);
};

// The name the driver hands out next for a kind made with glGen*.
GLuint probeName(void (*generate)(GLsizei, GLuint*), void (*remove)(GLsizei, const GLuint*)) {
    GLuint name = 0;
    generate(1, &name);
    remove(1, &name);
    return name;
}

const std::array<GlObjectKind, 9> glObjectKinds = {{
    {"textures", [] { return probeName(glGenTextures, glDeleteTextures); }, [](GLuint n) { return glIsTexture(n); }},
    {"buffers", [] { return probeName(glGenBuffers, glDeleteBuffers); }, [](GLuint n) { return glIsBuffer(n); }},
    {"vertex arrays", [] { return probeName(glGenVertexArrays, glDeleteVertexArrays); },
     [](GLuint n) { return glIsVertexArray(n); }},
    {"framebuffers", [] { return probeName(glGenFramebuffers, glDeleteFramebuffers); },
     [](GLuint n) { return glIsFramebuffer(n); }},
    {"renderbuffers", [] { return probeName(glGenRenderbuffers, glDeleteRenderbuffers); },
     [](GLuint n) { return glIsRenderbuffer(n); }},
    {"queries", [] { return probeName(glGenQueries, glDeleteQueries); }, [](GLuint n) { return glIsQuery(n); }},
    {"transform feedbacks", [] { return probeName(glGenTransformFeedbacks, glDeleteTransformFeedbacks); },
     [](GLuint n) { return glIsTransformFeedback(n); }},
    // Programs and shaders share one set of names; each is asked about its own kind.
    {"programs",
     [] {
         const GLuint name = glCreateProgram();
         glDeleteProgram(name);
         return name;
     },
     [](GLuint n) { return glIsProgram(n); }},
    {"shaders",
     [] {
         const GLuint name = glCreateShader(GL_VERTEX_SHADER);
         glDeleteShader(name);
         return name;
     },
     [](GLuint n) { return glIsShader(n); }},
}};

struct GlCensus {
    std::array<int, glObjectKinds.size()> alive{};
    std::array<GLuint, glObjectKinds.size()> nextName{};
    int total() const {
        int sum = 0;
        for (int count : alive) {
            sum += count;
        }
        return sum;
    }
};

GlCensus takeGlCensus() {
    GlCensus census;
    for (std::size_t kind = 0; kind < glObjectKinds.size(); ++kind) {
        const GLuint next = glObjectKinds[kind].nextName();
        census.nextName[kind] = next;
        const GLuint limit = std::max<GLuint>(2 * next, 8192);
        for (GLuint name = 1; name < limit; ++name) {
            census.alive[kind] += glObjectKinds[kind].alive(name) == GL_TRUE ? 1 : 0;
        }
    }
    return census;
}

// Sources of the current OpenAL context that are playing now (the engine's counts include
// finished one-shots, which it reclaims at the next play). OpenAL Soft numbers sources from 1
// in blocks of 64, so the first few thousand names cover every source the engine can hold.
int playingSourceCount() {
    int playing = 0;
    for (ALuint name = 1; name <= 4096; ++name) {
        if (alIsSource(name) == AL_TRUE) {
            ALint state = AL_STOPPED;
            alGetSourcei(name, AL_SOURCE_STATE, &state);
            playing += state == AL_PLAYING ? 1 : 0;
        }
    }
    return playing;
}

// Every tank in the scene: the players' and, in the demo, the scripted ones.
std::vector<velkor::scene::Tank*> tanksInScene() {
    std::vector<velkor::scene::Tank*> tanks;
    for (const auto& child : velkor::sceneRoot->children) {
        if (auto* tank = dynamic_cast<velkor::scene::Tank*>(child.get())) {
            tanks.push_back(tank);
        }
    }
    return tanks;
}

struct Tally {
    std::map<GLenum, long> glErrors;
    long explosions = 0;
    long kills = 0;
    long matchesWon = 0;
    long framesDrawn = 0;
    std::size_t mostSources = 0;
    std::size_t mostSourcesThisMinute = 0;
};

void collectGlErrors(Tally& tally) {
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        ++tally.glErrors[error];
    }
}

struct Soak {
    Soak(const Options& settings, velkor::audio::OpenAlSoundEngine* soundOutput)
        : options(settings), engine(soundOutput), tanks(tanksInScene()), wasDead(tanks.size(), false) {}

    Options options;
    velkor::audio::OpenAlSoundEngine* engine;
    Tally tally;
    std::vector<velkor::scene::Tank*> tanks;
    std::vector<bool> wasDead;
    std::array<int, velkor::maxPlayers> scoresBefore{};
    double wonAt = -1.0;
};

// Kills are counted from score rises (a restart sets scores back to 0), explosions from
// tanks turning dead; a won match restarts after three seconds, as a player pressing Enter.
void countEvents(Soak& soak, double time) {
    for (std::size_t i = 0; i < soak.tanks.size(); ++i) {
        const bool dead = soak.tanks[i]->dead;
        soak.tally.explosions += dead && !soak.wasDead[i] ? 1 : 0;
        soak.wasDead[i] = dead;
    }
    for (int slot = 0; slot < velkor::maxPlayers; ++slot) {
        const int score = velkor::players[static_cast<std::size_t>(slot)].score;
        soak.tally.kills += std::max(0, score - soak.scoresBefore[static_cast<std::size_t>(slot)]);
        soak.scoresBefore[static_cast<std::size_t>(slot)] = score;
    }
    if (!velkor::matchRunning && !velkor::demoMode) {
        if (soak.wonAt < 0.0) {
            soak.wonAt = time;
            ++soak.tally.matchesWon;
        } else if (time - soak.wonAt > 3.0) {
            velkor::restartMatch();
            soak.scoresBefore = {};
            soak.wonAt = -1.0;
        }
    }
}

void runFrame(Soak& soak, GLFWwindow* window, int frame) {
    const double dt = soak.options.dt;
    const bool draw = frame % soak.options.renderEvery == 0;
    velkor::stepFrame(dt, {[&] { velkor::test::driveVirtualPads(frame, dt); }, draw});
    if (draw) {
        ++soak.tally.framesDrawn;
        glfwSwapBuffers(window);
    }
    glfwPollEvents();
    collectGlErrors(soak.tally);
    const std::size_t sources = soak.engine->activeSourceCount();
    soak.tally.mostSources = std::max(soak.tally.mostSources, sources);
    soak.tally.mostSourcesThisMinute = std::max(soak.tally.mostSourcesThisMinute, sources);
    countEvents(soak, frame * dt);
}

std::string censusText(const GlCensus& census) {
    std::ostringstream text;
    for (std::size_t kind = 0; kind < glObjectKinds.size(); ++kind) {
        text << (kind == 0 ? "" : " ") << glObjectKinds[kind].kind << "=" << census.alive[kind];
    }
    return text.str();
}

void printSample(std::ostream& out, double gameMinutes, double wallSeconds, Soak& soak) {
    const GlCensus census = takeGlCensus();
    out << std::fixed << std::setprecision(1) << "minute " << std::setw(5) << gameMinutes << "  wall "
        << std::setw(6) << wallSeconds << " s  rss " << std::setw(6) << residentMegabytes() << " MiB  heap "
        << std::setw(6) << heapInUseMegabytes() << " MiB  gl objects " << std::setw(4) << census.total() << "  sources " << soak.engine->activeSourceCount() << " now ("
        << soak.engine->oneShotSourceCount() << " one-shot, " << soak.engine->trackedSourceCount() << " tracked, " << playingSourceCount() << " playing), "
        << soak.tally.mostSourcesThisMinute << " most  kills " << soak.tally.kills << "  explosions "
        << soak.tally.explosions << "  drawn " << soak.tally.framesDrawn << std::endl;
    soak.tally.mostSourcesThisMinute = 0;
}

std::string glErrorText(const Tally& tally) {
    if (tally.glErrors.empty()) {
        return "none";
    }
    std::ostringstream text;
    for (const auto& [code, count] : tally.glErrors) {
        text << "0x" << std::hex << code << std::dec << " x " << count << " ";
    }
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    std::streambuf* console = std::cout.rdbuf();
    // The game's own console lines are not part of the report.
    std::ostringstream gameOutput;
    std::cout.rdbuf(gameOutput.rdbuf());
    std::ostream report(console);

    velkor::resetGameState();
    velkor::demoMode = options.demo;
    velkor::playerCount = options.demo ? 1 : options.players;
    velkor::gamepadMode = !options.demo;
    velkor::windowWidth = options.width;
    velkor::windowHeight = options.height;
    velkor::updateViewportSize();
    velkor::test::GlContext context(options.width, options.height);
    glfwSwapInterval(0);
    std::unique_ptr<velkor::audio::OpenAlSoundEngine> engine = velkor::audio::OpenAlSoundEngine::create();
    if (!engine) {
        std::cerr << "no sound device (set ALSOFT_DRIVERS=null)" << std::endl;
        return 1;
    }
    velkor::soundEngine = engine.get();
    const double rssBeforeScene = residentMegabytes();
    // The game's start on a graphics card: every effect, the full picture.
    velkor::renderSettings = velkor::startSettings(velkor::QualityLevel::Ultra, {}).render;
    velkor::setupScene();
    velkor::gameClock->time = 0.0f;

    Soak soak(options, engine.get());
    report << (options.demo ? "demo" : std::to_string(options.players) + " players") << ", " << options.minutes
           << " game minutes at dt " << options.dt << " s, drawing one frame in " << options.renderEvery << " at "
           << options.width << " x " << options.height << "; rss before the scene " << rssBeforeScene << " MiB"
           << std::endl;

    const Clock::time_point start = Clock::now();
    const auto wall = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    const int framesPerMinute = static_cast<int>(std::lround(60.0 / options.dt));
    const int frames = static_cast<int>(std::lround(options.minutes * 60.0 / options.dt));
    collectGlErrors(soak.tally);
    const GlCensus first = takeGlCensus();
    report << "gl objects after set-up: " << censusText(first) << std::endl;
    printSample(report, 0.0, 0.0, soak);
    double firstMinuteRss = 0.0;
    double firstMinuteHeap = 0.0;
    for (int frame = 1; frame <= frames; ++frame) {
        runFrame(soak, context.window(), frame);
        if (frame % framesPerMinute == 0 || frame == frames) {
            printSample(report, frame * options.dt / 60.0, wall(), soak);
            if (frame == framesPerMinute) {
                firstMinuteRss = residentMegabytes();
                firstMinuteHeap = heapInUseMegabytes();
            }
        }
    }
    const GlCensus last = takeGlCensus();
    report << "gl objects at the end:   " << censusText(last) << std::endl;
    report << "RESULT config=" << (options.demo ? "demo" : std::to_string(options.players) + "p")
           << " game_minutes=" << options.minutes << " frames=" << frames << " drawn=" << soak.tally.framesDrawn
           << " rss_after_first_minute_mb=" << firstMinuteRss << " rss_end_mb=" << residentMegabytes()
           << " heap_after_first_minute_mb=" << firstMinuteHeap << " heap_end_mb=" << heapInUseMegabytes()
           << " gl_objects_start=" << first.total() << " gl_objects_end=" << last.total()
           << " gl_errors=" << (soak.tally.glErrors.empty() ? 0 : soak.tally.glErrors.size())
           << " most_sources=" << soak.tally.mostSources << " sources_end=" << engine->activeSourceCount()
           << " kills=" << soak.tally.kills << " explosions=" << soak.tally.explosions
           << " matches_won=" << soak.tally.matchesWon << " wall_s=" << wall() << std::endl;
    report << "gl errors: " << glErrorText(soak.tally) << std::endl;

    velkor::releaseWorld();
    velkor::soundEngine = nullptr;
    engine.reset();
    std::cout.rdbuf(console);
    return 0;
}
