/*
 * Turns text into samples by running espeak-ng as a child process and decoding the WAV it writes
 * to standard output. speak() chains the steps: runAndRead() drains a pipe until the child ends
 * and checks its exit status, then decodeStreamedWav() walks the chunks for the rate and the
 * samples. The result is resampled only when that rate differs from sampleRate. A failed start, a
 * bad exit or an unusable stream surfaces as std::runtime_error.
 */
#include "speech.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace velkor::content {

namespace {

// Starts at the highest byte and shifts down, so the bytes 0x44 0xAC give 0xAC44 = 44100.
uint32_t readLittle(const std::vector<uint8_t>& bytes, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) {
        v = (v << 8) | bytes[at + static_cast<size_t>(i)];
    }
    return v;
}

// espeak-ng streams a WAV whose sizes are left open: the samples run to the end of the data.
Signal decodeStreamedWav(const std::vector<uint8_t>& bytes, int& rate) {
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        throw std::runtime_error("espeak-ng did not produce a WAV stream");
    }
    size_t at = 12;
    rate = 0;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = readLittle(bytes, at + 4, 4);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
            rate = static_cast<int>(readLittle(bytes, at + 12, 4));
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            Signal samples;
            // The bound i + 1 drops a lone last byte instead of reading past the end.
            for (size_t i = at + 8; i + 1 < bytes.size(); i += 2) {
                samples.push_back(static_cast<int16_t>(readLittle(bytes, i, 2)) / 32768.0f);
            }
            if (rate <= 0) {
                throw std::runtime_error("espeak-ng's WAV stream has no format");
            }
            return samples;
        }
        at += 8 + size;
    }
    throw std::runtime_error("espeak-ng's WAV stream has no samples");
}

std::vector<uint8_t> runAndRead(std::vector<std::string> arguments) {
    int pipeEnds[2];
    // Close-on-exec, so that speech started on another thread does not hold this pipe open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot create a pipe for espeak-ng");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 loses the close-on-exec flag, so standard output stays open in the
    // child.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    // These pointers lead into the strings of arguments, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> argv;
    for (std::string& a : arguments) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent still held a write end, read() below would never see the end of the stream.
    close(pipeEnds[1]);
    std::vector<uint8_t> bytes;
    if (spawned == 0) {
        uint8_t buffer[65536];
        ssize_t n;
        while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
    }
    close(pipeEnds[0]);
    if (spawned != 0) {
        throw std::runtime_error("cannot run espeak-ng (install the Debian package espeak-ng)");
    }
    // Waiting comes after draining: a child blocked on a full pipe would never exit.
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("espeak-ng failed");
    }
    return bytes;
}

}  // namespace

Signal speak(const std::string& text, const Voice& voice) {
    const std::vector<uint8_t> wav = runAndRead({"espeak-ng", "-v", voice.name, "-s", std::to_string(voice.wordsPerMinute),
                                                 "-p", std::to_string(voice.pitch), "-a", "180", "--stdout", text});
    int rate = 0;
    const Signal samples = decodeStreamedWav(wav, rate);
    return rate == sampleRate ? samples : resample(samples, rate, sampleRate);
}

}  // namespace velkor::content
