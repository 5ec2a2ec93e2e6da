// The whole game, frame by frame, in a real window: start-up time from process start to the
// first frame shown, frame times (median and 95th percentile), the GPU time of every render
// pass, the CPU time of the frame update and the physics step, and the peak resident memory.
// One configuration per run (players or the demo); scripts/bench.sh runs them all.
//
//   frame_bench [--players N | --demo] [--bots N [--radar on|off]] [--size WIDTHxHEIGHT] [--frames N]
//               [--warmup N] [--clock gl|finish] [--dt SECONDS] [--fixed-world] [--screenshot FILE [--shot-frame N]]
//   frame_bench [--players N | --demo] --views FOLDER [--reference FOLDER] [--full-reference FOLDER]
//   either form also takes [--quality low|medium|high|ultra|auto] [--render-scale 0.25-1.0]
//   and [--scoreboard]
//
// Run under Xvfb from the build folder (it reads shaders/ and content/ there), with
// ALSOFT_DRIVERS=null when there is no sound card. Players drive virtual gamepads: full
// throttle, a slow weave and a shot every two seconds, so tanks move, fire and explode as in a
// match. Every frame advances the game by the same time step (--dt, 1/60 s unless given), so
// the game and physics do the work of a game running at that rate whatever this machine
// manages. --fixed-world pins the calendar time that seeds the world's random choices, so two
// builds draw the same scene (for screenshots that compare them). --size sets the window
// (1024x768 unless given); a small window such as 320x240 leaves mostly the cost that does not
// grow with the pixels: vertices, draws and state changes. --bots adds computer tanks (normal
// difficulty) after the players; their radar shows unless --radar off hides it (as R does).
// --scoreboard holds every player's scoreboard open, as Tab does: with --bots (whose kills and
// kind changes write messages in the players' regions) the most text the overlay writes.
//
// --views renders the reference views instead of timing frames: the fixed world is played to a
// fixed moment, then drawn once with every effect on and once with each of the shadow, normal
// mapping, SSAO, bloom and depth-of-field switches off (its function key pressed and pressed
// again). Each view is written to FOLDER as the luminance picture that structural similarity
// is computed on (CONFIG_VIEW.png) and in full colour (CONFIG_VIEW_full.png). With
// --reference, every view is compared with the picture of the same name there and a VIEW line
// reports its similarity, and how much its switch changes the picture now and in the
// reference (1 - similarity to the view with every effect on). Every VIEW line also gives a
// fingerprint of the view's pixels (full_hash). With --full-reference, every full-colour view is
// compared pixel for pixel with the picture of the same name there (CONFIG_VIEW_full.png): the
// line gives how many pixels differ, the largest difference of a channel in levels and the box
// around them, and a picture of the difference is written next to the view
// (CONFIG_VIEW_diff.png). scripts/reference_views.py runs all configurations against
// bench/reference/ and the stored full-colour set. With a quality level below ultra, the "all"
// view's similarity is the level's similarity to the full-quality picture.

#include "app/frame_step.h"
#include "app/game_loop.h"
#include "app/huge_pages.h"
#include "app/input.h"
#include "app/launch_options.h"
#include "app/match.h"
#include "app/match_feedback.h"
#include "app/radar.h"
#include "app/render_scale.h"
#include "app/start_settings.h"
#include "app/world_setup.h"
#include "audio/sound_engine.h"
#include "core/game_state.h"
#include "core/world_seed.h"
#include "physics/bullet_physics.h"
#include "render/frame_composition.h"
#include "render/pass_profiler.h"
#include "tests/support/image_similarity.h"
#include "tests/support/memory_census.h"
#include "tests/support/picture_difference.h"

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

using Clock = std::chrono::steady_clock;
using velkor::renderPassCount;

// The window's size (--size).
int windowWidth = 1024;
int windowHeight = 768;
constexpr std::uint32_t fixedWorldSeed = 1700000000;

struct Options {
    int players = 1;
    int bots = 0;
    bool radar = true;
    bool demo = false;
    int frames = 300;
    int warmup = 20;
    velkor::PassClock clock = velkor::PassClock::GlQueries;
    double dt = 1.0 / 60.0;
    bool fixedWorld = false;
    std::string screenshot;
    int shotFrame = 60;
    std::string views;
    std::string reference;
    std::string fullReference;
    velkor::QualityLevel quality = velkor::QualityLevel::Ultra;
    std::optional<float> renderScale;
    bool scoreboard = false;
};

// "1p", "4p", "demo", with the bots ("1p+3b", "1p+3b-noradar" with the radar hidden) and the
// window's size when it is not the usual one ("1p@320x240").
std::string configurationName(const Options& options) {
    std::string name = options.demo ? "demo" : std::to_string(options.players) + "p";
    if (!options.demo && options.bots > 0) {
        name += "+" + std::to_string(options.bots) + "b" + (options.radar ? "" : "-noradar");
    }
    if (options.scoreboard) {
        name += "+scoreboard";
    }
    if (windowWidth != 1024 || windowHeight != 768) {
        name += "@" + std::to_string(windowWidth) + "x" + std::to_string(windowHeight);
    }
    return name;
}

// The game's own reading of one of its options (--quality, --render-scale).
velkor::LaunchOptions parseGameOption(const std::string& option, const std::string& value) {
    const velkor::ParsedLaunchOptions parsed = velkor::parseLaunchOptions({"frame_bench", option, value});
    if (parsed.error) {
        std::cerr << *parsed.error << std::endl;
        std::exit(2);
    }
    return parsed.options;
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--players") {
            options.players = std::clamp(std::atoi(next().c_str()), 1, 4);
        } else if (arg == "--bots") {
            options.bots = std::clamp(std::atoi(next().c_str()), 0, 3);
        } else if (arg == "--radar") {
            options.radar = next() != "off";
        } else if (arg == "--size") {
            const std::string size = next();
            const std::size_t cross = size.find('x');
            windowWidth = std::max(16, std::atoi(size.c_str()));
            windowHeight = cross == std::string::npos ? windowWidth * 3 / 4 : std::max(16, std::atoi(size.c_str() + cross + 1));
        } else if (arg == "--scoreboard") {
            options.scoreboard = true;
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
        } else if (arg == "--views") {
            options.views = next();
            options.fixedWorld = true;
        } else if (arg == "--reference") {
            options.reference = next();
        } else if (arg == "--full-reference") {
            options.fullReference = next();
        } else if (arg == "--quality") {
            options.quality = parseGameOption(arg, next()).quality;
        } else if (arg == "--render-scale") {
            options.renderScale = parseGameOption(arg, next()).renderScale;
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

// The back buffer.
velkor::RgbImage readWindow() {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(windowWidth) * windowHeight * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, windowWidth, windowHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return velkor::rgbFromBottomUp(pixels.data(), windowWidth, windowHeight);
}

void writeColorPng(const velkor::RgbImage& picture, const std::string& path) {
    FIBITMAP* image = FreeImage_Allocate(picture.width, picture.height, 24);
    // FreeImage's rows are bottom first, in its own channel order.
    for (int y = 0; y < picture.height; ++y) {
        BYTE* row = FreeImage_GetScanLine(image, picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* source = picture.at(x, y);
            row[3 * x + FI_RGBA_RED] = source[0];
            row[3 * x + FI_RGBA_GREEN] = source[1];
            row[3 * x + FI_RGBA_BLUE] = source[2];
        }
    }
    FreeImage_Save(FIF_PNG, image, path.c_str(), PNG_DEFAULT);
    FreeImage_Unload(image);
}

void writeScreenshot(const std::string& path) { writeColorPng(readWindow(), path); }

// One pass of the game loop (the game's frame step, then swap and events) with a fixed time
// step, timed.
FrameSample runFrame(GLFWwindow* window, int frame, const Options& options, velkor::PassProfiler* profiler) {
    FrameSample sample;
    const Clock::time_point frameStart = Clock::now();
    const double cpuStart = processCpuMilliseconds();
    // The game's messages and scoreboard, read from the match as the game loop does.
    static velkor::MatchFeedback feedback;
    velkor::FeedbackControls controls;
    controls.scoreboardHeld.fill(options.scoreboard);
    const velkor::FrameStepTimes times =
        velkor::stepFrame(options.dt, {[&] { driveVirtualPads(frame, options.dt); }, true,
                                       [&](double step) { feedback.update(static_cast<float>(step), controls); }});
    sample.updateMs = times.updateMs;
    sample.physicsMs = times.physicsMs;
    // Physics draws nothing (its debug lines are off), so the back buffer holds the frame.
    if (!options.screenshot.empty() && frame + 1 == options.shotFrame) {
        writeScreenshot(options.screenshot);
    }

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

void writeGrayPng(const velkor::GrayImage& picture, const std::string& path) {
    FIBITMAP* image = FreeImage_Allocate(picture.width, picture.height, 8);
    for (int y = 0; y < picture.height; ++y) {
        BYTE* row = FreeImage_GetScanLine(image, picture.height - 1 - y);
        std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width, picture.width, row);
    }
    FreeImage_Save(FIF_PNG, image, path.c_str(), PNG_DEFAULT);
    FreeImage_Unload(image);
}

// A luminance picture written by writeGrayPng; none when the file is missing or unreadable.
std::optional<velkor::GrayImage> readGrayPng(const std::string& path) {
    FIBITMAP* loaded = FreeImage_Load(FIF_PNG, path.c_str(), PNG_DEFAULT);
    if (loaded == nullptr) {
        return std::nullopt;
    }
    FIBITMAP* gray = FreeImage_ConvertToGreyscale(loaded);
    FreeImage_Unload(loaded);
    if (gray == nullptr) {
        return std::nullopt;
    }
    velkor::GrayImage picture{static_cast<int>(FreeImage_GetWidth(gray)), static_cast<int>(FreeImage_GetHeight(gray)), {}};
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(gray, picture.height - 1 - y);
        std::copy_n(row, picture.width, picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width);
    }
    FreeImage_Unload(gray);
    return picture;
}

// A colour picture written by writeColorPng; none when the file is missing or unreadable.
std::optional<velkor::RgbImage> readColorPng(const std::string& path) {
    FIBITMAP* loaded = FreeImage_Load(FIF_PNG, path.c_str(), PNG_DEFAULT);
    if (loaded == nullptr) {
        return std::nullopt;
    }
    FIBITMAP* color = FreeImage_ConvertTo24Bits(loaded);
    FreeImage_Unload(loaded);
    if (color == nullptr) {
        return std::nullopt;
    }
    const int width = static_cast<int>(FreeImage_GetWidth(color));
    const int height = static_cast<int>(FreeImage_GetHeight(color));
    velkor::RgbImage picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(color, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* target = picture.pixels.data() + (static_cast<std::size_t>(y) * width + x) * 3;
            target[0] = row[3 * x + FI_RGBA_RED];
            target[1] = row[3 * x + FI_RGBA_GREEN];
            target[2] = row[3 * x + FI_RGBA_BLUE];
        }
    }
    FreeImage_Unload(color);
    return picture;
}

// The full-resolution luminance of a colour picture written by writeColorPng; none when the
// file is missing or unreadable.
std::optional<velkor::GrayImage> readColorPngLuminance(const std::string& path) {
    const std::optional<velkor::RgbImage> picture = readColorPng(path);
    return picture ? std::optional(velkor::luminance(*picture)) : std::nullopt;
}

// One reference view: every effect on, or one switch's function key pressed.
struct ReferenceView {
    const char* name;
    int key;
};

constexpr std::array<ReferenceView, 6> referenceViews = {{
    {"all", 0},
    {"shadows_off", GLFW_KEY_F6},
    {"normal_mapping_off", GLFW_KEY_F7},
    {"ssao_off", GLFW_KEY_F9},
    {"bloom_off", GLFW_KEY_F11},
    {"depth_of_field_off", GLFW_KEY_F12},
}};

// The moment the views show: players after 40 frames of driving and firing (every frame
// drawn, so smoke and shots look as in play); the demo 2.5 s in, when its scripted camera
// shows a duck item before the hills, drawn only for its last frames.
constexpr int playerViewFrame = 40;
constexpr int demoViewFrame = 150;
constexpr int demoDrawnFrames = 10;

// A demo frame without drawing (the demo's script needs no input).
void advanceWithoutDrawing(const Options& options) {
    velkor::stepFrame(options.dt, {{}, false});
}

void playToViewMoment(GLFWwindow* window, const Options& options) {
    const int moment = options.demo ? demoViewFrame : playerViewFrame;
    const int firstDrawn = options.demo ? moment - demoDrawnFrames : 0;
    for (int frame = 0; frame < moment; ++frame) {
        if (frame < firstDrawn) {
            advanceWithoutDrawing(options);
        } else {
            runFrame(window, frame, options, nullptr);
        }
    }
}

// A view in full colour, and its luminance at full resolution and at the scale similarity is
// judged at.
struct ViewPictures {
    velkor::RgbImage color;
    velkor::GrayImage full;
    velkor::GrayImage judged;
};

// Draws the current moment again without advancing the game.
ViewPictures drawView(GLFWwindow* window, const std::string& fullColorPath) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    velkor::renderFrame();
    glFinish();
    ViewPictures pictures;
    pictures.color = readWindow();
    glfwSwapBuffers(window);
    glfwPollEvents();
    writeColorPng(pictures.color, fullColorPath);
    pictures.full = velkor::luminance(pictures.color);
    pictures.judged = velkor::averageDown(pictures.full, velkor::similarityScale(windowWidth, windowHeight));
    return pictures;
}

// The VIEW line's fields of the pixel-for-pixel comparison of a view with the full-colour picture
// of the same name in the --full-reference folder (none when that is missing). Where pixels
// differ, a picture of the difference is written next to the view (CONFIG_VIEW_diff.png).
std::string exactComparison(const velkor::RgbImage& current, const Options& options, const std::string& stem) {
    std::ostringstream fields;
    fields << " full_hash=" << std::hex << std::setw(16) << std::setfill('0') << velkor::pictureFingerprint(current)
           << std::dec;
    const std::string differencePath = options.views + "/" + stem + "_diff.png";
    std::remove(differencePath.c_str());
    if (options.fullReference.empty()) {
        return fields.str();
    }
    const std::optional<velkor::RgbImage> stored = readColorPng(options.fullReference + "/" + stem + "_full.png");
    if (!stored) {
        return fields.str();
    }
    const velkor::PictureDifference difference = velkor::comparePictures(*stored, current);
    fields << " changed_pixels=" << difference.changedPixels << " largest_change=" << difference.largestChange;
    if (difference.changedPixels > 0) {
        fields << " changed_box=" << difference.left << "," << difference.top << "," << difference.right << ","
               << difference.bottom;
        writeColorPng(velkor::differencePicture(*stored, current), differencePath);
    }
    return fields.str();
}

void pressKey(GLFWwindow* window, int key) {
    if (key != 0) {
        velkor::onKey(window, key, 0, GLFW_PRESS, 0);
        velkor::onKey(window, key, 0, GLFW_RELEASE, 0);
    }
}

// How much a view differs from the view with every effect on (0 when either is missing).
double switchEffect(const std::optional<velkor::GrayImage>& view, const std::optional<velkor::GrayImage>& all) {
    return view && all ? 1.0 - velkor::structuralSimilarity(*view, *all) : 0.0;
}

// The VIEW lines of every reference view. The similarity that counts is the one at the standard
// scale (ssim); when the reference folder also holds the full colour pictures, the similarity
// at full resolution (ssim_full) is reported too, which is stricter about fine detail.
std::vector<std::string> renderReferenceViews(GLFWwindow* window, const Options& options) {
    const std::string configuration = configurationName(options);
    playToViewMoment(window, options);
    std::vector<std::string> lines;
    std::optional<velkor::GrayImage> currentAll;
    std::optional<velkor::GrayImage> referenceAll;
    for (const ReferenceView& view : referenceViews) {
        const std::string stem = configuration + "_" + view.name;
        pressKey(window, view.key);
        const ViewPictures current = drawView(window, options.views + "/" + stem + "_full.png");
        pressKey(window, view.key);
        writeGrayPng(current.judged, options.views + "/" + stem + ".png");
        const bool compared = !options.reference.empty();
        const auto reference = compared ? readGrayPng(options.reference + "/" + stem + ".png") : std::nullopt;
        const auto referenceFull =
            compared ? readColorPngLuminance(options.reference + "/" + stem + "_full.png") : std::nullopt;
        if (view.key == 0) {
            currentAll = current.judged;
            referenceAll = reference;
        }
        std::ostringstream line;
        line << std::fixed << std::setprecision(4) << "VIEW config=" << configuration << " view=" << view.name;
        if (reference) {
            line << " ssim=" << velkor::structuralSimilarity(current.judged, *reference);
        } else {
            line << " ssim=none";
        }
        if (referenceFull) {
            line << " ssim_full=" << velkor::structuralSimilarity(current.full, *referenceFull);
        }
        if (view.key != 0) {
            line << " switch_effect=" << switchEffect(current.judged, currentAll)
                 << " reference_switch_effect=" << switchEffect(reference, referenceAll);
        }
        line << exactComparison(current.color, options, stem);
        lines.push_back(line.str());
    }
    return lines;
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

struct Measurement {
    std::vector<FrameSample> samples;
    // Taken after the last measured frame.
    velkor::MemoryCensus memory;
};

// Seconds since process start at the end of each start-up step.
struct StartupSteps {
    double windowOpen = 0.0;
    double sceneBuilt = 0.0;
    double firstFrameShown = 0.0;
};

double megabytes(double bytes) { return bytes / (1024.0 * 1024.0); }

void report(const Options& options, const StartupSteps& startup, const Measurement& measurement,
            const std::string& loadBefore) {
    const std::vector<FrameSample>& samples = measurement.samples;
    const velkor::MemoryCensus& memory = measurement.memory;
    const std::string configuration = configurationName(options);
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
              << " peak_rss_mb=" << static_cast<double>(statusKilobytes("VmHWM")) / 1024.0
              << " textures_mb=" << megabytes(memory.textures) << " shadow_maps_mb=" << megabytes(memory.shadowMaps)
              << " render_targets_mb=" << megabytes(memory.renderTargets) << " meshes_mb=" << megabytes(memory.meshes)
              << " sound_mb=" << megabytes(memory.sound) << " render_scale=" << velkor::renderScale;
    reportPasses(samples, false);
    if (finishClock) {
        reportPasses(samples, true);
    }
    std::cout << std::endl;
}

// The first frame (which ends the start-up), the warm-up and the measured frames.
Measurement measureFrames(GLFWwindow* window, const Options& options, StartupSteps& startup) {
    runFrame(window, 0, options, nullptr);
    glFinish();
    startup.firstFrameShown = secondsSinceProcessStart();

    // A level that follows a frame rate adapts its scale as the game does, from frame to frame.
    int frame = 1;
    for (; frame <= options.warmup; ++frame) {
        velkor::adaptRenderScale(runFrame(window, frame, options, nullptr).frameMs / 1000.0);
    }
    velkor::PassProfiler profiler(options.clock);
    velkor::passTimer = &profiler;
    Measurement measurement;
    for (int measured = 0; measured < options.frames; ++measured, ++frame) {
        measurement.samples.push_back(runFrame(window, frame, options, &profiler));
        velkor::adaptRenderScale(measurement.samples.back().frameMs / 1000.0);
    }
    velkor::passTimer = nullptr;
    measurement.memory = velkor::takeMemoryCensus();
    return measurement;
}

}  // namespace

int main(int argc, char** argv) {
    // As the game does, so that start-up and memory are measured as players get them.
    velkor::restartWithHugePages(argv);
    const Options options = parseOptions(argc, argv);
    velkor::prepareDriverFor(options.quality);
    if (options.fixedWorld) {
        velkor::pinWorldSeed(fixedWorldSeed);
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
        // The console gets its own buffer back before the one it wrote to goes away.
        std::cout.rdbuf(console);
        std::cerr << "no sound engine (set ALSOFT_DRIVERS=null)" << std::endl;
        return 1;
    }
    velkor::demoMode = options.demo;
    velkor::playerCount = options.demo ? 1 : options.players;
    velkor::botCount = options.demo ? 0 : std::min(options.bots, velkor::maxPlayers - velkor::playerCount);
    velkor::gamepadMode = !options.demo;
    velkor::windowWidth = windowWidth;
    velkor::windowHeight = windowHeight;
    velkor::updateViewportSize();
    startup.windowOpen = secondsSinceProcessStart();
    const velkor::QualityLevel level = velkor::qualityForRenderer(options.quality);
    velkor::LaunchOptions asked;
    asked.quality = options.quality;
    asked.renderScale = options.renderScale;
    const velkor::StartSettings start = velkor::startSettings(level, asked);
    velkor::renderSettings = start.render;
    velkor::setupScene();
    velkor::startQuality(options.quality, level, start);
    if (velkor::botCount > 0 && !options.radar) {
        velkor::toggleRadars();
    }
    startup.sceneBuilt = secondsSinceProcessStart();
    velkor::gameClock->time = 0.0f;

    if (!options.views.empty()) {
        const std::vector<std::string> lines = renderReferenceViews(window, options);
        std::cout.rdbuf(console);
        for (const std::string& line : lines) {
            std::cout << line << std::endl;
        }
    } else {
        const Measurement measurement = measureFrames(window, options, startup);
        std::cout.rdbuf(console);
        report(options, startup, measurement, loadBefore);
    }

    std::cout.rdbuf(gameOutput.rdbuf());
    velkor::soundEngine->drop();
    velkor::soundEngine = nullptr;
    velkor::releaseWorld();
    glfwTerminate();
    std::cout.rdbuf(console);
    return 0;
}
