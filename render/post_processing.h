#pragma once
#include "render/gl_handle.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace velkor {

class ShaderProgram;
namespace scene {
class Camera;
}

extern ShaderProgram* ssaoProgram;
extern GLuint ssaoKernelBuffer;
// The occlusion pass's output (at half size for the faster picture, see PictureDetail), blurred
// in place, which the composition brings to every pixel, and the blur's scratch image (RG32F:
// occlusion and the view distance it was computed at).
extern GLuint ssaoHalfTexture;
extern GLuint ssaoBlurTexture;

// An immutable one-level image of the post-processing passes, clamped at its edges.
gl::Texture createPostProcessingImage(GLenum format, int width, int height, GLint filter);

void setupPostProcessing();
// Makes the occlusion images again at the current window size (the window changed size).
void resizePostProcessing();
void runSsaoPasses(scene::Camera* camera);
// How many scene pixels along each axis one occlusion texel stands for (1 or 2).
int ssaoShrink();
void runBloomPasses();
void runComputePass(ShaderProgram* program, int groupsX, int groupsY, int groupsZ);
// Zeroes the bloom image (bloom switched off: the composition then adds nothing).
void clearBloomTexture();
// Deletes the SSAO program, kernel buffer and textures (shutdown).
void releasePostProcessing();

// Every image the post-processing owns (for reports of where the memory goes).
std::vector<GLuint> postProcessingImages();

}  // namespace velkor
