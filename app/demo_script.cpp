/*
 * Holds the demo's scripts as rows of numbers that start with a time in seconds. The rows of each
 * list stand in time order. Each call builds a new copy, so a caller may move the command lists
 * out without harming a later call.
 */
#include "app/demo_script.h"

#include <algorithm>
#include <optional>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace velkor {

namespace {

// The kind is stored as a float because it shares a row with times. Small whole numbers are exact
// in a float, so comparing with == works.
constexpr float swapCamera = static_cast<float>(TimedEventKind::SwapCamera);

}  // namespace

// Swaps build on one another, so changing one alters the later shots. Starting from A, B, C, D,
// player 0 sees C from 0, A from 20, B from 51, C from 55, B from 60, A from 74 and D from 110.
// The two swaps at 60 pass through A to reach B.
std::deque<TimedEvent> demoEventScript() {
    return {{0, swapCamera, 2},  {20, swapCamera, 2}, {51, swapCamera, 1}, {55, swapCamera, 2},
            {60, swapCamera, 1}, {60, swapCamera, 2}, {74, swapCamera, 2}, {110, swapCamera, 3}};
}

float demoEndTime(const std::deque<TimedEvent>& script) {
    std::optional<float> lastCut;
    for (const TimedEvent& event : script) {
        // The size is tested first because a shorter row has no kind to read.
        if (event.size() >= 2 && event[1] == swapCamera) {
            // The first cut is compared with itself, and max keeps the latest time even if rows
            // were out of order. The script above gives 110 + 10 = 120 seconds.
            lastCut = std::max(lastCut.value_or(event[0]), event[0]);
        }
    }
    return lastCut ? *lastCut + demoLastShotSeconds : 0.0f;
}

std::array<DemoCamera, 4> demoCameras() {
    return {DemoCamera{0, 12.0f, {0, 8, 0},
                       {{18, 2, 1, 0.1f}, {20, 0, -1, 0.05f}, {20, 1, 4.25f, 0.01f}, {30.5f, 1, 2, 0.02f},
                        {35, 0, 2, -0.05f}, {40, 2, 1, -0.01f}, {40, 1, 1.57f, 0.02f}, {44, 1, 1.57f, -0.02f},
                        {94, 1, 50, 0.01f}}},
            DemoCamera{1, 6.0f, {0, 8, 0},
                       {{18, 2, 1, 0.1f}, {20, 0, 1, 0.05f}, {20, 1, 6.29f, 0.01f}, {35, 0, 2, -0.05f},
                        {35, 2, 1, 0.01f}, {63, 1, 2.59f, -0.05f}, {63, 0, 10, 0.05f}, {69, 2, 0.3f, 0.01f}}},
            DemoCamera{2, 6.0f, {0, 15, 0},
                       {{0, 0, 10, 0.04f}, {0, 1, 10, 0.01f}, {45, 1, 1.56f, 0.01f}, {57, 1, 3.14f, 3.14f},
                        {87, 1, 50, 0.01f}}},
            DemoCamera{3, 10.0f, {0, 0, 0}, {{110, 1, 50, 0.01f}}}};
}

// Rows hold two or three numbers, so code that reads them must check the length. Slots 0 and 1
// also pick the cameras that populateDemoScene attaches to these tanks.
std::array<DemoTank, 2> demoTanks() {
    return {DemoTank{0, scene::Kind::Paper,
                     {{0, 9},      {34, 9},     {35, 1, 0.4f}, {37, 5, 0.7f}, {37.7f, 6}, {40.5f, 7, 0.7f},
                      {41, 8},     {43.1f, 10}, {45, 9},       {45.5f, 9},    {50, 0},    {53, 0},
                      {53, 1, 0.4f}, {55, 2},   {56, 0},       {59, 0},       {62, 0},    {65, 0},
                      {75, 1, 1},  {75.1f, 5, 0.6f}, {75.5f, 6}, {81, 0},     {85, 5, 1}, {85.7f, 6},
                      {86, 1, 0.15f}, {92.8f, 2, 1}, {98, 10, 1}}},
            DemoTank{1, scene::Kind::Scissors,
                     {{35, 1, 0.4f}, {37, 5, 0.7f}, {37.7f, 6}, {42, 7, 0.4f}, {42.8f, 8},     {42.9f, 2},
                      {45, 9},       {47, 9},       {47.5f, 9}, {49, 0},       {52, 0},        {53, 1, 0.2f},
                      {53.2f, 5, 0.4f}, {53.5f, 10}, {56, 0},   {58, 0},       {61, 0},        {62, 1, 0.2f},
                      {64, 2, 0.2f}, {66, 0},       {69, 0},    {70, 1, 0.7f}, {70, 7, 0.4f},  {71.5f, 10, 0.2f},
                      {72, 0},       {75, 9},       {75.5f, 9}, {78, 0},       {81, 0},        {82, 11}}}};
}

// A point is scaled, then turned, then moved: local (1, 0, 0) becomes (1.5, 0, 0), then (0, 0,
// -1.5), and ends at (140, 5.5, -101.5).
glm::mat4 artInstallationTransform() {
    glm::mat4 transform = glm::translate(glm::mat4(1.0f), glm::vec3(140.0f, 5.5f, -100.0f));
    transform = glm::rotate(transform, glm::half_pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::scale(transform, glm::vec3(1.5f));
}

}  // namespace velkor
