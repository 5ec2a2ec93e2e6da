#include "render/shadow_map_cache.h"

#include "scene/scene_object.h"

namespace velkor {

namespace {

// Clearing the texture itself is several times faster than clearing through the framebuffer on
// a software rasteriser, and it ignores depth mask and scissor left over from other passes.
void clearDepth(GLuint map) {
    const float farthest = 1.0f;
    glClearTexImage(map, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &farthest);
}

// The filter stays installed for one pass only, also when passes nest (they do not, today).
class InstalledFilter {
public:
    explicit InstalledFilter(ShadowCasterFilter* filter) : previous_(shadowCasterFilter) { shadowCasterFilter = filter; }
    ~InstalledFilter() { shadowCasterFilter = previous_; }
    InstalledFilter(const InstalledFilter&) = delete;
    InstalledFilter& operator=(const InstalledFilter&) = delete;

private:
    ShadowCasterFilter* previous_;
};

}  // namespace

ShadowMapCache::ShadowMapCache(GLuint map, int mapSize) : map_(map), mapSize_(mapSize) {}

bool ShadowMapCache::admits(const void* caster, const glm::mat4& worldMatrix, float radius) {
    switch (admit_) {
    case Admit::Survey:
        plan_.report(caster, CasterPose{worldMatrix, radius});
        return false;
    case Admit::Everyone:
        return true;
    case Admit::Baked:
        return plan_.isBaked(caster);
    case Admit::Moving:
        return !plan_.isBaked(caster);
    }
    return true;
}

void ShadowMapCache::render(const glm::mat4& lightSpace, scene::SceneObject* root, ShaderProgram* program) {
    if (root == nullptr) {
        clearDepth(map_);
        differsEverywhere_ = true;
        return;
    }
    const InstalledFilter installed(this);
    plan_.beginSurvey(lightSpace);
    drawCasters(Admit::Survey, root, program);
    switch (plan_.decide()) {
    case ShadowPassKind::DrawAll:
        clearDepth(map_);
        drawCasters(Admit::Everyone, root, program);
        differsEverywhere_ = true;
        return;
    case ShadowPassKind::Bake:
        bakeStaticMap(root, program);
        differsEverywhere_ = true;
        break;
    case ShadowPassKind::Reuse:
        break;
    }
    restoreStaticDepth();
    drawCasters(Admit::Moving, root, program);
    rememberMovingFootprints();
}

void ShadowMapCache::drawCasters(Admit admit, scene::SceneObject* root, ShaderProgram* program) {
    admit_ = admit;
    root->drawDepth(program);
    admit_ = Admit::Everyone;
}

void ShadowMapCache::bakeStaticMap(scene::SceneObject* root, ShaderProgram* program) {
    // The static map is made with the first bake, so a game that never bakes never pays for it.
    if (!staticMap_) {
        GLuint texture = 0;
        glCreateTextures(GL_TEXTURE_2D, 1, &texture);
        staticMap_ = gl::Texture(texture);
        glTextureStorage2D(texture, 1, GL_DEPTH_COMPONENT16, mapSize_, mapSize_);
        GLuint framebuffer = 0;
        glCreateFramebuffers(1, &framebuffer);
        staticFramebuffer_ = gl::Framebuffer(framebuffer);
        glNamedFramebufferTexture(framebuffer, GL_DEPTH_ATTACHMENT, texture, 0);
        glNamedFramebufferDrawBuffer(framebuffer, GL_NONE);
    }
    GLint workingFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &workingFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, staticFramebuffer_.get());
    clearDepth(staticMap_.get());
    drawCasters(Admit::Baked, root, program);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(workingFramebuffer));
}

void ShadowMapCache::copyFromStatic(const TexelRect& rect) const {
    glCopyImageSubData(staticMap_.get(), GL_TEXTURE_2D, 0, rect.x, rect.y, 0, map_, GL_TEXTURE_2D, 0, rect.x, rect.y, 0,
                       rect.width, rect.height, 1);
}

void ShadowMapCache::restoreStaticDepth() const {
    if (differsEverywhere_) {
        copyFromStatic(TexelRect{0, 0, mapSize_, mapSize_});
        return;
    }
    for (const TexelRect& rect : movingFootprints_) {
        copyFromStatic(rect);
    }
}

void ShadowMapCache::rememberMovingFootprints() {
    movingFootprints_.clear();
    for (const CasterPose& pose : plan_.movingPoses()) {
        if (const std::optional<TexelRect> rect =
                casterFootprint(plan_.lightSpace(), glm::vec3(pose.worldMatrix[3]), pose.radius, mapSize_)) {
            movingFootprints_.push_back(*rect);
        }
    }
    differsEverywhere_ = false;
}

}  // namespace velkor
