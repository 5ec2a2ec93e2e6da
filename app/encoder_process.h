#pragma once
// The encoder as a child process: started from a fixed argument vector (no shell), fed raw
// frames on one pipe and raw sound on another. Closing the pipes lets it finish the file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velkor {

class EncoderProcess {
public:
    // The descriptors the child reads frames and sound from.
    static constexpr int videoDescriptor = 3;
    static constexpr int audioDescriptor = 4;

    struct Started {
        std::unique_ptr<EncoderProcess> process;
        // Why it could not start (the program not found, no pipes); empty when it did.
        std::string error;
    };

    // Looks the program (command[0]) up on PATH. The child runs in a process group of its own,
    // out of reach of the signals a terminal sends to the game's group.
    static Started start(const std::vector<std::string>& command);

    ~EncoderProcess();
    EncoderProcess(const EncoderProcess&) = delete;
    EncoderProcess& operator=(const EncoderProcess&) = delete;

    // False once the child no longer reads (it ended or closed its input). A frame is sent
    // whole before writeVideo returns; sound may wait in our buffer while the child reads only
    // frames (as it does while it looks at its first input), and goes out with the next writes.
    bool writeVideo(std::span<const std::byte> bytes);
    bool writeAudio(std::span<const std::byte> bytes);

    // Closes both pipes and waits for the child. Nothing when it ended with status 0, else
    // how it ended ("ended with status 1", "was killed by signal 9 (Killed)"). Once only.
    std::optional<std::string> finish();
    // Ends the child without letting it write anything more (when there is nothing to write).
    void abandon();

    // Bytes written into one pipe that the child has not taken yet.
    struct Outlet {
        int descriptor = -1;
        std::vector<std::byte> pending;
        std::size_t sent = 0;
        bool waiting() const { return sent < pending.size(); }
    };

private:
    EncoderProcess(pid_t child, int videoPipe, int audioPipe);
    // Writes into both pipes as the child takes data, until `outlet` has nothing waiting.
    bool sendAll(Outlet& outlet);
    void closePipes();

    pid_t child_ = -1;
    Outlet video_;
    Outlet audio_;
    bool broken_ = false;
    bool finished_ = false;
};

// How a child ended, from waitpid's status: nothing for a normal end with status 0.
std::optional<std::string> describeChildEnd(int waitStatus);

}  // namespace velkor
