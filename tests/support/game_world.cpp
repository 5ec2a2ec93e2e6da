/*
 * Fills the game's global state, opens the window and builds the scene in the constructor, and
 * takes it all down in the destructor. Because that state is global, two worlds cannot be used
 * side by side. The item lists are gathered afresh from the scene root on each call.
 */
#include "tests/support/game_world.h"

#include "app/match.h"
#include "app/start_settings.h"
#include "app/world_setup.h"
#include "core/game_state.h"
#include "game/item.h"
#include "scene/scene_object.h"

namespace velkor::test {

GameWorld::GameWorld(WorldOptions options) {
    resetGameState();
    // Set after the reset, so it cannot undo them, and before the calls below, which take no
    // arguments and must find them here.
    windowWidth = options.windowWidth;
    windowHeight = options.windowHeight;
    playerCount = options.playerCount;
    botCount = options.bots;
    demoMode = options.demo;
    gamepadMode = options.playerCount > 1;
    updateViewportSize();
    context_ = std::make_unique<GlContext>(options.windowWidth, options.windowHeight);
    soundEngine = &sound_;
    // The switches a match starts with, and the faster passes the tests' image sizes are
    // written for.
    renderSettings = startSettings(QualityLevel::High, {}).render;
    setupScene();
}

GameWorld::~GameWorld() {
    // Runs while the GL context still exists, since GL objects are deleted through it.
    releaseWorld();
    // sound_ dies with this object, so the global pointer must not outlive it.
    soundEngine = nullptr;
    resetGameState();
    context_.reset();
}

std::vector<scene::Item*> GameWorld::allItems() const {
    std::vector<scene::Item*> items;
    // Looks at direct children only; the scene keeps ownership of the items.
    for (const auto& child : sceneRoot->children) {
        if (auto* item = dynamic_cast<scene::Item*>(child.get())) {
            items.push_back(item);
        }
    }
    return items;
}

std::vector<scene::Item*> GameWorld::fieldItems() const {
    std::vector<scene::Item*> shown;
    for (scene::Item* item : allItems()) {
        if (!item->hidden) {
            shown.push_back(item);
        }
    }
    return shown;
}

}  // namespace velkor::test
