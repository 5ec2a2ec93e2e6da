#include "app/player_overlay.h"

#include "app/arena_layout.h"
#include "core/game_state.h"
#include "render/render_resources.h"
#include "render/ui_object.h"
#include "scene/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string>

namespace velkor {

namespace {

// Overlays sit just in front of the camera; nearer ones are drawn over farther ones.
constexpr float crosshairDepth = -0.51f;
constexpr float digitDepth = -0.505f;
constexpr float signDepth = -0.503f;
constexpr float digitSize = 0.14f;
constexpr float signSize = 1.2f;

glm::mat4 inFrontOfCamera(float depth) {
    return glm::translate(glm::mat4(1.0f), glm::vec3(0.001f, 0.001f, depth));
}

scene::UIObject* makeSign(scene::Camera** cameraSlot, const char* image, int windowWidth, int windowHeight) {
    const float aspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    return new scene::UIObject(inFrontOfCamera(signDepth), uiProgram, cameraSlot, image, signSize * aspect, signSize,
                               0.0f, 0.0f);
}

}  // namespace

scene::UIObject* makeScoreDigit(scene::Camera** cameraSlot, int number, int windowWidth, int windowHeight) {
    const glm::vec2 centre = scoreDigitCentre(windowWidth, windowHeight);
    const std::string image = "content/number" + std::to_string(number) + ".png";
    return new scene::UIObject(inFrontOfCamera(digitDepth), uiProgram, cameraSlot, image, digitSize, digitSize,
                               centre.x, centre.y);
}

void attachPlayerOverlay(PlayerState& player, int windowWidth, int windowHeight) {
    scene::Camera* camera = player.camera;
    auto* crosshair = new scene::Crosshair(inFrontOfCamera(crosshairDepth), uiProgram, &player.camera);
    camera->addChild(crosshair);
    crosshair->setHidden(false);

    for (int number = 0; number < scoreDigitCount; ++number) {
        player.scoreDigits[number] = makeScoreDigit(&player.camera, number, windowWidth, windowHeight);
    }
    player.winnerSign = makeSign(&player.camera, "content/winner.png", windowWidth, windowHeight);
    player.loserSign = makeSign(&player.camera, "content/looser.png", windowWidth, windowHeight);
    player.pausedSign = makeSign(&player.camera, "content/paused.png", windowWidth, windowHeight);

    camera->addChild(player.scoreDigits[0]);
    player.scoreDigits[0]->setHidden(false);
    for (int number = 1; number < scoreDigitCount; ++number) {
        camera->addChild(player.scoreDigits[number]);
    }
    camera->addChild(player.winnerSign);
    camera->addChild(player.loserSign);
    camera->addChild(player.pausedSign);
}

}  // namespace velkor
