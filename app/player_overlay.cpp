/*
 * Builds the flat pictures that hang in front of a player's camera and refits them to a window's
 * shape. attachPlayerOverlay makes each object, passes its ownership to the camera through adopt
 * and keeps plain pointers in PlayerState, which fitPlayerOverlay uses later to reach the digits
 * and signs. Both take their sizes from the same two rectangle functions, so a refit gives what a
 * fresh attach at that size would give.
 */
#include "app/player_overlay.h"

#include "app/arena_layout.h"
#include "core/game_state.h"
#include "render/render_resources.h"
#include "render/text_overlay.h"
#include "render/ui_object.h"
#include "scene/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <utility>

namespace velkor {

namespace {

// Overlays sit just in front of the camera; nearer ones are drawn over farther ones.
constexpr float crosshairDepth = -0.51f;
// The camera looks along negative z, so the value closest to zero is in front: signs cover digits,
// and digits cover the crosshair. The radar in app/radar.cpp takes 0.507, between digits and
// crosshair, so keep these values in step with it.
constexpr float digitDepth = -0.505f;
constexpr float signDepth = -0.503f;
constexpr float digitSize = 0.14f;
constexpr float signSize = 1.2f;

glm::mat4 inFrontOfCamera(float depth) {
    return glm::translate(glm::mat4(1.0f), glm::vec3(0.001f, 0.001f, depth));
}

struct OverlayRectangle {
    float width;
    float height;
    float centerX;
    float centerY;
};

// The digits sit in the top right corner, whatever the window's shape.
OverlayRectangle digitRectangle(int width, int height) {
    const glm::vec2 centre = scoreDigitCentre(width, height);
    return {digitSize, digitSize, centre.x, centre.y};
}

// The signs span the window's width.
OverlayRectangle signRectangle(int width, int height) {
    // The casts keep the fraction: at 1280 by 720 the aspect is 1.78 and a sign 2.13 wide and 1.2
    // high, where integer division would give 1.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return {signSize * aspect, signSize, 0.0f, 0.0f};
}

std::unique_ptr<scene::UIObject> makeOverlay(scene::Camera** cameraSlot, float depth, const std::string& image,
                                             OverlayRectangle rectangle) {
    return std::make_unique<scene::UIObject>(inFrontOfCamera(depth), uiProgram, cameraSlot, image, rectangle.width,
                                             rectangle.height, rectangle.centerX, rectangle.centerY);
}

std::unique_ptr<scene::UIObject> makeSign(scene::Camera** cameraSlot, const char* image, int width, int height) {
    return makeOverlay(cameraSlot, signDepth, image, signRectangle(width, height));
}

void reshape(scene::UIObject* overlay, OverlayRectangle rectangle) {
    // A slot that holds no object is skipped, so a player without some of the overlays can still
    // be fitted.
    if (overlay != nullptr) {
        overlay->setRectangle(rectangle.width, rectangle.height, rectangle.centerX, rectangle.centerY);
    }
}

}  // namespace

std::unique_ptr<scene::UIObject> makeScoreDigit(scene::Camera** cameraSlot, int number, int width, int height) {
    // The number becomes part of the file name, 7 giving content/number7.png, so each number below
    // scoreDigitCount needs its own picture.
    const std::string image = "content/number" + std::to_string(number) + ".png";
    return makeOverlay(cameraSlot, digitDepth, image, digitRectangle(width, height));
}

// The player's camera must be set before this call, as it is used at once. The objects are given
// the address of player.camera, not its present value.
void attachPlayerOverlay(PlayerState& player, int width, int height, std::shared_ptr<const OverlayFont> font) {
    scene::Camera* camera = player.camera;
    camera->adopt(std::make_unique<scene::Crosshair>(inFrontOfCamera(crosshairDepth), uiProgram, &player.camera))
        ->setHidden(false);
    for (int number = 0; number < scoreDigitCount; ++number) {
        // The index equals the number shown, so scoreDigits[7] is the picture of 7.
        player.scoreDigits[number] = camera->adopt(makeScoreDigit(&player.camera, number, width, height));
    }
    player.scoreDigits[0]->setHidden(false);
    player.winnerSign = camera->adopt(makeSign(&player.camera, "content/winner.png", width, height));
    player.loserSign = camera->adopt(makeSign(&player.camera, "content/looser.png", width, height));
    player.pausedSign = camera->adopt(makeSign(&player.camera, "content/paused.png", width, height));
    // The font is moved out here, so anything else that needs it must be made before this line.
    player.textOverlay = camera->adopt(std::make_unique<scene::TextOverlay>(uiProgram, &player.camera, std::move(font)));
}

void fitPlayerOverlay(PlayerState& player, int width, int height) {
    for (scene::UIObject* digit : player.scoreDigits) {
        reshape(digit, digitRectangle(width, height));
    }
    for (scene::UIObject* sign : {player.winnerSign, player.loserSign, player.pausedSign}) {
        reshape(sign, signRectangle(width, height));
    }
}

}  // namespace velkor
