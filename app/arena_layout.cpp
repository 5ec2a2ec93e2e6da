/*
 * Works out where things stand in the arena, plus two values that follow from the shape of the
 * window. Nothing here keeps state between calls: the tables are built afresh each time and
 * returned by value. The one random input is the generator passed to signTransforms, which is
 * taken by reference, so the caller's sequence moves on.
 */
#include "app/arena_layout.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace velkor {

namespace {

constexpr float pi = glm::pi<float>();
const glm::vec3 up(0.0f, 1.0f, 0.0f);

// Turns about the object's own origin, then moves it. The other order would swing the position
// around the world's centre.
glm::mat4 placed(glm::vec3 position, float yaw) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), position), yaw, up);
}

}  // namespace

// Each yaw points the local +x axis at the centre: at (145, 145) a yaw of 3/4 pi turns +x to about
// (-0.71, -0.71) in x and z.
std::array<glm::mat4, 4> spawnTransforms() {
    return {placed({145.0f, 8.0f, 145.0f}, 3.0f * pi / 4.0f), placed({145.0f, 8.0f, -145.0f}, -3.0f * pi / 4.0f),
            placed({-145.0f, 8.0f, 145.0f}, pi / 4.0f), placed({-145.0f, 8.0f, -145.0f}, -pi / 4.0f)};
}

std::vector<glm::mat4> signTransforms(std::mt19937& rng) {
    std::uniform_real_distribution<float> sideways(-3.0f, 3.0f);
    std::uniform_real_distribution<float> outwards(-5.0f, 10.0f);
    constexpr float height = 4.5f;
    constexpr float rowDistance = 160.0f;
    std::vector<glm::mat4> signs;
    for (int row = 0; row < 4; ++row) {
        for (int k = -7; k <= 6; ++k) {
            // Three separate statements fix the order of the draws. Inside one expression the
            // order could be unspecified, and the same generator state could give other signs.
            const float a = sideways(rng);
            const float b = outwards(rng);
            const float c = sideways(rng);
            // The unjittered places run from -112 to 96. With up to 3 of jitter each way,
            // neighbours stay about 10 or more apart.
            const float x = 16.0f * static_cast<float>(k) + a;
            const float angle = c / 7.0f;
            glm::vec3 position;
            float yaw = angle;
            // A positive b moves a sign away from the centre in each row, so rows stand 155 to 170
            // out.
            switch (row) {
            case 0:
                position = {x, height, b + rowDistance};
                break;
            case 1:
                position = {x, height, -rowDistance - b};
                break;
            case 2:
                position = {-rowDistance - b, height, x};
                yaw += pi / 2.0f;
                break;
            default:
                position = {b + rowDistance, height, x};
                yaw += pi / 2.0f;
                break;
            }
            signs.push_back(glm::scale(placed(position, yaw), glm::vec3(1.5f)));
        }
    }
    return signs;
}

std::vector<std::string> itemPoolModels() {
    std::vector<std::string> models;
    const auto add = [&models](const char* path, int count) { models.insert(models.end(), count, path); };
    // The order of these calls sets the pool positions: 0-5, 6-11, 12-17, then the ducks at 18 and
    // 19. demoCentreDuck relies on this.
    add("content/sissors.obj", 6);
    add("content/rock.obj", 6);
    add("content/paper.obj", 6);
    add("content/duck.obj", 2);
    return models;
}

std::array<glm::vec3, 13> itemFieldPositions() {
    return {glm::vec3(0, 9, 0),     glm::vec3(83, 10, 76),  glm::vec3(-81, 10, -72), glm::vec3(-83, 10, 70),
            glm::vec3(82, 10, -70), glm::vec3(93, 11, 0),   glm::vec3(103, 11, 0),   glm::vec3(-93, 11, 0),
            glm::vec3(-103, 11, 0), glm::vec3(0, 11, 92),   glm::vec3(0, 11, 80),    glm::vec3(0, 11, -98),
            glm::vec3(0, 11, -86)};
}

float cameraAspect(int windowWidth, int windowHeight, int playerCount) {
    const float aspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    return playerCount == 2 ? aspect * 2.0f : aspect;
}

glm::vec2 scoreDigitCentre(int windowWidth, int windowHeight) {
    return {0.45f * static_cast<float>(windowWidth) / static_cast<float>(windowHeight), 0.45f};
}

}  // namespace velkor
