/*
 * Draws the flat pictures shown over the game: score numbers, result and pause signs, a crosshair
 * and a particle sprite. Each function starts from a picture with a uniform colour and adds its
 * shapes or text, back to front. The signs share one layout of ribbon, large word and small line,
 * while the crosshair and the sprite are computed per pixel from distances. writeOverlayImages
 * fixes the file names.
 */
#include "overlay_images.h"

#include "noise.h"
#include "text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace velkor::content {

namespace {

// Sets only the colour channels and leaves alpha as the new image has it. Giving the background
// the outline's colour keeps a foreign tint out of the edges when a texture filter mixes
// neighbouring texels.
Image transparent(int width, int height, glm::vec3 colour) {
    Image image(width, height, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* p = image.at(x, y);
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
        }
    }
    return image;
}

// A soft dark ribbon behind banner text keeps it readable over sky and ground alike.
void ribbon(Image& image, float top, float bottom, float opacity) {
    for (int y = 0; y < image.height; ++y) {
        const float fy = static_cast<float>(y);
        // The second ramp has its edges in falling order. For top 150 and bottom 362 the ribbon
        // fades in from row 120, is full from 150 to 362 and is gone at 392.
        const float inside = smoothstep(top - 30.0f, top, fy) * smoothstep(bottom + 30.0f, bottom, fy);
        for (int x = 0; x < image.width; ++x) {
            const float fx = static_cast<float>(x) / image.width;
            // The same trick sideways: full strength between 20 and 80 percent of the width,
            // fading to nothing at both ends.
            const float across = smoothstep(0.0f, 0.2f, fx) * smoothstep(1.0f, 0.8f, fx);
            blendPixel(image, x, y, glm::vec3(0.02f, 0.02f, 0.05f), inside * across * opacity);
        }
    }
}

}  // namespace

Image scoreDigit(int score) {
    const int size = 256;
    const glm::vec3 outline(0.04f, 0.05f, 0.1f);
    Image image = transparent(size, size, outline);
    TextStyle style;
    style.pixelSize = 200;
    style.top = glm::vec3(1.0f);
    style.bottom = glm::vec3(0.72f, 0.82f, 1.0f);
    style.outline = 9.0f;
    style.outlineColour = outline;
    style.shadowOffset = {5.0f, 6.0f};
    style.shadowOpacity = 0.45f;
    const std::string text = std::to_string(score);
    // Shrinks the font in steps of 8 until the text is at most 216 pixels wide, which leaves 20
    // pixels on either side for outline and shadow. Longer numbers end up smaller than single
    // digits.
    while (textWidth(text, style) > size - 40) {
        style.pixelSize -= 8;
    }
    drawText(image, text, {size * 0.5f, size * 0.5f}, style);
    return image;
}

Image resultBanner(bool winner) {
    const int width = 1024, height = 512;
    const glm::vec3 outline = winner ? glm::vec3(0.25f, 0.12f, 0.0f) : glm::vec3(0.2f, 0.0f, 0.0f);
    Image image = transparent(width, height, outline);
    // Drawn before the text, since it would otherwise darken the letters. Its rows 150 to 362 lie
    // evenly around the middle row 256.
    ribbon(image, 150.0f, 362.0f, 0.55f);
    TextStyle style;
    style.pixelSize = 190;
    style.top = winner ? glm::vec3(1.0f, 0.95f, 0.5f) : glm::vec3(1.0f, 0.45f, 0.38f);
    style.bottom = winner ? glm::vec3(0.95f, 0.55f, 0.08f) : glm::vec3(0.62f, 0.04f, 0.04f);
    style.outline = 10.0f;
    style.outlineColour = outline;
    style.shadowOffset = {7.0f, 8.0f};
    style.shadowOpacity = 0.5f;
    const std::string word = winner ? "WINNER" : "LOSER";
    drawText(image, word, {width * 0.5f, height * 0.5f}, style);
    // Copying the style keeps the outline colour and shadow of the large word; only size, outline
    // width and fill change.
    TextStyle small = style;
    small.pixelSize = 46;
    small.outline = 5.0f;
    small.top = small.bottom = glm::vec3(0.95f);
    drawText(image, winner ? "Ten kills - the arena is yours!" : "Press Enter for a new match",
             {width * 0.5f, height * 0.5f + 140.0f}, small);
    if (winner) {
        TextStyle star = style;
        star.pixelSize = 110;
        // Measured with the word's own style, not the star's. A word 700 pixels wide puts the
        // stars at 512 - 440 = 72 and 512 + 440 = 952.
        const float half = textWidth(word, style) * 0.5f;
        for (float side : {-1.0f, 1.0f}) {
            drawText(image, "\u2605", {width * 0.5f + side * (half + 90.0f), height * 0.5f}, star);
        }
    }
    return image;
}

Image pausedSign() {
    const int width = 1024, height = 512;
    const glm::vec3 outline(0.02f, 0.06f, 0.18f);
    Image image = transparent(width, height, outline);
    ribbon(image, 150.0f, 362.0f, 0.55f);
    TextStyle style;
    style.pixelSize = 190;
    style.top = glm::vec3(0.85f, 0.95f, 1.0f);
    style.bottom = glm::vec3(0.3f, 0.62f, 1.0f);
    style.outline = 10.0f;
    style.outlineColour = outline;
    style.shadowOffset = {7.0f, 8.0f};
    style.shadowOpacity = 0.5f;
    drawText(image, "PAUSED", {width * 0.5f, height * 0.5f}, style);
    TextStyle small = style;
    small.pixelSize = 46;
    small.outline = 5.0f;
    small.top = small.bottom = glm::vec3(0.95f);
    // Row 396 lies just below the ribbon's fade, which ends at 392.
    drawText(image, "Press P or Start to play on", {width * 0.5f, height * 0.5f + 140.0f}, small);
    return image;
}

Image crosshair() {
    const int size = 128;
    const glm::vec3 dark(0.0f, 0.0f, 0.05f);
    Image image = transparent(size, size, dark);
    const glm::vec2 centre(size * 0.5f);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Adding 0.5 samples pixel centres. The middle, 64, falls between pixels 63 and 64, so
            // the figure is symmetric.
            const glm::vec2 p = glm::vec2(x + 0.5f, y + 0.5f) - centre;
            const float r = glm::length(p);
            // Distance to the ink: a ring broken by four gaps, four ticks pointing in, a dot.
            const float angle = std::atan2(p.y, p.x);
            // The remainder is the signed angle to the nearest axis, at most 45 degrees either
            // way; times r it becomes an arc length in pixels, so the gaps keep their width at any
            // radius.
            const float gap = std::abs(std::remainder(angle, 1.5707963f)) * r;
            // Negative inside the band from radius 36 to 40.
            float ring = std::abs(r - 38.0f) - 2.0f;
            if (gap < 9.0f) {
                // On an axis the gap is 0 and the distance becomes at least 9, well outside the
                // ink; it falls to 0 at the edge of the gap.
                ring = std::max(ring, 9.0f - gap);
            }
            const glm::vec2 a = glm::abs(p);
            // Taking absolute values folds the four ticks into two boxes, each 3 pixels wide and
            // reaching from 22 to 44 pixels off the centre. The larger of the two side distances
            // is negative only inside a box.
            const float tick = std::min(std::max(std::abs(a.x) - 1.5f, std::abs(a.y - 33.0f) - 11.0f),
                                        std::max(std::abs(a.y) - 1.5f, std::abs(a.x - 33.0f) - 11.0f));
            const float dot = r - 3.0f;
            // The smallest distance joins the three shapes into one.
            const float ink = std::min({ring, tick, dot});
            const float fill = smoothstep(0.7f, -0.7f, ink);
            const float border = smoothstep(3.2f, 1.8f, ink);
            // The dark border reaches about 3 pixels beyond the ink and also lies under it, so the
            // white fill has to be blended second.
            blendPixel(image, x, y, dark, border * 0.8f);
            blendPixel(image, x, y, glm::vec3(1.0f), fill);
        }
    }
    return image;
}

Image particleSprite() {
    const int size = 64;
    Image image = transparent(size, size, glm::vec3(1.0f));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p = (glm::vec2(x + 0.5f, y + 0.5f) - glm::vec2(size * 0.5f)) / (size * 0.5f);
            const float r = glm::length(p);
            // A firm round core with a short falloff: hard, but not aliased.
            const float alpha = smoothstep(1.0f, 0.78f, r) * (0.7f + 0.3f * (1.0f - r * r));
            float* texel = image.at(x, y);
            texel[3] = std::max(alpha, 0.0f);
        }
    }
    return image;
}

void writeOverlayImages(const std::filesystem::path& folder) {
    // Score 10 is included, which makes eleven pictures, number0.png to number10.png.
    for (int score = 0; score <= 10; ++score) {
        writeImage(folder / ("number" + std::to_string(score) + ".png"), scoreDigit(score));
    }
    writeImage(folder / "winner.png", resultBanner(true));
    writeImage(folder / "looser.png", resultBanner(false));
    writeImage(folder / "paused.png", pausedSign());
    writeImage(folder / "crosshair.png", crosshair());
    writeImage(folder / "particle_hard.png", particleSprite());
}

}  // namespace velkor::content
