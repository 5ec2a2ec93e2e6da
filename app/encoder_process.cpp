#include "app/encoder_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velkor {

namespace {

// Both ends close on exec; the read end is moved above the descriptors the child gets, so
// that placing it there never overwrites the other read end.
struct Pipe {
    int read = -1;
    int write = -1;
};

bool openPipe(Pipe& pipe) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    pipe.read = fcntl(ends[0], F_DUPFD_CLOEXEC, EncoderProcess::audioDescriptor + 1);
    close(ends[0]);
    pipe.write = ends[1];
    return pipe.read >= 0;
}

void closeDescriptor(int& descriptor) {
    if (descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
}

void closePipe(Pipe& pipe) {
    closeDescriptor(pipe.read);
    closeDescriptor(pipe.write);
}

constexpr int pipeBytes = 1 << 20;

// Sound held back while the child reads only frames; beyond this much, the sound waits for it.
constexpr std::size_t soundBacklogLimit = std::size_t{1} << 20;

// Writes what the pipe takes now. False when the child no longer reads (EPIPE: the game ignores
// SIGPIPE while it records, so a dead encoder is an error to report, not the end of the game).
bool writeSome(EncoderProcess::Outlet& outlet) {
    while (outlet.waiting()) {
        const ssize_t written =
            write(outlet.descriptor, outlet.pending.data() + outlet.sent, outlet.pending.size() - outlet.sent);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        }
        if (written <= 0) {
            return false;
        }
        outlet.sent += static_cast<std::size_t>(written);
    }
    outlet.pending.clear();
    outlet.sent = 0;
    return true;
}

void append(EncoderProcess::Outlet& outlet, std::span<const std::byte> bytes) {
    outlet.pending.insert(outlet.pending.end(), bytes.begin(), bytes.end());
}

struct SpawnSetup {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};

    SpawnSetup(const Pipe& video, const Pipe& audio) {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, video.read, EncoderProcess::videoDescriptor);
        posix_spawn_file_actions_adddup2(&actions, audio.read, EncoderProcess::audioDescriptor);
        posix_spawn_file_actions_addclosefrom_np(&actions, EncoderProcess::audioDescriptor + 1);
        // The child starts with the default SIGPIPE, whatever the game set for itself.
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        // In a process group of its own, so that Ctrl+C in the terminal reaches only the game,
        // which then finishes the file with the encoder (ffmpeg would end at once on SIGINT).
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

EncoderProcess::Started EncoderProcess::start(const std::vector<std::string>& command) {
    if (command.empty()) {
        return {nullptr, "no encoder command"};
    }
    Pipe video;
    Pipe audio;
    if (!openPipe(video) || !openPipe(audio)) {
        const std::string reason = std::strerror(errno);
        closePipe(video);
        closePipe(audio);
        return {nullptr, "could not open pipes to the encoder: " + reason};
    }
    std::vector<char*> argv;
    for (const std::string& argument : command) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    int result = 0;
    {
        SpawnSetup setup(video, audio);
        result = posix_spawnp(&child, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
    }
    closeDescriptor(video.read);
    closeDescriptor(audio.read);
    if (result != 0) {
        closePipe(video);
        closePipe(audio);
        return {nullptr, "could not start \"" + command[0] + "\": " + std::strerror(result)};
    }
    std::signal(SIGPIPE, SIG_IGN);
    // A larger pipe takes a whole small frame at once, without waiting for the encoder to run
    // (the system's limit may refuse; the default size only means more waiting).
    fcntl(video.write, F_SETPIPE_SZ, pipeBytes);
    fcntl(video.write, F_SETFL, fcntl(video.write, F_GETFL) | O_NONBLOCK);
    fcntl(audio.write, F_SETFL, fcntl(audio.write, F_GETFL) | O_NONBLOCK);
    return {std::unique_ptr<EncoderProcess>(new EncoderProcess(child, video.write, audio.write)), ""};
}

EncoderProcess::EncoderProcess(pid_t child, int videoPipe, int audioPipe) : child_(child) {
    video_.descriptor = videoPipe;
    audio_.descriptor = audioPipe;
}

EncoderProcess::~EncoderProcess() {
    finish();
}

bool EncoderProcess::writeVideo(std::span<const std::byte> bytes) {
    append(video_, bytes);
    return sendAll(video_);
}

bool EncoderProcess::writeAudio(std::span<const std::byte> bytes) {
    append(audio_, bytes);
    if (audio_.pending.size() - audio_.sent > soundBacklogLimit) {
        return sendAll(audio_);
    }
    broken_ = broken_ || !writeSome(audio_);
    return !broken_;
}

bool EncoderProcess::sendAll(Outlet& outlet) {
    while (!broken_ && outlet.waiting()) {
        pollfd waits[2] = {{video_.descriptor, 0, 0}, {audio_.descriptor, 0, 0}};
        for (pollfd& wait : waits) {
            const Outlet& owner = wait.fd == video_.descriptor ? video_ : audio_;
            wait.events = owner.waiting() ? POLLOUT : 0;
        }
        if (poll(waits, 2, -1) < 0) {
            broken_ = errno != EINTR;
            continue;
        }
        broken_ = !writeSome(video_) || !writeSome(audio_);
    }
    return !broken_;
}

void EncoderProcess::closePipes() {
    closeDescriptor(video_.descriptor);
    closeDescriptor(audio_.descriptor);
}

std::optional<std::string> EncoderProcess::finish() {
    if (finished_) {
        return std::nullopt;
    }
    finished_ = true;
    // What the child has not taken yet goes first, so the file ends where the game did.
    sendAll(video_);
    sendAll(audio_);
    closePipes();
    int status = 0;
    while (waitpid(child_, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::string("could not be waited for: ") + std::strerror(errno);
        }
    }
    return describeChildEnd(status);
}

void EncoderProcess::abandon() {
    if (!finished_) {
        kill(child_, SIGKILL);
        video_.pending.clear();
        audio_.pending.clear();
        video_.sent = 0;
        audio_.sent = 0;
        finish();
    }
}

std::optional<std::string> describeChildEnd(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        const int status = WEXITSTATUS(waitStatus);
        if (status == 0) {
            return std::nullopt;
        }
        return "ended with status " + std::to_string(status);
    }
    if (WIFSIGNALED(waitStatus)) {
        const int signal = WTERMSIG(waitStatus);
        return "was killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    }
    return "ended for an unknown reason";
}

}  // namespace velkor
