#include "app/demo_script.h"
#include "app/game_loop.h"
#include "core/game_state.h"
#include "scene/camera.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using velkor::players;
using velkor::scene::Camera;

struct Cut {
    float time;  // clock value of the frame whose input made the cut
    int camera;  // 0 A, 1 B, 2 C, 3 D
};

class DemoCuts : public ::testing::Test {
protected:
    void SetUp() override {
        velkor::resetGameState();
        for (int i = 0; i < 4; ++i) {
            cameras[i] = std::make_unique<velkor::scene::ThirdPersonCam>(glm::mat4(1.0f), 0.0f, glm::vec3(0.0f),
                                                                         std::vector<velkor::ShaderProgram*>{},
                                                                         8.0f, 0.0f);
            players[i].camera = cameras[i].get();
        }
        velkor::eventQueue = velkor::demoEventScript();
    }
    void TearDown() override { velkor::resetGameState(); }

    int cameraIn(int slot) const {
        for (int i = 0; i < 4; ++i) {
            if (players[slot].camera == cameras[i].get()) {
                return i;
            }
        }
        return -1;
    }

    std::array<std::unique_ptr<Camera>, 4> cameras;
};

TEST_F(DemoCuts, SlotZeroShowsTheScriptedCamerasAtTheirTimes) {
    // Frames of a quarter second: the clock hits the event times exactly, and an event
    // whose time equals the clock waits for the next frame.
    std::vector<Cut> cuts;
    int shown = cameraIn(0);
    for (int frame = 0; frame <= 480; ++frame) {
        const float clock = static_cast<float>(frame) * 0.25f;
        velkor::runDueEvents(clock);
        if (cameraIn(0) != shown) {
            shown = cameraIn(0);
            cuts.push_back({clock, shown});
        }
    }
    const std::vector<Cut> expected{{0.25f, 2}, {20.25f, 0}, {51.25f, 1}, {55.25f, 2},
                                    {60.25f, 1}, {74.25f, 0}, {110.25f, 3}};
    ASSERT_EQ(cuts.size(), expected.size());
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        EXPECT_FLOAT_EQ(cuts[i].time, expected[i].time) << "cut " << i;
        EXPECT_EQ(cuts[i].camera, expected[i].camera) << "cut " << i;
    }
    EXPECT_TRUE(velkor::eventQueue.empty());
    // D ends in slot 0, A in slot 3.
    EXPECT_EQ(cameraIn(1), 2);
    EXPECT_EQ(cameraIn(2), 1);
    EXPECT_EQ(cameraIn(3), 0);
}

TEST_F(DemoCuts, BothSwapsAtSixtyFireInOneFrameInQueueOrder) {
    velkor::runDueEvents(59.0f);
    ASSERT_EQ(cameraIn(0), 2);  // C, with A in slot 1 and B in slot 2
    ASSERT_EQ(cameraIn(1), 0);
    ASSERT_EQ(cameraIn(2), 1);
    velkor::runDueEvents(60.0f);
    EXPECT_EQ(cameraIn(0), 2);
    velkor::runDueEvents(60.01f);
    // First slot 0 takes slot 1's camera (A), then slot 2's (B).
    EXPECT_EQ(cameraIn(0), 1);
    EXPECT_EQ(cameraIn(1), 2);
    EXPECT_EQ(cameraIn(2), 0);
    EXPECT_EQ(velkor::eventQueue.size(), 2u);
}

TEST(DemoEvents, MalformedEventsAreConsumedWithoutEffect) {
    velkor::resetGameState();
    Camera* const first = reinterpret_cast<Camera*>(0x10);
    players[0].camera = first;
    velkor::eventQueue = {{1.0f, 2.0f}, {1.0f, 2.0f, 7.0f}, {1.0f, 9.0f, 1.0f}, {1.0f, 0.0f}};
    velkor::runDueEvents(2.0f);
    EXPECT_EQ(players[0].camera, first);
    EXPECT_TRUE(velkor::eventQueue.empty());
    velkor::resetGameState();
}

TEST(DemoData, CamerasAndTanksMatchTheirSlots) {
    const auto cameras = velkor::demoCameras();
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(cameras[slot].slot, slot);
        for (const auto& command : cameras[slot].commands) {
            EXPECT_EQ(command.size(), 4u);
        }
    }
    EXPECT_FLOAT_EQ(cameras[0].distance, 12.0f);
    EXPECT_EQ(cameras[2].targetOffset, glm::vec3(0, 15, 0));
    EXPECT_EQ(cameras[3].commands.size(), 1u);

    const auto tanks = velkor::demoTanks();
    EXPECT_EQ(tanks[0].kind, velkor::scene::Kind::Paper);
    EXPECT_EQ(tanks[1].kind, velkor::scene::Kind::Scissors);
    EXPECT_EQ(tanks[0].commands.size(), 27u);
    EXPECT_EQ(tanks[1].commands.size(), 30u);
    for (const auto& tank : tanks) {
        float previous = 0.0f;
        for (const auto& command : tank.commands) {
            ASSERT_GE(command.size(), 2u);
            EXPECT_GE(command[0], previous);
            previous = command[0];
        }
    }
    // The second tank blows itself up at the end of its script.
    EXPECT_EQ(tanks[1].commands.back(), (std::vector<float>{82, 11}));
}

// A recorded demo ends once its last cut has been shown for the last shot's length; other
// events do not count as cuts.
TEST(DemoEnd, LastCameraCutPlusTheLastShot) {
    constexpr float swap = static_cast<float>(velkor::TimedEventKind::SwapCamera);
    constexpr float showDigit = static_cast<float>(velkor::TimedEventKind::ShowDigit);
    EXPECT_FLOAT_EQ(velkor::demoEndTime(velkor::demoEventScript()), 110.0f + velkor::demoLastShotSeconds);
    const struct {
        std::deque<velkor::TimedEvent> script;
        float end;
    } cases[] = {
        {{}, 0.0f},
        {{{5, swap, 1}}, 5.0f + velkor::demoLastShotSeconds},
        {{{30, swap, 1}, {12, swap, 2}, {90, showDigit}}, 30.0f + velkor::demoLastShotSeconds},
        {{{90, showDigit}, {}}, 0.0f},
    };
    for (const auto& testCase : cases) {
        EXPECT_FLOAT_EQ(velkor::demoEndTime(testCase.script), testCase.end);
    }
}

}  // namespace
