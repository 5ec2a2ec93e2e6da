#pragma once
// The signals that ask the game to end: SIGINT (Ctrl+C), SIGTERM and SIGHUP (the terminal went
// away). While a StopSignals lives, each of them is caught and only remembered; the frame loop
// then ends the game as Escape does, so a recording is finished and the sound device closed.
// A second signal of the same kind ends the process at once, for a game that does not end. A
// signal that was ignored when the game started stays ignored.

#include <csignal>
#include <optional>

namespace velkor {

class StopSignals {
public:
    StopSignals();
    // Puts back what the signals did before.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The first stop signal caught, if one was.
    std::optional<int> received() const;

private:
    struct sigaction previous_[3] {};
};

// The exit status of a game ended by `signal`: 128 plus its number, as shells report it
// (130 for SIGINT, 143 for SIGTERM).
int exitStatusForSignal(int signal);

}  // namespace velkor
