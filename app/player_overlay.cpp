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

std::unique_ptr<scene::UIObject> makeSign(scene::Camera** cameraSlot, const char* image, int width, int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return std::make_unique<scene::UIObject>(inFrontOfCamera(signDepth), uiProgram, cameraSlot, image,
                                             signSize * aspect, signSize, 0.0f, 0.0f);
}

}  // namespace

std::unique_ptr<scene::UIObject> makeScoreDigit(scene::Camera** cameraSlot, int number, int width, int height) {
    const glm::vec2 centre = scoreDigitCentre(width, height);
    const std::string image = "content/number" + std::to_string(number) + ".png";
    return std::make_unique<scene::UIObject>(inFrontOfCamera(digitDepth), uiProgram, cameraSlot, image, digitSize,
                                             digitSize, centre.x, centre.y);
}

void attachPlayerOverlay(PlayerState& player, int width, int height) {
    scene::Camera* camera = player.camera;
    camera->adopt(std::make_unique<scene::Crosshair>(inFrontOfCamera(crosshairDepth), uiProgram, &player.camera))
        ->setHidden(false);
    for (int number = 0; number < scoreDigitCount; ++number) {
        player.scoreDigits[number] = camera->adopt(makeScoreDigit(&player.camera, number, width, height));
    }
    player.scoreDigits[0]->setHidden(false);
    player.winnerSign = camera->adopt(makeSign(&player.camera, "content/winner.png", width, height));
    player.loserSign = camera->adopt(makeSign(&player.camera, "content/looser.png", width, height));
    player.pausedSign = camera->adopt(makeSign(&player.camera, "content/paused.png", width, height));
}

}  // namespace velkor
