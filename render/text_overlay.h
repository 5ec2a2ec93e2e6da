#pragma once
// The text of one player's region: lines and panels set in the overlay's font, drawn in the
// overlay pass over the crosshair, digits and signs. Like every overlay it hangs below its
// player's camera and draws only in the viewport whose camera is the one in its player's slot.

#include "render/gl_handle.h"
#include "render/overlay_font.h"
#include "render/text_layout.h"
#include "scene/scene_object.h"

#include <memory>

namespace velkor::scene {

class TextOverlay : public SceneObject {
public:
    // Without a font it writes nothing.
    TextOverlay(ShaderProgram* program, Camera** cameraSlot, std::shared_ptr<const OverlayFont> font);
    ~TextOverlay() override;

    // What the region shows from the next frame drawn on (nothing: empty text).
    void show(OverlayText text);
    const OverlayText& shown() const { return text_; }

    void drawDepth(ShaderProgram* program) override;
    void draw(ShaderProgram* program, Camera* camera) override;

private:
    // Sets the quads again when the text or the region's shape changed since they were set.
    void prepareVertices(float aspect);
    void drawVertices(const Camera& camera);

    Camera** cameraSlot_;
    ShaderProgram* program_;
    std::shared_ptr<const OverlayFont> font_;
    OverlayText text_;
    bool textChanged_ = false;
    float laidOutAspect_ = 0.0f;
    GLsizei vertexCount_ = 0;
    gl::VertexArray vertexArray_;
    gl::Buffer vertexBuffer_;
    GLint vertexTintLocation_ = -1;
    GLint textureLocation_ = -1;
};

}  // namespace velkor::scene
