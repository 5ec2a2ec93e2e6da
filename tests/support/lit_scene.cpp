/*
 * Builds a small scene with its own shader program, draws it into off-screen textures and reads
 * them back as bytes. The constructor needs a current GL context and prepares models, lights,
 * camera and framebuffer. A test that wants shadows calls renderShadowMaps before renderView, then
 * readTarget; pixelOf and shadowOfBoxCentre tell it which pixels to look at. The program is shared
 * by the whole scene, and the framebuffer by drawing and reading.
 */
#include "tests/support/lit_scene.h"

#include "core/game_state.h"
#include "render/light.h"
#include "render/light_manager.h"
#include "scene/object.h"
#include "scene/scene_object.h"
#include "tests/support/test_images.h"

#include <glm/gtc/matrix_transform.hpp>

#include <stdexcept>

namespace velkor::test {

FixedCamera::FixedCamera(glm::vec3 eye, glm::vec3 target, const glm::mat4& projectionMatrix,
                         std::vector<ShaderProgram*> shaders)
    : Camera(glm::translate(glm::mat4(1.0f), eye), projectionMatrix, std::move(shaders)), target_(target) {}

// The up vector is fixed to +y, so the eye must not be straight above or below the target, where
// lookAt has no defined sideways direction.
glm::mat4 FixedCamera::getView() const { return glm::lookAt(worldPosition(), target_, glm::vec3(0.0f, 1.0f, 0.0f)); }

std::array<std::uint8_t, 4> RgbaImage::at(int x, int y) const {
    const std::size_t offset = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixels[offset], pixels[offset + 1], pixels[offset + 2], pixels[offset + 3]};
}

namespace {

// The sun shines from here towards the origin; shadowOfBoxCentre relies on the same position as
// the light made in the constructor.
const glm::vec3 sunPosition(100.0f, 100.0f, -200.0f);

std::string writeBoxModel(const TempModelFolder& folder, const std::string& name, glm::vec3 low, glm::vec3 high,
                          const std::string& image) {
    // One name serves for both files, the object and the material entry, so the models in the
    // shared folder stay apart as long as their names differ.
    ObjWriter obj;
    obj.materialLibrary(name + ".mtl");
    obj.object(name, name);
    obj.box(low, high);
    folder.writeMaterials(name + ".mtl", {name, image});
    return folder.writeText(name + ".obj", obj.text());
}

gl::Texture makeTarget(GLenum internalFormat) {
    gl::Texture texture = gl::genTexture();
    glBindTexture(GL_TEXTURE_2D, texture.get());
    // Allocates a single level with fixed size and format, so each target matches the viewport
    // that renderView sets.
    glTexStorage2D(GL_TEXTURE_2D, 1, internalFormat, LitScene::size, LitScene::size);
    return texture;
}

}  // namespace

LitScene::LitScene() {
    // Comes first because the root, models, lights and camera all take a pointer to it.
    program = std::make_unique<ShaderProgram>("shaders/fragment.frag", "shaders/vertex.vert");
    root = std::make_unique<scene::RootObject>(std::vector<ShaderProgram*>{program.get()});
    folder.writeColorImage("ground.png", 16, 170, 170, 170);
    folder.writeColorImage("crate.png", 16, 200, 60, 40);
    // The slab's top lies at y = 0, the height at which shadowOfBoxCentre meets the ground.
    const std::string ground =
        writeBoxModel(folder, "ground", glm::vec3(-30, -1, -30), glm::vec3(30, 0, 30), "ground.png");
    const std::string crate = writeBoxModel(folder, "crate", glm::vec3(-1.5f), glm::vec3(1.5f), "crate.png");
    root->addChild(new scene::Object(program.get(), ground, glm::mat4(1.0f), 0.0f));
    // The crate is modelled around its own origin and then lifted by boxHeight, so it spans y from
    // 2.5 to 5.5 and leaves a gap above the ground.
    root->addChild(new scene::Object(program.get(), crate,
                                     glm::translate(glm::mat4(1.0f), glm::vec3(0, boxHeight, 0))));
    // The arena's two lights: the frozen sun first, then the ambient fill.
    sun = new scene::Light(glm::translate(glm::mat4(1.0f), sunPosition), glm::vec3(3.0f, 2.7f, 2.7f), 360.0f, 0.0f,
                           glm::vec3(0.0f), {program.get()});
    sun->setFrozen(true);
    root->addChild(sun);
    ambient = new scene::Light(glm::mat4(1.0f), glm::vec3(0.1f), 0.0f, 0.0f, glm::vec3(0.0f), {program.get()});
    root->addChild(ambient);
    camera = new FixedCamera(glm::vec3(0, 22, 24), glm::vec3(0, 0, 2), scene::makeCameraProjection(1.0f),
                             {program.get()});
    root->addChild(camera);
    root->activeCamera = camera;
    root->update(0.0f);

    framebuffer_ = gl::genFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    // The index in this list is the attachment number that readTarget takes.
    const GLenum formats[] = {GL_RGBA8, GL_RGB8, GL_RGB8};
    for (int i = 0; i < 3; ++i) {
        colorTargets_[static_cast<std::size_t>(i)] = makeTarget(formats[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i), GL_TEXTURE_2D,
                               colorTargets_[static_cast<std::size_t>(i)].get(), 0);
    }
    depthTarget_ = makeTarget(GL_DEPTH24_STENCIL8);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depthTarget_.get(), 0);
    const GLenum buffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2};
    // A framebuffer object draws to attachment 0 alone by default. The setting is stored in the
    // object, so renderView need not repeat it.
    glDrawBuffers(3, buffers);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("test framebuffer incomplete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glEnable(GL_DEPTH_TEST);
}

LitScene::~LitScene() {
    // The scene's lights and models go before the program they point at.
    root.reset();
}

void LitScene::renderShadowMaps() { program->lightManager->renderShadowMaps(root.get(), program.get()); }

void LitScene::renderView(bool shadowing, bool normalMapping) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    // Set for each view, since passes drawn before it may have used another viewport size.
    glViewport(0, 0, size, size);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // glUniform1i writes to the program in use, so this must precede the switches below.
    program->use();
    glUniform1i(program->uniform("doShadowing"), shadowing ? 1 : 0);
    glUniform1i(program->uniform("doNormalMapping"), normalMapping ? 1 : 0);
    glUniform1i(program->uniform("depthOfField"), 1);
    root->draw(program.get(), camera);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RgbaImage LitScene::readTarget(int attachment) const {
    RgbaImage image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4))};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.get());
    // Accepts 0 to 2. The two RGB targets have no alpha of their own, so their fourth byte reads
    // as 255.
    glReadBuffer(GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(attachment));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return image;
}

glm::ivec2 LitScene::pixelOf(glm::vec3 world) const {
    const glm::vec4 clip = camera->getViewProjection() * glm::vec4(world, 1.0f);
    // Dividing by w gives -1..1 across the view, mapped to 0..256 pixels: a point at the view's
    // centre lands on (128, 128). The point must lie in front of the camera; one outside the view
    // gives coordinates outside the image.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::ivec2((ndc * 0.5f + 0.5f) * static_cast<float>(size));
}

glm::vec3 LitScene::shadowOfBoxCentre() const {
    const glm::vec3 centre(0.0f, boxHeight, 0.0f);
    const glm::vec3 travel = -sunPosition;
    // Follows the ray from the box's centre until y is 0. Here travel is (-100, -100, 200) and the
    // factor -4 / -100 = 0.04, which gives (-4, 0, 8).
    return centre + travel * (-centre.y / travel.y);
}

bool savePng(const std::string& path, const RgbaImage& image) {
    return writeImage(path, image.width, image.height, 32, [&](int row, int column, std::uint8_t* pixel) {
        const auto rgba = image.at(column, row);
        // The pixel is filled in blue, green, red order, so red and blue change places. Alpha is
        // forced opaque, so whatever the shader left there does not make the saved picture
        // see-through.
        pixel[0] = rgba[2];
        pixel[1] = rgba[1];
        pixel[2] = rgba[0];
        pixel[3] = 255;
    });
}

}  // namespace velkor::test
