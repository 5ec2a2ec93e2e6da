#pragma once
// The bookkeeping of a cached shadow map, free of GL. Casters that have stood still for a
// while (terrain, signs, parked tanks) are drawn once into a static map; every frame the
// working map gets back the static depth where moving casters were drawn the frame before,
// and only the moving casters are drawn again. Depth keeps the nearest value whatever the
// order of drawing, so the working map ends up exactly as if everything had been drawn.

#include "render/shadow_casters.h"

#include <glm/glm.hpp>

#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace velkor {

struct TexelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The texels of a square map of `mapSize` that a caster within `radius` of `centre` can touch
// under an orthographic light-space matrix, with a texel of margin; none when it lies wholly
// beside the map. An infinite radius or a projective matrix gives the whole map.
std::optional<TexelRect> casterFootprint(const glm::mat4& lightSpace, glm::vec3 centre, float radius, int mapSize);

// The narrower side of a texel of a square map of `mapSize` under an orthographic light-space
// matrix, in world units; 0 under a projective matrix (no size holds everywhere).
float texelWorldSize(const glm::mat4& lightSpace, int mapSize);

// The square tiles of `tileSize` texels (the last row and column cut at the map's edge) that
// overlap `rect`, as indices row by row; `tilesPerRow` tiles make a row.
std::vector<int> tilesOverlapping(const TexelRect& rect, int tileSize, int tilesPerRow);

// The texels two rectangles share; empty (zero size) when they do not meet.
TexelRect intersection(const TexelRect& a, const TexelRect& b);

struct CasterPose {
    glm::mat4 worldMatrix{1.0f};
    float radius = 0.0f;
    std::optional<CasterBox> box;
    bool operator==(const CasterPose&) const = default;
};

// The texels of a square map of `mapSize` that the hull of `points` covers, `clipFromPoints` taking
// them to the map's clip coordinates, `margin` texels wider on each side and clamped to the map;
// none when the points lie wholly beside the map, all of it when one of them has no finite place.
std::optional<TexelRect> pointsFootprint(const glm::mat4& clipFromPoints, std::span<const glm::vec3> points,
                                         float margin, int mapSize);

// The texels a caster in `pose` can touch: as casterFootprint for its sphere, or, when it has a
// box, for the corners of its box, whichever is narrower on each side.
std::optional<TexelRect> poseFootprint(const glm::mat4& lightSpace, const CasterPose& pose, int mapSize);

enum class ShadowPassKind {
    // No usable static map: clear and draw every caster.
    DrawAll,
    // Draw the casters that stood still into the static map, copy it over, draw the rest.
    Bake,
    // Restore the static depth where the moving casters were, draw the moving casters.
    Reuse,
};

// How a shadow pass takes its casters: as the frames show them moving and resting, or every one
// as standing still (a world just built, before anything in it has moved).
enum class CasterMotion { AsSeen, AllStill };

class ShadowCachePlan {
public:
    // Frames a caster must keep its pose before it joins a static map that still holds.
    static constexpr int stillFramesToBake = 30;
    // Frames a caster (and the light) must keep its pose to go into a new static map when there
    // is none or the last one no longer holds. Such a frame draws everything in any case, so a
    // caster that moves again soon costs nothing extra, and the cheap frames start at once
    // (waiting for a longer rest cost the first half second of every game a full redraw of the
    // map each frame).
    static constexpr int stillFramesToRemake = 1;
    // Frames between two bakes that only add casters which came to rest.
    static constexpr int framesBetweenPromotions = 120;

    // Starts a frame's survey of the casters.
    void beginSurvey(const glm::mat4& lightSpace);
    // One caster seen in this frame's survey.
    void report(const void* caster, const CasterPose& pose);
    // Ends the survey (casters not seen are gone) and says how to draw this frame. A Bake
    // takes the casters at rest as the new static set.
    ShadowPassKind decide();
    // Ends the survey as decide() does, but takes every caster seen, and the light, as resting:
    // a Bake of all of them. For a world just built, before anything in it has moved.
    ShadowPassKind bakeEverything();

    bool isBaked(const void* caster) const { return baked_.contains(caster); }
    // Whether `caster` came into this frame's survey new or in another pose than the frame before.
    bool moved(const void* caster) const;
    // Poses of this frame's casters that are not in the static map.
    std::vector<CasterPose> movingPoses() const;
    // Poses of all of this frame's casters but `except`.
    std::vector<CasterPose> posesExcept(const void* except) const;
    const glm::mat4& lightSpace() const { return light_; }

private:
    struct Tracked {
        CasterPose pose;
        int stillFrames = 0;
        bool seen = false;
    };

    bool staticMapHolds() const;
    void forgetUnseen();

    std::unordered_map<const void*, Tracked> tracked_;
    std::unordered_map<const void*, CasterPose> baked_;
    std::optional<glm::mat4> bakedLight_;
    glm::mat4 light_{0.0f};
    int lightStillFrames_ = -1;
    int framesSinceBake_ = 0;
};

}  // namespace velkor
