#include "app/stop_signals.h"

#include <array>

namespace velkor {

namespace {

constexpr std::array<int, 3> stopSignals = {SIGINT, SIGTERM, SIGHUP};

// A signal handler can reach nothing but static storage: this flag is the one thing it writes.
volatile std::sig_atomic_t caughtSignal = 0;

void rememberSignal(int signal) {
    if (caughtSignal == 0) {
        caughtSignal = signal;
    }
}

}  // namespace

StopSignals::StopSignals() {
    caughtSignal = 0;
    struct sigaction action {};
    action.sa_handler = rememberSignal;
    // The other stop signals wait while one is remembered; the handler is used once, so that
    // the next signal of its kind ends the process.
    sigemptyset(&action.sa_mask);
    for (const int signal : stopSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < stopSignals.size(); ++i) {
        sigaction(stopSignals[i], nullptr, &previous_[i]);
        // A signal ignored from the start stays ignored (SIGHUP under nohup, SIGINT in a
        // background job), as the one who started the game asked.
        if (previous_[i].sa_handler != SIG_IGN) {
            sigaction(stopSignals[i], &action, nullptr);
        }
    }
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < stopSignals.size(); ++i) {
        sigaction(stopSignals[i], &previous_[i], nullptr);
    }
}

std::optional<int> StopSignals::received() const {
    const int signal = caughtSignal;
    return signal != 0 ? std::optional<int>(signal) : std::nullopt;
}

int exitStatusForSignal(int signal) {
    return 128 + signal;
}

}  // namespace velkor
