/*
 * Estimates how many bytes the live GL and OpenAL objects hold, sorted by use. It keeps no list of
 * its own: forEachName probes object names one by one, and each count function asks the library
 * for the sizes of the names that exist. Textures are sorted into render targets, shadow maps and
 * the rest, while buffers and renderbuffers each go to one total. A GL context must be current;
 * sound is counted only if an OpenAL context is.
 */
#include "tests/support/memory_census.h"

#include "render/render_resources.h"
#include "render/post_processing.h"
#include "scene/texture_loading.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace velkor {

namespace {

// Object names are handed out from 1 upwards; the walk ends this far past the last one found.
constexpr unsigned nameGap = 4096;

// Calls `visit` for every live name, as `isName` tells.
template <typename IsName, typename Visit>
void forEachName(IsName isName, Visit visit) {
    // Each find pushes the end further out: if 10 is the last live name, the walk stops after
    // 4105. With no live names it tries 1 to 4095. Starting at 1 skips name 0, which is no object.
    for (unsigned name = 1, lastFound = 0; name < lastFound + nameGap; ++name) {
        if (isName(name)) {
            lastFound = name;
            visit(name);
        }
    }
}

// Bits per texel of one level from its channel sizes.
double levelBytes(GLuint texture, GLint level) {
    GLint width = 0;
    GLint height = 0;
    GLint depth = 0;
    glGetTextureLevelParameteriv(texture, level, GL_TEXTURE_WIDTH, &width);
    glGetTextureLevelParameteriv(texture, level, GL_TEXTURE_HEIGHT, &height);
    glGetTextureLevelParameteriv(texture, level, GL_TEXTURE_DEPTH, &depth);
    // A level that was never defined reports width 0, which lets textureBytes ask for more levels
    // than a texture has.
    if (width == 0) {
        return 0.0;
    }
    GLint compressed = GL_FALSE;
    glGetTextureLevelParameteriv(texture, level, GL_TEXTURE_COMPRESSED, &compressed);
    // Compressed formats store whole blocks, so the size is asked for directly instead of being
    // worked out from channel bits.
    if (compressed == GL_TRUE) {
        GLint size = 0;
        glGetTextureLevelParameteriv(texture, level, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &size);
        return size;
    }
    constexpr std::array<GLenum, 6> channels = {GL_TEXTURE_RED_SIZE,   GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE,
                                                GL_TEXTURE_ALPHA_SIZE, GL_TEXTURE_DEPTH_SIZE, GL_TEXTURE_STENCIL_SIZE};
    GLint bits = 0;
    for (GLenum channel : channels) {
        GLint size = 0;
        glGetTextureLevelParameteriv(texture, level, channel, &size);
        bits += size;
    }
    // The product counts texels times bits, divided by 8: a 256 x 256 level with four 8-bit
    // channels takes 262144 bytes. Padding that a driver may add is not included.
    return static_cast<double>(width) * std::max(height, 1) * std::max(depth, 1) * bits / 8.0;
}

bool hasDepth(GLuint texture) {
    GLint depthBits = 0;
    // Level 0 is enough, since all levels of a complete texture share one format.
    glGetTextureLevelParameteriv(texture, 0, GL_TEXTURE_DEPTH_SIZE, &depthBits);
    return depthBits > 0;
}

bool isRenderTarget(GLuint texture) {
    // Gathered anew on each call, so it follows the targets as they are now. A target that is
    // still 0 matches nothing, because the walk never visits name 0.
    std::vector<GLuint> targets = postProcessingImages();
    targets.insert(targets.end(),
                   {sceneColorTexture, sceneNormalTexture, sceneAuxTexture, sceneDepthTexture, bloomTexture});
    return std::find(targets.begin(), targets.end(), texture) != targets.end();
}

// Views of pixels that another texture holds add no memory.
bool isSharedPixelsView(GLuint texture) {
    // Holds up to 63 characters and the terminator; a texture without a label leaves an empty
    // string.
    std::array<char, 64> label{};
    glGetObjectLabel(GL_TEXTURE, texture, static_cast<GLsizei>(label.size()), nullptr, label.data());
    return std::string(label.data()) == scene::sharedPixelsViewLabel;
}

double textureBytes(GLuint texture) {
    GLint target = 0;
    glGetTextureParameteriv(texture, GL_TEXTURE_TARGET, &target);
    // Textures that were named but never bound have no storage to ask about.
    if (target == 0 || isSharedPixelsView(texture)) {
        return 0.0;
    }
    // Width and height describe a single face of a cube map, so the sum over its levels is
    // multiplied by six.
    const int faces = target == GL_TEXTURE_CUBE_MAP ? 6 : 1;
    double bytes = 0.0;
    // Level sizes halve; 16 levels cover any texture this game makes.
    for (GLint level = 0; level < 16; ++level) {
        // A 256 x 256 texture of four bytes a texel with a full chain has nine levels, 349524
        // bytes in all; the other seven passes add 0.
        bytes += levelBytes(texture, level);
    }
    return bytes * faces;
}

void countTextures(MemoryCensus& census) {
    forEachName([](GLuint name) { return glIsTexture(name) == GL_TRUE; }, [&](GLuint name) {
        const double bytes = textureBytes(name);
        // This test must come before hasDepth, or the scene's depth texture would be counted as a
        // shadow map. A depth texture outside that list does count as one.
        if (isRenderTarget(name)) {
            census.renderTargets += bytes;
        } else if (hasDepth(name)) {
            census.shadowMaps += bytes;
        } else {
            census.textures += bytes;
        }
    });
}

void countBuffers(MemoryCensus& census) {
    forEachName([](GLuint name) { return glIsBuffer(name) == GL_TRUE; }, [&](GLuint name) {
        GLint64 size = 0;
        glGetNamedBufferParameteri64v(name, GL_BUFFER_SIZE, &size);
        // Buffers are not told apart by use, so one holding something other than mesh data is
        // included here too.
        census.meshes += static_cast<double>(size);
    });
}

void countRenderbuffers(MemoryCensus& census) {
    forEachName([](GLuint name) { return glIsRenderbuffer(name) == GL_TRUE; }, [&](GLuint name) {
        GLint width = 0;
        GLint height = 0;
        GLint bits = 0;
        glGetNamedRenderbufferParameteriv(name, GL_RENDERBUFFER_WIDTH, &width);
        glGetNamedRenderbufferParameteriv(name, GL_RENDERBUFFER_HEIGHT, &height);
        for (GLenum channel : {GL_RENDERBUFFER_RED_SIZE, GL_RENDERBUFFER_GREEN_SIZE, GL_RENDERBUFFER_BLUE_SIZE,
                               GL_RENDERBUFFER_ALPHA_SIZE, GL_RENDERBUFFER_DEPTH_SIZE, GL_RENDERBUFFER_STENCIL_SIZE}) {
            GLint size = 0;
            glGetNamedRenderbufferParameteriv(name, channel, &size);
            bits += size;
        }
        // Renderbuffers exist only to be drawn into, so they need no sorting as textures do.
        census.renderTargets += static_cast<double>(width) * height * bits / 8.0;
    });
}

void countSound(MemoryCensus& census) {
    // OpenAL calls need a current context, so a run without sound skips the walk.
    if (alcGetCurrentContext() == nullptr) {
        return;
    }
    forEachName([](ALuint name) { return alIsBuffer(name) == AL_TRUE; }, [&](ALuint name) {
        ALint size = 0;
        alGetBufferi(name, AL_SIZE, &size);
        census.sound += size;
    });
    // Clears an error the queries may have left, so that later sound code does not read it as its
    // own.
    alGetError();
}

}  // namespace

MemoryCensus takeMemoryCensus() {
    MemoryCensus census;
    countTextures(census);
    countBuffers(census);
    countRenderbuffers(census);
    countSound(census);
    // Does the same for GL, once the three GL walks are done.
    glGetError();
    return census;
}

}  // namespace velkor
