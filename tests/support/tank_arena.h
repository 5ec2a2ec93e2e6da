#pragma once
// A small world for tank tests: a GL context, a recording sound engine as the game's engine,
// a physics world and a ground of generated heights (flat unless told otherwise). Tanks are
// built and stepped the way the frame loop does it: update, then one physics step.

#include "core/game_state.h"
#include "physics/bullet_physics.h"
#include "physics/game_map_util.h"
#include "scene/heightmap.h"
#include "tests/support/gl_context.h"
#include "tests/support/recording_sound_engine.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velkor::scene {
class Tank;
}

namespace velkor::test {

// A transform at `position` turned by `heading` about +y.
glm::mat4 placeAt(glm::vec3 position, float heading = 0.0f);

// The hull's heading about +y (0 along +x, positive turning towards -z).
float headingOf(const glm::mat4& world);

class TankArena {
public:
    // `groundHeight` maps a world (x, z) to a height in metres (0 to 60); none: flat at 0.
    explicit TankArena(std::function<float(float x, float z)> groundHeight = nullptr);
    // The arena's own terrain from a height image (430 x 430, up to 20 high).
    explicit TankArena(const std::string& heightImagePath);
    ~TankArena();

    // Builds a tank of the given class under the scene root (which owns it).
    template <typename T, typename... Args>
    T* add(Args&&... args) {
        auto* tank = new T(std::forward<Args>(args)...);
        root->addChild(tank);
        return tank;
    }

    scene::Tank* addTank(const glm::mat4& spawn, PlayerState* player);

    // Frames of `dt`: the scene update, then one physics step.
    void run(float seconds, float dt = 1.0f / 60.0f);
    void frame(float dt = 1.0f / 60.0f);

    // The ground's height under (x, z), found with a ray against the static bodies.
    float groundHeightAt(float x, float z) const;

    // One hidden window serves every arena of a test program (opening and closing X
    // connections for each test now and then fails under Xvfb).
    static GlContext& sharedGlContext();

    RecordingSoundEngine sounds;
    std::unique_ptr<BulletPhysics> physics;
    std::unique_ptr<Util::GameMapUtil> mapUtil;
    std::unique_ptr<scene::SceneObject> root;
    scene::Heightmap* ground = nullptr;

private:
    void prepare();
    void addGround(std::unique_ptr<scene::Heightmap> heightmap);
};

}  // namespace velkor::test
