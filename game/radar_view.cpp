#include "game/radar_view.h"

#include <cmath>

namespace velkor::scene {

namespace {

// The ground part of a direction, of unit length; none when it points straight up or down.
std::optional<glm::vec2> groundDirection(glm::vec3 direction) {
    const glm::vec2 ground(direction.x, direction.z);
    const float length = glm::length(ground);
    if (!(length > 1e-6f)) {
        return std::nullopt;
    }
    return ground / length;
}

// Up on the radar: where the player looks, else where the hull points, else the world's -z.
glm::vec2 radarUp(const RadarViewer& viewer) {
    if (const std::optional<glm::vec2> look = groundDirection(viewer.look)) {
        return *look;
    }
    return groundDirection(viewer.hullForward).value_or(glm::vec2(0.0f, -1.0f));
}

// A ground offset (x, z) in the radar's turned frame: the right of `up` is (-up.z, up.x), as
// the cross product of the look direction and the world's up gives it.
glm::vec2 turned(glm::vec2 offset, glm::vec2 up) {
    const glm::vec2 right(-up.y, up.x);
    return {glm::dot(offset, right), glm::dot(offset, up)};
}

float hullTurn(const RadarViewer& viewer) {
    const std::optional<glm::vec2> hull = groundDirection(viewer.hullForward);
    if (!hull) {
        return 0.0f;
    }
    const glm::vec2 onRadar = turned(*hull, radarUp(viewer));
    return std::atan2(-onRadar.x, onRadar.y);
}

}  // namespace

std::optional<glm::vec2> radarPoint(const RadarViewer& viewer, glm::vec3 place) {
    const glm::vec2 offset(place.x - viewer.position.x, place.z - viewer.position.z);
    if (!(viewer.reach > 0.0f) || glm::length(offset) > viewer.reach) {
        return std::nullopt;
    }
    return turned(offset, radarUp(viewer)) / viewer.reach;
}

std::vector<RadarMark> radarMarks(const RadarViewer& viewer, std::span<const RadarContact> tanks,
                                  std::span<const RadarSpot> spots) {
    std::vector<RadarMark> marks;
    for (const RadarSpot& spot : spots) {
        if (const std::optional<glm::vec2> at = radarPoint(viewer, spot.position)) {
            const RadarMarkShape shape = spot.item == Kind::None ? RadarMarkShape::Spot : RadarMarkShape::Item;
            marks.push_back({shape, spot.item, *at, 0.0f, false});
        }
    }
    for (const RadarContact& tank : tanks) {
        if (const std::optional<glm::vec2> at = radarPoint(viewer, tank.position)) {
            marks.push_back({RadarMarkShape::Tank, tank.kind, *at, 0.0f, beats(tank.kind, viewer.kind)});
        }
    }
    marks.push_back({RadarMarkShape::Self, viewer.kind, glm::vec2(0.0f), hullTurn(viewer), false});
    return marks;
}

}  // namespace velkor::scene
