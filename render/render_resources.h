#pragma once
// The render resources of the whole run: the off-screen scene framebuffer with its textures,
// the screen quad, every shader program, the program lists and the bloom textures.

#include <GL/glew.h>

#include <vector>

namespace velkor {

class ShaderProgram;

extern GLuint sceneFramebuffer;
extern GLuint sceneColorTexture;
extern GLuint sceneNormalTexture;
extern GLuint sceneAuxTexture;
extern GLuint sceneDepthTexture;
// Holds the composed scene when it is drawn below the region's size.
extern GLuint composedFramebuffer;
extern GLuint screenQuadVbo;
extern GLuint screenQuadVao;
extern GLuint bloomTexture;

extern ShaderProgram* edgeDetectionProgram;
extern ShaderProgram* mainProgram;
extern ShaderProgram* uiProgram;
extern ShaderProgram* skyboxProgram;
extern ShaderProgram* particleUpdateProgram;
extern ShaderProgram* particleRenderProgram;
extern ShaderProgram* blurProgram;
extern ShaderProgram* blurRgbProgram;
extern ShaderProgram* bloomProgram;

extern std::vector<ShaderProgram*>* shadowPrograms;
extern std::vector<ShaderProgram*>* cameraPrograms;

// The program that composes a viewport now, current, as `edgeDetectionProgram`'s switches set
// it: while its edge outlines are off, a build of it without their code (a software rasteriser
// runs the code behind a switch that is off as well), given the same depth-of-field switch.
ShaderProgram& useCompositionProgram();

// The resource steps of the scene set-up, in order (depth test, framebuffer, quad, programs,
// lists, post-processing, bloom textures). The physics owner is created between step 1 and 2
// by the caller through the callback.
void setupRenderResources(void (*afterDepthTest)());

// Re-specifies the scene textures at the current scene size (window resize, render scale) and
// makes the bloom and occlusion images again at the window size.
void resizeSceneTargets();

// Releases the programs and lists at shutdown, in the shutdown order.
void releaseRenderResources();

}  // namespace velkor
