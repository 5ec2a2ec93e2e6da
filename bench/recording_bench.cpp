// What recording costs and how fast it goes.
//
// Part one, the recorder alone, per frame size: a window is cleared to a new colour every frame
// while a looped sound plays through the loopback device, and the recorder captures each
// frame into an MP4; a sleep after each frame stands in for the game's drawing (--draw-ms). It prints the wall time captureFrame() adds to a frame (starting the
// read-back, sending the frame read before it, mixing and sending one frame of sound) in wall
// time and in the main thread's processor time (the difference is waiting for the encoder to
// take the frame), the time finish() takes, and the encoder's processor time per frame.
//
// Part two, with --game: the real game records the demo for a few seconds of game time; the
// recording speed is game seconds recorded per wall second, from the game's own progress.
//
//   recording_bench [--sizes 160x120,320x240,1024x768] [--frames N] [--draw-ms MS] [--game SECONDS]
//
// Run under Xvfb from the build folder (it reads content/ there and starts ./velkor).

#include "app/recorder.h"
#include "app/recording_progress.h"
#include "audio/openal_sound_engine.h"
#include "tests/support/gl_context.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Size {
    int width;
    int height;
};

struct Options {
    std::vector<Size> sizes = {{160, 120}, {320, 240}, {1024, 768}};
    int frames = 300;
    // The game's drawing between two captures, stood in for by a sleep: the encoder runs meanwhile.
    int drawMilliseconds = 100;
    double gameSeconds = 0.0;
};

std::vector<Size> parseSizes(const std::string& text) {
    std::vector<Size> sizes;
    std::istringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        Size size{};
        if (std::sscanf(item.c_str(), "%dx%d", &size.width, &size.height) == 2 && size.width > 0 && size.height > 0) {
            sizes.push_back(size);
        }
    }
    return sizes;
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--sizes") {
            options.sizes = parseSizes(value);
        } else if (arg == "--frames") {
            options.frames = std::max(1, std::atoi(value.c_str()));
        } else if (arg == "--draw-ms") {
            options.drawMilliseconds = std::max(0, std::atoi(value.c_str()));
        } else if (arg == "--game") {
            options.gameSeconds = std::atof(value.c_str());
        } else {
            std::cerr << "unknown argument " << arg << std::endl;
            std::exit(2);
        }
        ++i;
    }
    return options;
}

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

double threadProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double childProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void measureRecorder(Size size, int frames, int drawMilliseconds) {
    velkor::test::GlContext context(size.width, size.height);
    glfwSwapInterval(0);
    std::unique_ptr<velkor::audio::OpenAlSoundEngine> sound = velkor::audio::OpenAlSoundEngine::createLoopback();
    if (sound == nullptr) {
        std::cerr << "no loopback device" << std::endl;
        std::exit(1);
    }
    sound->play2D("content/engine.ogg", true);
    const std::string file = "/tmp/velkor_recording_bench_" + std::to_string(getpid()) + ".mp4";
    const double encoderBefore = childProcessorSeconds();
    velkor::Recorder::Started started =
        velkor::Recorder::start(file, size.width, size.height, sound->device(), std::nullopt);
    if (!started.recorder) {
        std::cerr << started.error << std::endl;
        std::exit(1);
    }
    // The progress lines go to a pipe or file: keep them out of the table.
    std::streambuf* console = std::cout.rdbuf(nullptr);
    Clock::duration capture{};
    double captureProcessor = 0.0;
    for (int frame = 0; frame < frames; ++frame) {
        glClearColor(static_cast<float>(frame % 60) / 60.0f, 0.3f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        const auto start = Clock::now();
        const double processorStart = threadProcessorSeconds();
        started.recorder->captureFrame();
        captureProcessor += threadProcessorSeconds() - processorStart;
        capture += Clock::now() - start;
        glfwSwapBuffers(context.window());
        std::this_thread::sleep_for(std::chrono::milliseconds(drawMilliseconds));
    }
    const auto finishStart = Clock::now();
    const std::optional<std::string> error = started.recorder->finish();
    const double finishSeconds = seconds(Clock::now() - finishStart);
    std::cout.rdbuf(console);
    const double encoderSeconds = childProcessorSeconds() - encoderBefore;
    std::remove(file.c_str());
    std::printf("| %d x %d | %d | %.2f | %.2f | %.0f | %.2f |%s\n", size.width, size.height, frames,
                seconds(capture) * 1000.0 / frames, captureProcessor * 1000.0 / frames, finishSeconds * 1000.0,
                encoderSeconds * 1000.0 / frames,
                error ? (" " + *error).c_str() : "");
}

// The last "Recording: S s, R frames/s" line of the game's output.
void measureGame(double gameSeconds) {
    const std::string file = "/tmp/velkor_recording_bench_game_" + std::to_string(getpid()) + ".mp4";
    const std::string command = "./velkor --record " + file + " --record-seconds " + std::to_string(gameSeconds) +
                                " 320 240 demo 2>&1";
    const auto start = Clock::now();
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr) {
        std::cerr << "could not start the game" << std::endl;
        std::exit(1);
    }
    const std::regex progress(R"(^Recording: ([0-9.]+) s, ([0-9.]+) frames/s)");
    double rate = 0.0;
    char line[512];
    while (std::fgets(line, sizeof line, output) != nullptr) {
        std::cmatch match;
        if (std::regex_search(line, match, progress)) {
            rate = std::atof(match[2].str().c_str());
        }
    }
    const int status = pclose(output);
    const double wall = seconds(Clock::now() - start);
    std::remove(file.c_str());
    std::printf("\nThe game recording %.0f s of the demo at 320 x 240 (status %d): %.2f frames/s, %.3f game "
                "seconds per wall second; %.0f s from start to end with set-up\n",
                gameSeconds, status, rate, rate / velkor::recordingFramesPerSecond, wall);
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    std::printf("| frame size | frames | captureFrame wall ms per frame | captureFrame CPU ms per frame | finish ms | "
                "encoder CPU ms per frame |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const Size size : options.sizes) {
        measureRecorder(size, options.frames, options.drawMilliseconds);
    }
    if (options.gameSeconds > 0.0) {
        measureGame(options.gameSeconds);
    }
    return 0;
}
