/*
 * Loads the overlay's font as one unit, metrics first and then the picture they describe. A step
 * that fails gives up the whole font, so a returned OverlayFont has both parts and their sizes
 * agree. The result is shared and const; the texture lives as long as its last holder.
 */
#include "render/overlay_font.h"

#include "core/content_warning.h"
#include "core/file_text.h"
#include "scene/texture_loading.h"

#include <optional>
#include <string>

namespace velkor {

namespace {

// Far above the few kilobytes of printable ASCII.
constexpr std::size_t maxMetricsBytes = 64 * 1024;

// A read failure and a parse failure both end in an empty optional with the warning already given,
// so the caller adds none.
std::optional<GlyphMetrics> readMetrics() {
    const FileText file = readFileText(overlayFontMetrics, maxMetricsBytes);
    if (file.problem) {
        warnAboutContent(overlayFontMetrics, *file.problem);
        return std::nullopt;
    }
    ParsedGlyphMetrics parsed = parseGlyphMetrics(file.text);
    if (!parsed.metrics) {
        warnAboutContent(overlayFontMetrics, parsed.problem);
    }
    return parsed.metrics;
}

}  // namespace

std::shared_ptr<const OverlayFont> loadOverlayFont() {
    std::optional<GlyphMetrics> metrics = readMetrics();
    if (!metrics) {
        return nullptr;
    }
    gl::Texture texture = scene::loadTexture(overlayFontPicture, GL_RGBA, GL_BGRA);
    if (!texture) {
        return nullptr;
    }
    GLint width = 0;
    GLint height = 0;
    glGetTextureLevelParameteriv(texture.get(), 0, GL_TEXTURE_WIDTH, &width);
    glGetTextureLevelParameteriv(texture.get(), 0, GL_TEXTURE_HEIGHT, &height);
    // Glyph boxes were checked against the size the text states, not against the picture. Equal
    // sizes carry that check over; otherwise characters would be cut from the wrong places.
    if (width != metrics->pictureWidth || height != metrics->pictureHeight) {
        warnAboutContent(overlayFontPicture, "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                                                 ", " + overlayFontMetrics + " describes " +
                                                 std::to_string(metrics->pictureWidth) + " x " +
                                                 std::to_string(metrics->pictureHeight));
        return nullptr;
    }
    // Text is drawn smaller and larger than the picture holds it, at any position.
    glTextureParameteri(texture.get(), GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTextureParameteri(texture.get(), GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTextureParameteri(texture.get(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTextureParameteri(texture.get(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return std::make_shared<const OverlayFont>(OverlayFont{std::move(texture), *metrics});
}

}  // namespace velkor
