#pragma once
// The whole game world built by the real scene set-up in a hidden window, for tests that
// need tanks, items and overlays as the game makes them. Sounds go to a recording engine.
// Needs the build folder's shaders/ and content/ (tests run there).

#include "tests/support/gl_context.h"
#include "tests/support/recording_sound_engine.h"

#include <memory>
#include <vector>

namespace velkor::scene {
class Item;
}

namespace velkor::test {

struct WorldOptions {
    int playerCount = 1;
    // Computer tanks after the players.
    int bots = 0;
    bool demo = false;
    int windowWidth = 1024;
    int windowHeight = 768;
};

class GameWorld {
public:
    explicit GameWorld(WorldOptions options = {});
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    RecordingSoundEngine& sound() { return sound_; }
    GlContext& context() { return *context_; }

    // The items hanging below the root, shown ones only or all.
    std::vector<scene::Item*> fieldItems() const;
    std::vector<scene::Item*> allItems() const;

private:
    std::unique_ptr<GlContext> context_;
    RecordingSoundEngine sound_;
};

}  // namespace velkor::test
