/*
 * Decides frame by frame whether a static shadow map can be kept, and works out which texels
 * casters may touch. A frame runs in a fixed order: beginSurvey() clears the seen marks, report()
 * updates the count of still frames for each caster, then decide() or bakeEverything() drops the
 * unseen ones and picks the kind of pass. The pose queries read the sets that this choice leaves
 * behind, so they belong after it. The footprint functions keep no state; they turn spheres, boxes
 * and points into texel rectangles clamped to the map.
 */
#include "render/shadow_cache_plan.h"

#include "scene/view_culling.h"

#include <algorithm>
#include <cmath>

namespace velkor {

namespace {

// glm indexes columns first, so this reads the bottom row. With 0, 0, 0, 1 there, a point keeps w
// = 1 and its clip x and y need no divide.
bool isAffine(const glm::mat4& m) { return m[0][3] == 0.0f && m[1][3] == 0.0f && m[2][3] == 0.0f && m[3][3] == 1.0f; }

// How far a unit step in any direction can move the given clip coordinate.
float rowLength(const glm::mat4& m, int row) { return glm::length(glm::vec3(m[0][row], m[1][row], m[2][row])); }

struct Span {
    int begin;
    int end;
};

// Texels [begin, end) covered by the clip-space interval [from, to], `margin` texels wider on
// each side, clamped to the map.
Span texelSpan(float from, float to, float margin, int mapSize) {
    // With a map of 1024 and [-0.1, 0.1], scale is 512, the ends fall at 460.8 and 563.2, and a
    // margin of 1 gives [459, 565).
    const float scale = 0.5f * static_cast<float>(mapSize);
    const float low = std::floor((from + 1.0f) * scale) - margin;
    const float high = std::ceil((to + 1.0f) * scale) + margin;
    const float size = static_cast<float>(mapSize);
    // Clamped while still float, since casting a value beyond int's range is undefined. An
    // interval wholly beside the map puts both ends on the same edge, which callers read as empty.
    return {static_cast<int>(std::clamp(low, 0.0f, size)), static_cast<int>(std::clamp(high, 0.0f, size))};
}

}  // namespace

float texelWorldSize(const glm::mat4& lightSpace, int mapSize) {
    // The longer row packs more clip space into a world unit, so it gives the narrower side of the
    // texel. Rows of length 0.02 on a map of 1000 give 2 / (0.02 * 1000) = 0.1 units.
    const float across = std::max(rowLength(lightSpace, 0), rowLength(lightSpace, 1));
    if (!isAffine(lightSpace) || !(across > 0.0f) || !std::isfinite(across) || mapSize <= 0) {
        return 0.0f;
    }
    // Clip space spans 2 across the map's texels.
    return 2.0f / (across * static_cast<float>(mapSize));
}

std::optional<TexelRect> casterFootprint(const glm::mat4& lightSpace, glm::vec3 centre, float radius, int mapSize) {
    if (!std::isfinite(radius) || !isAffine(lightSpace)) {
        return TexelRect{0, 0, mapSize, mapSize};
    }
    const glm::vec4 clip = lightSpace * glm::vec4(centre, 1.0f);
    if (!std::isfinite(clip.x) || !std::isfinite(clip.y)) {
        return TexelRect{0, 0, mapSize, mapSize};
    }
    // A sphere reaches radius times the row's length along a clip axis, whichever way the light is
    // turned.
    const float extentX = radius * rowLength(lightSpace, 0);
    const float extentY = radius * rowLength(lightSpace, 1);
    const Span x = texelSpan(clip.x - extentX, clip.x + extentX, 1.0f, mapSize);
    const Span y = texelSpan(clip.y - extentY, clip.y + extentY, 1.0f, mapSize);
    if (x.end <= x.begin || y.end <= y.begin) {
        return std::nullopt;
    }
    return TexelRect{x.begin, y.begin, x.end - x.begin, y.end - y.begin};
}

std::optional<TexelRect> pointsFootprint(const glm::mat4& clipFromPoints, std::span<const glm::vec3> points,
                                         float margin, int mapSize) {
    const TexelRect whole{0, 0, mapSize, mapSize};
    glm::vec2 low(INFINITY);
    glm::vec2 high(-INFINITY);
    for (const glm::vec3& point : points) {
        const glm::vec4 clip = clipFromPoints * glm::vec4(point, 1.0f);
        low = glm::min(low, glm::vec2(clip));
        high = glm::max(high, glm::vec2(clip));
    }
    // An empty span also ends here, because low and high keep their starting infinities.
    if (!std::isfinite(low.x) || !std::isfinite(low.y) || !std::isfinite(high.x) || !std::isfinite(high.y)) {
        return whole;
    }
    const Span x = texelSpan(low.x, high.x, margin, mapSize);
    const Span y = texelSpan(low.y, high.y, margin, mapSize);
    if (x.end <= x.begin || y.end <= y.begin) {
        return std::nullopt;
    }
    return TexelRect{x.begin, y.begin, x.end - x.begin, y.end - y.begin};
}

std::optional<TexelRect> poseFootprint(const glm::mat4& lightSpace, const CasterPose& pose, int mapSize) {
    const std::optional<TexelRect> sphere =
        casterFootprint(lightSpace, glm::vec3(pose.worldMatrix[3]), pose.radius, mapSize);
    // An infinite radius gives the whole map as the sphere's footprint, which the box may still
    // narrow below.
    if (!sphere || !pose.box || !isAffine(lightSpace)) {
        return sphere;
    }
    const std::optional<TexelRect> box =
        pointsFootprint(lightSpace * pose.worldMatrix, scene::boxCorners(pose.box->low, pose.box->high), 1.0f, mapSize);
    if (!box) {
        return std::nullopt;
    }
    // The caster lies inside both shapes, so it can only touch texels that both footprints
    // contain.
    const TexelRect narrower = intersection(*sphere, *box);
    if (narrower.width <= 0 || narrower.height <= 0) {
        return std::nullopt;
    }
    return narrower;
}

std::vector<int> tilesOverlapping(const TexelRect& rect, int tileSize, int tilesPerRow) {
    std::vector<int> tiles;
    if (rect.width <= 0 || rect.height <= 0) {
        return tiles;
    }
    // The last covered texel is x + width - 1. With tiles of 256, x = 200 and width 56 end at
    // texel 255 in column 0, while width 57 reaches column 1.
    const int lastColumn = std::min((rect.x + rect.width - 1) / tileSize, tilesPerRow - 1);
    const int lastRow = std::min((rect.y + rect.height - 1) / tileSize, tilesPerRow - 1);
    for (int row = rect.y / tileSize; row <= lastRow; ++row) {
        for (int column = rect.x / tileSize; column <= lastColumn; ++column) {
            tiles.push_back(row * tilesPerRow + column);
        }
    }
    return tiles;
}

TexelRect intersection(const TexelRect& a, const TexelRect& b) {
    const int x = std::max(a.x, b.x);
    const int y = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int top = std::min(a.y + a.height, b.y + b.height);
    if (right <= x || top <= y) {
        return TexelRect{x, y, 0, 0};
    }
    return TexelRect{x, y, right - x, top - y};
}

void ShadowCachePlan::beginSurvey(const glm::mat4& lightSpace) {
    // The count starts at -1, so the first survey takes its light as new whatever light_ holds.
    if (lightStillFrames_ >= 0 && lightSpace == light_) {
        ++lightStillFrames_;
    } else {
        light_ = lightSpace;
        lightStillFrames_ = 0;
    }
    for (auto& [caster, tracked] : tracked_) {
        tracked.seen = false;
    }
}

void ShadowCachePlan::report(const void* caster, const CasterPose& pose) {
    const auto [entry, added] = tracked_.try_emplace(caster, Tracked{pose, 0, true});
    Tracked& tracked = entry->second;
    // Only a caster's first report in a survey counts. A second one would raise stillFrames twice
    // in one frame, or reset it if the pose differed.
    if (added || tracked.seen) {
        tracked.seen = true;
        return;
    }
    tracked.seen = true;
    if (tracked.pose == pose) {
        ++tracked.stillFrames;
    } else {
        tracked.pose = pose;
        tracked.stillFrames = 0;
    }
}

// Poses and light are compared exactly, and a baked caster that is gone breaks the map too. Call
// after forgetUnseen(), or a vanished caster would still be found with its old pose.
bool ShadowCachePlan::staticMapHolds() const {
    if (!bakedLight_ || *bakedLight_ != light_) {
        return false;
    }
    return std::all_of(baked_.begin(), baked_.end(), [this](const auto& entry) {
        const auto tracked = tracked_.find(entry.first);
        return tracked != tracked_.end() && tracked->second.pose == entry.second;
    });
}

void ShadowCachePlan::forgetUnseen() {
    std::erase_if(tracked_, [](const auto& entry) { return !entry.second.seen; });
}

// Still counts are left alone. The next decide() can reuse this map even so, since
// staticMapHolds() looks at poses and not at counts.
ShadowPassKind ShadowCachePlan::bakeEverything() {
    forgetUnseen();
    baked_.clear();
    for (const auto& [caster, tracked] : tracked_) {
        baked_.emplace(caster, tracked.pose);
    }
    bakedLight_ = light_;
    framesSinceBake_ = 0;
    return ShadowPassKind::Bake;
}

ShadowPassKind ShadowCachePlan::decide() {
    forgetUnseen();
    ++framesSinceBake_;
    const bool holds = staticMapHolds();
    // In a new world the first frame has counts of 0 and draws all, the second reaches 1 and
    // bakes, and the third can reuse. From then on a newcomer needs 30 still frames to join.
    const int stillFrames = holds ? stillFramesToBake : stillFramesToRemake;
    std::unordered_map<const void*, CasterPose> resting;
    for (const auto& [caster, tracked] : tracked_) {
        if (tracked.stillFrames >= stillFrames) {
            resting.emplace(caster, tracked.pose);
        }
    }
    // While the map holds, everything in it is still at rest, so more resting casters means
    // new ones came to rest.
    const bool promote = holds && framesSinceBake_ >= framesBetweenPromotions && resting.size() > baked_.size();
    // The light must have rested as long as the casters. While it keeps changing, the map neither
    // holds nor gets baked, and each frame draws everything.
    if (lightStillFrames_ >= stillFrames && !resting.empty() && (!holds || promote)) {
        baked_ = std::move(resting);
        bakedLight_ = light_;
        framesSinceBake_ = 0;
        return ShadowPassKind::Bake;
    }
    return holds ? ShadowPassKind::Reuse : ShadowPassKind::DrawAll;
}

// Zero means that report() added the caster or reset its count in this survey.
bool ShadowCachePlan::moved(const void* caster) const {
    const auto tracked = tracked_.find(caster);
    return tracked != tracked_.end() && tracked->second.stillFrames == 0;
}

// This includes casters that stand still but have not been baked yet, such as one at rest for 10
// frames while the map holds.
std::vector<CasterPose> ShadowCachePlan::movingPoses() const {
    std::vector<CasterPose> poses;
    for (const auto& [caster, tracked] : tracked_) {
        if (!baked_.contains(caster)) {
            poses.push_back(tracked.pose);
        }
    }
    return poses;
}

// A pointer that matches no tracked caster leaves nothing out.
std::vector<CasterPose> ShadowCachePlan::posesExcept(const void* except) const {
    std::vector<CasterPose> poses;
    for (const auto& [caster, tracked] : tracked_) {
        if (caster != except) {
            poses.push_back(tracked.pose);
        }
    }
    return poses;
}

}  // namespace velkor
