/*
 * Paints the help picture from back to front and saves it as a file. The background fills each
 * pixel first, then the title, the key blocks and the rules are drawn over it. Everything stands
 * at fixed pixel positions, so one block does not push down the next: a longer key table or a
 * larger row step means moving the blocks below by hand. The key rows come from the tables in
 * help_keys.h, and the kind colours from the same paints the tanks use.
 */
#include "help_image.h"

#include "help_keys.h"
#include "noise.h"
#include "tank_atlas.h"
#include "text.h"

#include <string>
#include <utility>
#include <vector>

namespace velkor::content {

namespace {

const glm::vec3 heading(1.0f, 0.82f, 0.3f);
const glm::vec3 keyColour(0.55f, 0.85f, 1.0f);
const glm::vec3 textColour(0.92f, 0.93f, 0.96f);

// Equal top and bottom colours make the letters one flat colour; helpImage sets them apart for the
// title's gradient.
TextStyle style(const std::string& font, int size, glm::vec3 colour) {
    TextStyle s;
    s.font = font;
    s.pixelSize = size;
    s.top = s.bottom = colour;
    return s;
}

// A titled list of keys and what they do; returns the y below it.
template <std::size_t N>
float keyBlock(Image& image, glm::vec2 at, const std::string& title, const std::array<HelpKey, N>& lines, float keyWidth) {
    drawText(image, title, at, style(boldFont, 27, heading), Anchor::Left);
    // The rows take 42 pixels for the title and 31 each: the ten keyboard rows from 215 end at
    // 567, just above the next block at 575.
    float y = at.y + 42.0f;
    for (const HelpKey& line : lines) {
        drawText(image, std::string(line.key), {at.x, y}, style(boldFont, 22, keyColour), Anchor::Left);
        drawText(image, std::string(line.action), {at.x + keyWidth, y}, style(regularFont, 22, textColour), Anchor::Left);
        y += 31.0f;
    }
    return y;
}

void background(Image& image) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float t = static_cast<float>(y) / image.height;
            // The factor 0.004 stretches one step of the noise over 250 pixels, which gives broad
            // clouds instead of grain.
            const float n = fbm(glm::vec2(x, y) * 0.004f, 4, 5u);
            image.setRgb(x, y, glm::mix(glm::vec3(0.07f, 0.1f, 0.16f), glm::vec3(0.02f, 0.03f, 0.06f), t) * (0.85f + 0.3f * n));
        }
    }
}

// A line of words, the kind names in their kind colours.
void kindLine(Image& image, glm::vec2 at, const std::vector<std::pair<std::string, int>>& words) {
    // x is a running pen: drawText returns how far the word reached, and 14 pixels of space
    // follow. Kind 0 means plain text; other numbers index kindPaints.
    float x = at.x;
    for (const auto& [word, kind] : words) {
        if (kind > 0) {
            TextStyle s = style(boldFont, 28, kindPaints[static_cast<size_t>(kind)].glow);
            s.outline = 2.0f;
            s.outlineColour = glm::vec3(0.0f);
            x += drawText(image, word, {x, at.y}, s, Anchor::Left) + 14.0f;
        } else {
            x += drawText(image, word, {x, at.y}, style(regularFont, 24, textColour), Anchor::Left) + 14.0f;
        }
    }
}

}  // namespace

Image helpImage() {
    Image image(1280, 1080, 3);
    background(image);
    TextStyle title = style(boldFont, 84, glm::vec3(1.0f));
    title.top = glm::vec3(1.0f, 0.95f, 0.6f);
    title.bottom = glm::vec3(0.95f, 0.55f, 0.1f);
    title.outline = 4.0f;
    title.outlineColour = glm::vec3(0.2f, 0.08f, 0.0f);
    // 640 is half the picture's width; this call and the next leave the anchor to drawText's
    // default.
    drawText(image, "VELKOR", {640.0f, 70.0f}, title);
    drawText(image, "Tank battle of rock, paper and scissors", {640.0f, 135.0f}, style(regularFont, 28, textColour));

    keyBlock(image, {70.0f, 215.0f}, "KEYBOARD AND MOUSE (one player)", keyboardHelpKeys, 190.0f);
    keyBlock(image, {70.0f, 575.0f}, "ANY TIME", anyTimeHelpKeys, 190.0f);
    keyBlock(image, {700.0f, 215.0f}, "GAMEPADS (two to four players)", gamepadHelpKeys, 215.0f);
    keyBlock(image, {700.0f, 545.0f}, "F-KEYS", functionHelpKeys, 130.0f);

    // The rules stand low enough to clear the seven lines of the block above.
    drawText(image, "RULES", {70.0f, 834.0f}, style(boldFont, 28, heading), Anchor::Left);
    kindLine(image, {70.0f, 884.0f},
             {{"SCISSORS", 1}, {"cut", 0}, {"PAPER,", 3}, {"  ", 0}, {"PAPER", 3}, {"covers", 0}, {"ROCK,", 2},
              {"  ", 0}, {"ROCK", 2}, {"breaks", 0}, {"SCISSORS.", 1}});
    kindLine(image, {70.0f, 928.0f}, {{"DUCK", 4}, {"beats them all for 13.5 seconds, and no shot can destroy a duck.", 0}});
    const char* rules[] = {
        "Drive through a spinning item to take its kind. A shot destroys a tank only if your kind beats its kind.",
        "Leaving the arena costs a point and the tank. Kill streaks of two to six are announced.",
        "The first player to reach 10 kills wins the match; Enter starts the next one."};
    // Three rules 34 pixels apart stand at 984, 1018 and 1052, which still fits the height of
    // 1080.
    float y = 984.0f;
    for (const char* rule : rules) {
        drawText(image, rule, {70.0f, y}, style(regularFont, 22, textColour), Anchor::Left);
        y += 34.0f;
    }
    return image;
}

void writeHelpImage(const std::filesystem::path& folder) { writeImage(folder / "help.png", helpImage()); }

}  // namespace velkor::content
