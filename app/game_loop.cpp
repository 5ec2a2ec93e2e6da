#include "app/game_loop.h"

#include "app/bot_roster.h"
#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/demo_script.h"
#include "app/display_loss.h"
#include "app/display_mode.h"
#include "app/frame_step.h"
#include "app/gamepad_mapping.h"
#include "app/gamepad_mapping_file.h"
#include "app/input.h"
#include "app/launch_options.h"
#include "app/match.h"
#include "app/match_feedback.h"
#include "app/pad_connections.h"
#include "app/pause.h"
#include "app/pictures_folder.h"
#include "app/recorder.h"
#include "app/recording_progress.h"
#include "app/render_scale.h"
#include "app/settings_file.h"
#include "app/stop_signals.h"
#include "app/view_shape.h"
#include "app/volume_control.h"
#include "app/window_commands.h"
#include "app/window_limits.h"
#include "app/world_setup.h"
#include "audio/openal_sound_engine.h"
#include "audio/silent_sound_engine.h"
#include "audio/sound_engine.h"
#include "core/fatal.h"
#include "physics/bullet_physics.h"
#include "render/frame_composition.h"
#include "render/gl_debug_drawer.h"
#include "render/render_resources.h"
#include "render/ui_object.h"
#include "scene/camera.h"
#include "scene/scene_object.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkor {

namespace {

GLFWwindow* window = nullptr;
double mouseReferenceX = 0.0;
double mouseReferenceY = 0.0;
double previousFrameTime = 0.0;
// Only while recording: the recorder, and the loopback device that mixes its sound.
std::unique_ptr<Recorder> recorder;
ALCdevice* recordingSoundDevice = nullptr;

bool recording() {
    return launchOptions.recordFile.has_value();
}

// Whether each player's Start button was down last frame.
std::array<bool, maxPlayers> startWasDown{};

// The mouse turns the camera by its offset from the window's centre.
void centreCursor() {
    glfwSetCursorPos(window, windowWidth / 2, windowHeight / 2);
    glfwGetCursorPos(window, &mouseReferenceX, &mouseReferenceY);
}

void onWindowResize(GLFWwindow*, int width, int height) {
    windowWidth = width;
    windowHeight = height;
    centreCursor();
    updateViewportSize();
    // A minimised window has no size: keep the old targets until it comes back.
    if (viewportWidth > 0 && viewportHeight > 0) {
        resizeSceneTargets();
    }
    fitViewsToWindow(width, height);
}

// Says why GLFW could not start (no display, a display that refused the connection), so the
// fatal line that follows is not the only clue.
void printGlfwInitError(int code, const char* description) {
    std::cerr << "GLFW error " << code << ": " << (description != nullptr ? description : "") << std::endl;
}

// The driver's size limits, read through a small hidden window, so no window of a size that
// may not fit is made before it is known to fit. The guaranteed limits when even that fails.
GlSizeLimits probeGlSizeLimits() {
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* probe = glfwCreateWindow(1, 1, "Velkor", nullptr, nullptr);
    glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
    if (probe == nullptr) {
        return guaranteedGlSizeLimits;
    }
    glfwMakeContextCurrent(probe);
    const GlSizeLimits limits = readGlSizeLimits();
    glfwMakeContextCurrent(nullptr);
    glfwDestroyWindow(probe);
    return limits;
}

// Why the window cannot be opened at this size; the driver is asked only about sizes beyond
// what every driver draws.
std::optional<std::string> windowProblem(int width, int height) {
    std::optional<std::string> problem = windowSizeProblem(width, height, guaranteedGlSizeLimits);
    if (!problem || width < 1 || height < 1) {
        return problem;
    }
    return windowSizeProblem(width, height, probeGlSizeLimits());
}

void openWindow() {
    glfwSetErrorCallback(printGlfwInitError);
    const int initialised = glfwInit();
    glfwSetErrorCallback(nullptr);
    if (initialised == GLFW_FALSE) {
        fatalExit(FatalStream::Error, "ERROR: Could not init glfw.");
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    // The scene depth is copied into the window, so the window's depth format must match it.
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    // A video keeps the size it started with.
    glfwWindowHint(GLFW_RESIZABLE, recording() ? GLFW_FALSE : GLFW_TRUE);
    addGamepadMappings(launchOptions.gamepadMappings);
    // GLFW asserts on a negative size (a command line of "-640 480"), and a window larger
    // than the driver can draw fails only at its first frame, deep inside the X server.
    if (const std::optional<std::string> problem = windowProblem(windowWidth, windowHeight)) {
        fatalExit(FatalStream::Error, *problem + "\nERROR: Could not open window.", true);
    }
    window = openGameWindow(windowWidth, windowHeight, launchOptions.fullscreen);
    if (window == nullptr) {
        fatalExit(FatalStream::Error, "ERROR: Could not open window.", true);
    }
    glfwSetWindowSizeCallback(window, onWindowResize);
    // Keys are heard from the moment the window exists: an Escape tapped during the set-up
    // waits in the queue and ends the game when the set-up is done.
    glfwSetKeyCallback(window, onKey);
    glfwMakeContextCurrent(window);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        fatalExit(FatalStream::Error, "ERROR: Could not init GLEW.", true);
    }
    // GLEW's start-up may leave a harmless error flag behind.
    glGetError();
}

void closeSoundEngine() {
    if (soundEngine != nullptr) {
        soundEngine->drop();
        soundEngine = nullptr;
    }
}

// The exit status: 1 when the recording could not be finished as asked.
int finishRecording(Recorder::PendingFrames pending) {
    if (recorder == nullptr) {
        return 0;
    }
    const std::optional<std::string> error = recorder->finish(pending);
    recorder.reset();
    if (error) {
        std::cerr << *error << std::endl;
        return 1;
    }
    return 0;
}

// However the game ends, even by a fatal error or with its display gone, the recording is
// finished and the sound device closed. Frames still being read back are dropped: GL may no
// longer answer.
void releaseDevices() {
    finishRecording(Recorder::PendingFrames::Drop);
    closeSoundEngine();
}

void createSoundEngine() {
    setFatalCleanup(releaseDevices);
    if (recording()) {
        std::unique_ptr<audio::OpenAlSoundEngine> engine = audio::OpenAlSoundEngine::createLoopback();
        if (engine == nullptr) {
            fatalExit(FatalStream::Error, "ERROR: Cannot record sound: OpenAL Soft's loopback device is missing.", true);
        }
        recordingSoundDevice = engine->device();
        soundEngine = engine.release();
    } else {
        // Without a sound device the game plays on silently, after one warning line.
        soundEngine = audio::createSoundEngineOrSilent(std::cerr);
    }
    applyStartVolume(launchOptions.volume, launchOptions.mute);
}

void setUpCursor() {
    centreCursor();
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
}

void detectPlayers() {
    playerCount = 1;
    if (glfwJoystickPresent(GLFW_JOYSTICK_1) == GLFW_TRUE) {
        gamepadMode = true;
        // Counted again after a keyboard match, the mouse no longer plays.
        glfwSetScrollCallback(window, nullptr);
        glfwSetMouseButtonCallback(window, nullptr);
        std::cout << "Gamepad detected: Use Gamepad input" << std::endl;
        for (int joystick = GLFW_JOYSTICK_2; joystick <= GLFW_JOYSTICK_4; ++joystick) {
            if (glfwJoystickPresent(joystick) == GLFW_TRUE) {
                ++playerCount;
            }
        }
        if (playerCount == 1) {
            std::cout << "Only one gamepad detected. To play multiplayer please plug in 2-4 XBox like gamepads."
                      << std::endl;
        }
        return;
    }
    gamepadMode = false;
    std::cout << "No Gamepad detected: Use WASD and Mouse input for singleplayer test mode. "
              << "To play multiplayer please plug in 2-4 XBox like gamepads." << std::endl;
    if (!demoMode) {
        glfwSetScrollCallback(window, onScroll);
        glfwSetMouseButtonCallback(window, onMouseButton);
    }
}

// A bad option or value: its line and the usage, then the fatal path.
[[noreturn]] void exitWithUsage(const std::string& error, bool terminateGlfw) {
    std::string usage = launchUsage();
    usage.pop_back();
    fatalExit(FatalStream::Error, error + "\n" + usage, terminateGlfw);
}

void reportSettings(const std::optional<std::filesystem::path>& file, const SettingsRead& read) {
    if (read.warning) {
        std::cerr << *read.warning << std::endl;
    } else if (read.found) {
        std::cout << "Settings read from " << file->string() << std::endl;
    }
}

// A failed save is told, and the game plays on with the options it was given.
void keepSettings(const std::optional<std::filesystem::path>& file, const Settings& settings) {
    if (!file) {
        std::cerr << "WARNING: Could not save the settings: neither XDG_CONFIG_HOME nor HOME is set" << std::endl;
        return;
    }
    if (const std::optional<std::string> reason = saveSettings(*file, settings)) {
        std::cerr << "WARNING: Could not save the settings: " << *reason << std::endl;
        return;
    }
    std::cout << "Settings saved to " << file->string() << std::endl;
}

// Bots join a match once the players are known; the demo has its own tanks.
void joinBots() {
    botCount = 0;
    if (launchOptions.bots == 0) {
        return;
    }
    if (demoMode) {
        std::cout << "The demo plays without computer tanks: --bots ignored." << std::endl;
        return;
    }
    if (const auto error = botCountError(playerCount, launchOptions.bots)) {
        exitWithUsage(*error, true);
    }
    botCount = launchOptions.bots;
}

// A player's Start button pauses and resumes, paused or not; Starts pressed in the same frame
// count as one.
void readStartButtons() {
    if (!gamepadMode) {
        return;
    }
    std::array<bool, maxPlayers> down{};
    for (int joystick = GLFW_JOYSTICK_1; joystick < playerCount && joystick <= GLFW_JOYSTICK_4; ++joystick) {
        down[joystick] = glfwJoystickPresent(joystick) == GLFW_TRUE && gamepadButtonDown(joystick, gamepadStartButton);
    }
    if (anyStartPressed(startWasDown, down)) {
        togglePause();
    }
    startWasDown = down;
}

// Reads the devices that steer the tanks: the gamepads, or the mouse look in keyboard play.
void readDevices() {
    if (gamepadMode) {
        for (int joystick = GLFW_JOYSTICK_1; joystick <= GLFW_JOYSTICK_4; ++joystick) {
            if (joystick < playerCount && glfwJoystickPresent(joystick) == GLFW_TRUE) {
                pollJoystick(joystick);
            }
        }
    } else {
        mouseLook(window, mouseReferenceX, mouseReferenceY);
    }
}

// Tab shows every region the scoreboard; a pad's Back shows it in its player's region.
FeedbackControls readFeedbackControls() {
    FeedbackControls controls;
    const bool tabHeld = glfwGetKey(window, GLFW_KEY_TAB) == GLFW_PRESS;
    for (int player = 0; player < playerCount && player < maxPlayers; ++player) {
        const bool backHeld =
            gamepadMode && glfwJoystickPresent(player) == GLFW_TRUE && gamepadButtonDown(player, gamepadBackButton);
        controls.scoreboardHeld[player] = tabHeld || backHeld;
    }
    return controls;
}

void startRecording() {
    if (!recording()) {
        return;
    }
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    const std::optional<double> demoSeconds =
        demoMode ? std::optional<double>(demoEndTime(demoEventScript())) : std::nullopt;
    Recorder::Started started = Recorder::start(*launchOptions.recordFile, width, height, recordingSoundDevice,
                                                recordingFrameLimit(launchOptions.recordSeconds, demoSeconds));
    if (!started.recorder) {
        fatalExit(FatalStream::Error, started.error, true);
    }
    recorder = std::move(started.recorder);
    // The recording goes as fast as the machine draws, not at the display's rate.
    glfwSwapInterval(0);
}

// While recording, the video ends with the encoder or at its limit.
void captureFrame() {
    if (recorder != nullptr && (!recorder->captureFrame() || recorder->done())) {
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
}

void runFrame(MatchFeedback& feedback) {
    const double now = glfwGetTime();
    const double elapsed = now - previousFrameTime;
    // A recording steps the game by one video frame, however long drawing takes.
    const double dt = recorder != nullptr ? recordingFrameStep : elapsed;
    previousFrameTime = now;
    adaptRenderScale(elapsed);

    readStartButtons();
    if (gamePaused()) {
        // The cursor goes back to the centre, so moving the mouse meanwhile turns nothing later.
        glfwSetCursorPos(window, mouseReferenceX, mouseReferenceY);
    }
    const auto showFeedback = [&feedback](double step) {
        feedback.update(static_cast<float>(step), readFeedbackControls());
    };
    stepFrame(dt, FrameStepOptions{readDevices, true, showFeedback});
    afterFrameDrawn();
    captureFrame();

    glfwSwapBuffers(window);
    glfwPollEvents();
    glGetError();
}

void shutdown() {
    closeWindowCommands();
    closeSoundEngine();
    releaseWorld();
}

}  // namespace

void applyTimedEvent(const TimedEvent& event) {
    if (event.size() < 2) {
        return;
    }
    const float kind = event[1];
    if (kind == static_cast<float>(TimedEventKind::ShowDigit) || kind == static_cast<float>(TimedEventKind::HideDigit)) {
        scene::UIObject* digit = players[0].scoreDigits[0];
        if (digit != nullptr) {
            digit->setHidden(kind == static_cast<float>(TimedEventKind::HideDigit));
        }
        return;
    }
    if (kind == static_cast<float>(TimedEventKind::SwapCamera) && event.size() >= 3) {
        const int slot = static_cast<int>(event[2]);
        if (slot >= 0 && slot < maxPlayers) {
            std::swap(players[0].camera, players[slot].camera);
        }
    }
}

void runDueEvents(float clockTime) {
    while (!eventQueue.empty() && clockTime > eventQueue.front()[0]) {
        const TimedEvent event = eventQueue.front();
        eventQueue.pop_front();
        applyTimedEvent(event);
    }
}

void startNextMatch() {
    endPause();
    if (demoMode || !padsChangedSinceCount()) {
        restartMatch();
        return;
    }
    markPadsCounted();
    startWasDown = {};
    detectPlayers();
    // More players leave fewer places for computer tanks.
    if (botCountError(playerCount, botCount)) {
        botCount = std::max(0, maxPlayers - playerCount);
    }
    std::cout << "Game starting with " << playerCount << " Players" << std::endl;
    updateViewportSize();
    rebuildWorld();
    gameClock->time = 0.0f;
}

int runGame(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    const std::optional<std::filesystem::path> settingsFile = settingsPath();
    const SettingsRead saved = settingsFile ? loadSettings(*settingsFile) : SettingsRead{};
    const Arguments arguments = parseArguments(args, saved.settings.options);
    const ParsedLaunchOptions& parsed = arguments.options;
    if (parsed.error) {
        exitWithUsage(*parsed.error, false);
    }
    if (parsed.options.help || parsed.options.version) {
        std::cout << (parsed.options.help ? launchUsage() : std::string("Velkor ") + gameVersion + "\n") << std::flush;
        return 0;
    }
    launchOptions = parsed.options;
    reportSettings(settingsFile, saved);
    if (launchOptions.saveSettings) {
        keepSettings(settingsFile, Settings{launchOptions, saved.settings.playerName});
    }
    const CommandLine& commandLine = arguments.table;
    std::cout << arguments.tableLines << std::flush;
    if (commandLine.error) {
        fatalExit(FatalStream::Output, *commandLine.error);
    }
    // From here on the game works in its data folder; the files named on the command line are
    // read from where it was started.
    const std::filesystem::path startFolder = enterDataFolder(args.empty() ? std::string() : args.front());
    resolveFileOptions(launchOptions, startFolder);
    if (recording()) {
        if (const std::optional<std::string> error = checkRecordingTarget(*launchOptions.recordFile)) {
            fatalExit(FatalStream::Error, *error);
        }
    }
    // The program path and two sizes: the sizes only serve the window Alt+Enter goes back to.
    if (launchOptions.fullscreen && parsed.remaining.size() >= 3) {
        std::cout << "Fullscreen: the window size " << commandLine.windowWidth << " x " << commandLine.windowHeight
                  << " is only used when Alt+Enter leaves fullscreen" << std::endl;
    }
    demoMode = commandLine.demoMode;
    windowWidth = commandLine.windowWidth;
    windowHeight = commandLine.windowHeight;

    // Both outlive the window and its display connection.
    const StopSignals stopSignals;
    DisplayLossExit displayLoss(releaseDevices);
    prepareDriverFor(launchOptions.quality);
    openWindow();
    displayLoss.watch(window);
    openWindowCommands(window, screenshotFolder(startFolder / "screenshots"));
    createSoundEngine();
    setUpCursor();
    detectPlayers();
    joinBots();
    std::cout << "Game starting with " << playerCount << " Players" << std::endl;
    if (botCount > 0) {
        std::cout << "Computer tanks: " << botCount << " (" << difficultyName(launchOptions.difficulty) << ")"
                  << std::endl;
    }
    glfwSetJoystickCallback(onJoystickConnection);
    updateViewportSize();
    // The encoder starts before the long set-up, so a missing one is told at once.
    startRecording();
    const QualityLevel level = qualityForRenderer(launchOptions.quality);
    const StartSettings start = startSettings(level, launchOptions);
    renderSettings = start.render;
    setupScene();
    startQuality(launchOptions.quality, level, start);
    gameClock->time = 0.0f;
    // Keys pressed during the set-up (an Escape among them) count before the first frame.
    glfwPollEvents();
    // The first frame's step starts here: the seconds of set-up are no game time.
    previousFrameTime = glfwGetTime();

    MatchFeedback feedback;
    while (glfwWindowShouldClose(window) == GLFW_FALSE && !stopSignals.received()) {
        runFrame(feedback);
    }
    const std::optional<int> stopSignal = stopSignals.received();
    if (stopSignal) {
        std::cout << "Ending on signal " << *stopSignal << " (" << strsignal(*stopSignal) << ")." << std::endl;
    }

    const int recordingStatus = finishRecording(Recorder::PendingFrames::Write);
    shutdown();
    glfwTerminate();
    // A recording that failed says so first; a signal's end is told as the shells tell it.
    if (recordingStatus != 0 || !stopSignal) {
        return recordingStatus;
    }
    return exitStatusForSignal(*stopSignal);
}

}  // namespace velkor
