#include "app/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using velkor::StopSignals;

sighandler_t currentHandler(int signal) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

// Each stop signal is only remembered (the test process lives on), the first one counts, and
// the signals do what they did before once the game lets them go.
TEST(StopSignals, RemembersTheFirstSignalAndLetsTheProcessLive) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        {
            StopSignals signals;
            EXPECT_EQ(signals.received(), std::nullopt);
            std::raise(signal);
            EXPECT_EQ(signals.received(), signal);
            std::raise(signal == SIGTERM ? SIGINT : SIGTERM);
            EXPECT_EQ(signals.received(), signal);
        }
        EXPECT_EQ(currentHandler(signal), SIG_DFL) << signal;
    }
}

// Started under nohup, the game survives the terminal going away.
TEST(StopSignals, LeavesAnIgnoredSignalIgnored) {
    std::signal(SIGHUP, SIG_IGN);
    {
        StopSignals signals;
        std::raise(SIGHUP);
        EXPECT_EQ(signals.received(), std::nullopt);
        EXPECT_EQ(currentHandler(SIGHUP), SIG_IGN);
    }
    EXPECT_EQ(currentHandler(SIGHUP), SIG_IGN);
    std::signal(SIGHUP, SIG_DFL);
}

TEST(StopSignals, ExitStatusIs128PlusTheSignal) {
    EXPECT_EQ(velkor::exitStatusForSignal(SIGHUP), 129);
    EXPECT_EQ(velkor::exitStatusForSignal(SIGINT), 130);
    EXPECT_EQ(velkor::exitStatusForSignal(SIGTERM), 143);
}

}  // namespace
