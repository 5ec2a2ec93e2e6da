#pragma once
// The one owner of a match's world: the physics world, the game clock, the scene tree and the
// arena's bookkeeping. The members are declared in the order the set-up builds them, so they are
// destroyed in the order shutdown needs: the arena's lists, the scene tree (whose bodies leave
// the physics world), the clock, and the physics world last. The globals the game code reads
// (`physics`, `gameClock`, `sceneRoot`, `Util::gameMapUtil`) only point at these members.

#include <memory>
#include <vector>

namespace Util {
class GameMapUtil;
}

namespace velkor {

class BulletPhysics;
class ShaderProgram;
struct GameClock;

namespace scene {
class RootObject;
}

class World {
public:
    World();
    // Clears the globals that point here, then the members go in reverse order.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Each step builds one member and points its global at it.
    BulletPhysics& createPhysics(bool debugDraw);
    GameClock& createClock();
    scene::RootObject& createSceneRoot(std::vector<ShaderProgram*> shadowPrograms);
    Util::GameMapUtil& createArena();

private:
    std::unique_ptr<BulletPhysics> physics_;
    std::unique_ptr<GameClock> clock_;
    std::unique_ptr<scene::RootObject> root_;
    std::unique_ptr<Util::GameMapUtil> arena_;
};

}  // namespace velkor
