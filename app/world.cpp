/*
 * Builds the parts of a match's world one by one and keeps the global pointers in step with their
 * owners. Each create call stores the new object first, then points the global at it.
 */
#include "app/world.h"

#include "core/game_state.h"
#include "physics/bullet_physics.h"
#include "physics/game_map_util.h"
#include "scene/scene_object.h"

namespace velkor {

namespace {

// Points `view` nowhere if it still points at `owned`.
template <typename T>
void forget(T*& view, const std::unique_ptr<T>& owned) {
    // A global that already points at another world's object is left alone.
    if (view == owned.get()) {
        view = nullptr;
    }
}

}  // namespace

World::World() = default;

// This body runs before the members are destroyed, so code that runs during their destruction
// finds these globals null, not dangling.
World::~World() {
    forget(Util::gameMapUtil, arena_);
    forget(sceneRoot, root_);
    forget(gameClock, clock_);
    forget(physics, physics_);
}

BulletPhysics& World::createPhysics(bool debugDraw) {
    physics_ = std::make_unique<BulletPhysics>(debugDraw);
    physics = physics_.get();
    return *physics_;
}

GameClock& World::createClock() {
    clock_ = std::make_unique<GameClock>(GameClock{200, 0.0f});
    gameClock = clock_.get();
    return *clock_;
}

scene::RootObject& World::createSceneRoot(std::vector<ShaderProgram*> shadowPrograms) {
    root_ = std::make_unique<scene::RootObject>(std::move(shadowPrograms));
    sceneRoot = root_.get();
    return *root_;
}

Util::GameMapUtil& World::createArena() {
    arena_ = std::make_unique<Util::GameMapUtil>();
    Util::gameMapUtil = arena_.get();
    return *arena_;
}

}  // namespace velkor
