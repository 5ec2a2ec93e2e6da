// Computer tanks in the world the game builds: how many may join, where they start, that they
// drive off on the real ground and stay inside the arena, and how a match they win ends and
// starts again for everyone.

#include "app/bot_roster.h"
#include "core/game_state.h"
#include "app/input.h"
#include "app/match.h"
#include "game/bot_tank.h"
#include "game/combat_rules.h"
#include "physics/bullet_physics.h"
#include "render/ui_object.h"
#include "tests/support/game_world.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace {

using velkor::players;
using velkor::test::GameWorld;
using velkor::test::WorldOptions;

TEST(BotRoster, PlayersAndBotsTogetherAreAtMostFour) {
    struct Case {
        int players;
        int bots;
        bool fits;
    };
    const Case cases[] = {{1, 0, true}, {1, 3, true}, {2, 2, true}, {3, 1, true}, {4, 0, true},
                          {2, 3, false}, {3, 2, false}, {4, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " players, " + std::to_string(c.bots) + " bots");
        EXPECT_EQ(!velkor::botCountError(c.players, c.bots).has_value(), c.fits);
    }
    EXPECT_EQ(velkor::botCountError(2, 3).value_or(""),
              "Error: --bots 3: with 2 players at most 2 computer tanks fit (players plus bots at most 4).");
    EXPECT_EQ(velkor::botCountError(4, 1).value_or(""),
              "Error: --bots 1: with 4 players at most 0 computer tanks fit (players plus bots at most 4).");
    EXPECT_EQ(velkor::botCallSign(0), "Bot 1");
    EXPECT_EQ(velkor::botCallSign(2), "Bot 3");
}

// What each slot's tank did over some frames: metres driven while alive (a respawn's jump
// left out) and whether it was alive in the last frame of any stretch.
struct Track {
    std::array<float, 4> driven{};
    std::array<bool, 4> aliveAtSomeFrame{};
};

Track step(float seconds) {
    const float dt = 1.0f / 60.0f;
    Track track;
    std::array<glm::vec3, 4> last{};
    for (int slot = 0; slot < 4; ++slot) {
        last[slot] = players[slot].tank->worldPosition();
    }
    for (float t = 0.0f; t < seconds; t += dt) {
        velkor::updateFrame(dt);
        velkor::physics->step(dt);
        for (int slot = 0; slot < 4; ++slot) {
            const velkor::scene::Tank& tank = *players[slot].tank;
            const glm::vec3 now = tank.worldPosition();
            const float moved = glm::distance(glm::vec2(now.x, now.z), glm::vec2(last[slot].x, last[slot].z));
            track.driven[slot] += !tank.dead && moved < 1.0f ? moved : 0.0f;
            track.aliveAtSomeFrame[slot] = track.aliveAtSomeFrame[slot] || !tank.dead;
            last[slot] = now;
        }
    }
    return track;
}

TEST(BotMatch, BotsTakeTheFreeSpawnsDriveOffAndAWinSendsEveryoneToTheNextMatch) {
    GameWorld world(WorldOptions{1, 3});
    std::set<std::pair<int, int>> corners;
    for (int slot = 0; slot < 4; ++slot) {
        ASSERT_NE(players[slot].tank, nullptr) << "slot " << slot;
        const glm::vec3 p = players[slot].tank->worldPosition();
        corners.insert({p.x > 0.0f ? 1 : -1, p.z > 0.0f ? 1 : -1});
    }
    EXPECT_EQ(corners.size(), 4u) << "two tanks share a spawn corner";
    for (int slot = 1; slot < 4; ++slot) {
        EXPECT_NE(dynamic_cast<velkor::scene::BotTank*>(players[slot].tank), nullptr);
        EXPECT_EQ(players[slot].camera, nullptr);
        EXPECT_EQ(players[slot].winnerSign, nullptr);
    }

    // Ten seconds of play: every bot leaves its corner and none crosses the limit.
    const Track play = step(10.0f);
    for (int slot = 1; slot < 4; ++slot) {
        SCOPED_TRACE("bot slot " + std::to_string(slot));
        EXPECT_GT(play.driven[slot], 25.0f);
        EXPECT_FALSE(velkor::scene::outsideArena(players[slot].tank->worldPosition()));
    }

    // A bot reaches ten: the person sees the loser sign and the bots stop driving.
    players[2].score = 10;
    step(0.5f);
    EXPECT_FALSE(velkor::matchRunning);
    EXPECT_FALSE(players[0].loserSign->hidden);
    EXPECT_TRUE(players[0].winnerSign->hidden);
    for (int slot = 1; slot < 4; ++slot) {
        EXPECT_EQ(players[slot].tank->requestedDrive().engineForce, 0.0f) << "slot " << slot;
        EXPECT_EQ(players[slot].tank->requestedDrive().steering, 0.0f) << "slot " << slot;
    }

    // Enter starts the next match for all four.
    velkor::onKey(nullptr, GLFW_KEY_ENTER, 0, GLFW_PRESS, 0);
    EXPECT_TRUE(velkor::matchRunning);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(players[slot].score, 0) << "slot " << slot;
        EXPECT_TRUE(players[slot].tank->dead) << "slot " << slot;
    }
    EXPECT_TRUE(players[0].loserSign->hidden);
    const Track next = step(4.0f);
    for (int slot = 1; slot < 4; ++slot) {
        EXPECT_TRUE(next.aliveAtSomeFrame[slot]) << "slot " << slot;
        EXPECT_GT(next.driven[slot], 2.0f) << "slot " << slot;
    }
}

}  // namespace
