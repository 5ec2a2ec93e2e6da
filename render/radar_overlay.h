#pragma once
// A player's radar: a disc in the bottom left corner of their region with symbols on it, all cut
// from one picture (content/radar.png) and drawn in one go with the overlay program. Like every
// overlay it hangs below the player's camera and draws only in the viewport whose camera is
// the one in the player's slot.

#include "render/gl_handle.h"
#include "render/radar_picture.h"
#include "scene/scene_object.h"

#include <functional>
#include <memory>
#include <vector>

namespace velkor::scene {

class RadarOverlay : public SceneObject {
public:
    // What the radar shows, the disc first; asked each time it draws.
    using Symbols = std::function<std::vector<RadarSymbol>()>;

    // The disc lies in the plane `depth` units in front of the camera.
    RadarOverlay(float depth, ShaderProgram* program, Camera** cameraSlot, Symbols symbols);
    ~RadarOverlay() override;

    void drawDepth(ShaderProgram* program) override;
    void draw(ShaderProgram* program, Camera* camera) override;

    Camera** cameraSlot;
    ShaderProgram* program;
    bool hidden = true;

private:
    void drawSymbols(const Camera& camera);

    float depth_;
    Symbols symbols_;
    gl::VertexArray vertexArray_;
    gl::Buffer vertexBuffer_;
    std::shared_ptr<const gl::Texture> texture_;
};

}  // namespace velkor::scene
