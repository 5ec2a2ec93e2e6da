#pragma once
// What a player's radar shows: the tanks and item spots within its reach, turned so that the
// way the player looks points up. Places come out on the radar's disc: radius 1 at the reach,
// x to the right, y up.

#include "game/kind.h"

#include <glm/glm.hpp>

#include <optional>
#include <span>
#include <vector>

namespace velkor::scene {

struct RadarViewer {
    // The player's tank.
    glm::vec3 position{0.0f};
    // Where the player looks and where the tank's hull points; only their ground parts count.
    glm::vec3 look{0.0f, 0.0f, -1.0f};
    glm::vec3 hullForward{0.0f, 0.0f, -1.0f};
    Kind kind = Kind::None;
    // Metres from the centre to the rim.
    float reach = 0.0f;
};

// Another tank that is in play (not a wreck waiting to respawn).
struct RadarContact {
    glm::vec3 position{0.0f};
    Kind kind = Kind::None;
};

// A spot where items stand; Kind::None while it waits for its next item.
struct RadarSpot {
    glm::vec3 position{0.0f};
    Kind item = Kind::None;
};

enum class RadarMarkShape { Spot, Item, Tank, Self };

struct RadarMark {
    RadarMarkShape shape = RadarMarkShape::Spot;
    Kind kind = Kind::None;
    glm::vec2 at{0.0f};
    // Radians counter-clockwise from up: the player's own hull (0 for the other marks).
    float turn = 0.0f;
    // A tank whose shots destroy the player's.
    bool threat = false;
};

// The point of the disc for a place in the world; none beyond the reach (the rim counts).
std::optional<glm::vec2> radarPoint(const RadarViewer& viewer, glm::vec3 place);

// Everything to draw, bottom first: the spots and their items, the other tanks, then the
// player's own tank at the centre.
std::vector<RadarMark> radarMarks(const RadarViewer& viewer, std::span<const RadarContact> tanks,
                                  std::span<const RadarSpot> spots);

}  // namespace velkor::scene
