#pragma once
// The fixed layout of the arena: spawn points, the rows of signs, the item pool and the spots
// where items first stand, and the aspect of the match cameras.

#include <glm/glm.hpp>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace velkor {

// The ground: its height image, its width and depth, and its greatest height (metres).
constexpr const char* arenaHeightImage = "content/heightmap.png";
constexpr float arenaTerrainSize = 430.0f;
constexpr float arenaTerrainHeight = 20.0f;

// The four spawn transforms in registration order (corners, each facing the centre).
std::array<glm::mat4, 4> spawnTransforms();

// Local matrices of the 56 signs around the arena, drawing their jitter from `rng` in the
// order sign by sign, row by row.
std::vector<glm::mat4> signTransforms(std::mt19937& rng);

// Model paths of the 20 pool items in pool order.
std::vector<std::string> itemPoolModels();

// Pool position of the duck that stands at the centre in the demo.
constexpr int demoCentreDuck = 18;

// The 13 spots where items stand after set-up, the centre first.
std::array<glm::vec3, 13> itemFieldPositions();

// Width over height of a match camera: two players' viewports are half as high as the window.
float cameraAspect(int windowWidth, int windowHeight, int playerCount);

// Centre of the score digit in the overlay plane for a window of that shape.
glm::vec2 scoreDigitCentre(int windowWidth, int windowHeight);

}  // namespace velkor
