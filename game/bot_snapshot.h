#pragma once
// What a computer-driven tank knows at one moment: what a player could see on the screen
// (tanks with their kinds, the item spots and their kinds) and the ground's heights.

#include "game/bot_terrain.h"
#include "game/kind.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace velkor::scene {

struct BotSelf {
    glm::vec3 position{0.0f};
    // The hull's front (its +x axis) in the world.
    glm::vec3 forward{1.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};
    Kind kind = Kind::None;
    // Seconds until the gun may fire again (0 when loaded).
    float reloadLeft = 0.0f;
    // The world's up component of the hull's up axis: 1 upright, 0 on its side, -1 on its roof.
    float upright = 1.0f;
};

struct BotRival {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    Kind kind = Kind::None;
    bool alive = true;
};

// An item standing on the field.
struct BotItem {
    glm::vec3 position{0.0f};
    Kind kind = Kind::None;
};

struct BotSnapshot {
    BotSelf self;
    std::vector<BotRival> rivals;
    std::vector<BotItem> items;
    // The ground; none: flat.
    const BotTerrain* terrain = nullptr;
    // The rival a shot fired now would hit (a ray along the barrel), if any.
    std::optional<int> barrelHit;
    // Where a shot leaves the barrel and which way it flies (zero: unknown).
    glm::vec3 muzzle{0.0f};
    glm::vec3 barrelDirection{0.0f};
};

// What the bot asks of its tank: the same requests a player's input makes.
struct BotCommands {
    float throttle = 0.0f;  // -1 full reverse to 1 full ahead
    float steer = 0.0f;     // -1 full right to 1 full left
    std::optional<glm::vec3> aimPoint;
    bool fire = false;
    // The self-destruct a player has too: for a tank lying on its side or roof.
    bool selfDestruct = false;
};

}  // namespace velkor::scene
