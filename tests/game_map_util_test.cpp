#include "physics/game_map_util.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using Util::farthestSpawnIndex;
using Util::GameMapUtil;
using velkor::scene::Item;

namespace {

glm::mat4 spawnAt(glm::vec3 position) { return glm::translate(glm::mat4(1.0f), position); }

struct SpawnCase {
    std::string name;
    std::vector<glm::vec3> spawns;
    std::vector<glm::vec3> tanks;
    // Index into spawns, or nullopt when there is no spawn point to choose.
    std::optional<std::size_t> expected;
};

class FarthestSpawn : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(FarthestSpawn, PicksTheSpawnWhoseNearestTankIsFarthest) {
    const SpawnCase& c = GetParam();
    std::vector<glm::mat4> spawns;
    for (const glm::vec3& p : c.spawns) {
        spawns.push_back(spawnAt(p));
    }
    EXPECT_EQ(farthestSpawnIndex(spawns, c.tanks), c.expected);
}

// Each spawn point is scored by its distance to the nearest tank, and the highest score wins. In
// NearestTankDecides the scores are 10 and 5, so index 0 wins, although the summed distances (105
// and 115) would favour index 1. In FourCornersTwoTanks they are about 14, 22, 190 and 180, which
// gives index 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FarthestSpawn,
    ::testing::Values(
        SpawnCase{"NoSpawnPoints", {}, {{0, 0, 0}}, std::nullopt},
        SpawnCase{"NoTanksTakesTheFirst", {{50, 0, 0}, {-50, 0, 0}, {0, 0, 90}}, {}, 0},
        SpawnCase{"TieKeepsTheEarlier", {{10, 0, 0}, {-10, 0, 0}}, {{0, 0, 0}}, 0},
        SpawnCase{"TankOnASpawnPointScoresZero", {{0, 0, 0}, {5, 0, 0}}, {{0, 0, 0}}, 1},
        SpawnCase{"LoneSpawnUnderATankIsStillChosen", {{3, 0, 3}}, {{3, 0, 3}}, 0},
        SpawnCase{"HeightCounts", {{20, 0, 0}, {0, 50, 0}}, {{0, 0, 0}}, 1},
        SpawnCase{"NearestTankDecides", {{0, 0, 0}, {100, 0, 0}}, {{-10, 0, 0}, {95, 0, 0}}, 0},
        SpawnCase{"FourCornersTwoTanks",
                  {{100, 0, 100}, {-100, 0, 100}, {100, 0, -100}, {-100, 0, -100}},
                  {{90, 0, 90}, {-90, 0, 80}},
                  2}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(GameMapUtil, FarthestSpawnPointLeavesTheMatrixAloneWithoutSpawnPoints) {
    GameMapUtil map;
    glm::mat4 out = spawnAt({1, 2, 3});
    const glm::mat4 before = out;
    EXPECT_EQ(&map.farthestSpawnPoint(out), &out);
    EXPECT_EQ(out, before);
}

// The map holds no tanks, so the first spawn point wins. It is rotated as well as moved, so
// copying only its position would fail the comparison.
TEST(GameMapUtil, FarthestSpawnPointCopiesTheWholeTransform) {
    GameMapUtil map;
    const glm::mat4 turned = glm::rotate(spawnAt({7, 1, -4}), 1.2f, glm::vec3(0, 1, 0));
    map.addSpawnPoint(turned);
    map.addSpawnPoint(spawnAt({0, 0, 0}));
    glm::mat4 out(1.0f);
    map.farthestSpawnPoint(out);
    EXPECT_EQ(out, turned);
}

// Items are only handed around by pointer; the pool never looks at them.
struct ItemPool {
    std::array<int, 20> storage{};
    // Gives each index its own address, which is enough to compare pointers. No Item lives there,
    // so the result must not be dereferenced.
    Item* item(int i) { return reinterpret_cast<Item*>(&storage[static_cast<std::size_t>(i)]); }
    void fill(GameMapUtil& map) {
        for (int i = 0; i < 20; ++i) {
            map.addIdleItem(item(i));
        }
    }
};

TEST(GameMapUtil, TakeIdleItemAtMovesTheLaterItemsForward) {
    GameMapUtil map;
    ItemPool pool;
    pool.fill(map);
    EXPECT_EQ(map.takeIdleItemAt(18), pool.item(18));
    // Checked with ASSERT because the indexing below relies on 19 entries being left.
    ASSERT_EQ(map.idleItems.size(), 19u);
    EXPECT_EQ(map.idleItems[17], pool.item(17));
    EXPECT_EQ(map.idleItems[18], pool.item(19));
}

TEST(GameMapUtil, TakingPastTheEndIsAnOutOfRangeError) {
    GameMapUtil map;
    EXPECT_THROW(map.takeRandomIdleItem(), std::out_of_range);
    ItemPool pool;
    pool.fill(map);
    // The valid indices are 0 to 19, so 20 is the first one past the end; the failed take must
    // leave the pool whole.
    EXPECT_THROW(map.takeIdleItemAt(20), std::out_of_range);
    EXPECT_EQ(map.idleItems.size(), 20u);
}

TEST(GameMapUtil, RandomTakesDrainThePoolOnceEach) {
    GameMapUtil map;
    ItemPool pool;
    pool.fill(map);
    std::set<Item*> taken;
    for (int i = 0; i < 20; ++i) {
        taken.insert(map.takeRandomIdleItem());
    }
    // The set swallows duplicates, so 20 entries mean no item was handed out twice.
    EXPECT_EQ(taken.size(), 20u);
    EXPECT_TRUE(map.idleItems.empty());
}

TEST(GameMapUtil, QuickSuccessivePicksDoNotAlwaysTakeTheSamePosition) {
    GameMapUtil map;
    ItemPool pool;
    pool.fill(map);
    std::set<Item*> picks;
    // Take and give back, as a replaced item does, many times within the same second.
    for (int i = 0; i < 50; ++i) {
        Item* item = map.takeRandomIdleItem();
        picks.insert(item);
        map.addIdleItem(item);
    }
    EXPECT_GT(picks.size(), 1u);
    EXPECT_EQ(map.idleItems.size(), 20u);
}

}  // namespace
