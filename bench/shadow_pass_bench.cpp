// Cost of the once-per-frame shadow pass at 8192 x 8192 on this machine, measured with GL
// timer queries: the pass as the game runs it (storage made once, only the sampled sun map
// drawn) against the pass re-specifying the depth storage and drawing every directional
// light's map (sun and ambient) each frame. Run under Xvfb from the build folder.

#include "core/game_state.h"
#include "render/light.h"
#include "render/light_manager.h"
#include "render/shadow_view.h"
#include "scene/object.h"
#include "scene/scene_object.h"
#include "tests/support/gl_context.h"
#include "tests/support/lit_scene.h"
#include "tests/support/model_fixture.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/type_ptr.hpp>

#include <iostream>

namespace {

using velkor::LightRecord;
using velkor::test::LitScene;

// Every directional light, storage specified anew, as a straightforward pass would do it.
void renderEveryMapRespecified(LitScene& scene) {
    velkor::LightManager& manager = *scene.program->lightManager;
    manager.shadowProgram->use();
    glCullFace(GL_FRONT);
    for (LightRecord* light : manager.lights) {
        if (light->attenuation != 0.0f) {
            continue;
        }
        glActiveTexture(GL_TEXTURE30);
        glBindFramebuffer(GL_FRAMEBUFFER, light->shadowFramebuffer);
        // A fresh texture name each time: storage made once cannot be specified again.
        GLuint map = 0;
        glGenTextures(1, &map);
        glBindTexture(GL_TEXTURE_2D, map);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, 8192, 8192, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glViewport(0, 0, 8192, 8192);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map, 0);
        glDrawBuffer(GL_NONE);
        const glm::mat4 view =
            velkor::shadowView(light->position, light->direction).value_or(glm::mat4(1.0f));
        const glm::mat4 lightSpace = velkor::shadowProjection() * view;
        glUniformMatrix4fv(manager.shadowProgram->uniform("depthVP"), 1, GL_FALSE,
                           glm::value_ptr(lightSpace));
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.root->drawDepth(scene.program.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
        glDeleteTextures(1, &map);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glCullFace(GL_BACK);
}

template <typename Pass>
void measure(benchmark::State& state, Pass pass) {
    velkor::test::GlContext context(64, 64);
    std::streambuf* console = std::cout.rdbuf(nullptr);
    LitScene scene;
    // With an arena-sized floor the pass fills about as much of the map as the terrain does.
    if (state.range(0) != 0) {
        velkor::test::ObjWriter floor;
        floor.object("arena", "");
        floor.box(glm::vec3(-215.0f, -2.0f, -215.0f), glm::vec3(215.0f, -1.0f, 215.0f));
        scene.root->addChild(new velkor::scene::Object(scene.program.get(),
                                                       scene.folder.writeText("arena.obj", floor.text()),
                                                       glm::mat4(1.0f), 0.0f));
    }
    std::cout.rdbuf(console);
    velkor::renderSettings.shadows = true;
    // The first pass makes the depth program and the storage; frames after it are measured.
    scene.renderShadowMaps();
    glFinish();
    GLuint query = 0;
    glGenQueries(1, &query);
    double gpuMilliseconds = 0.0;
    for (auto _ : state) {
        glBeginQuery(GL_TIME_ELAPSED, query);
        pass(scene);
        glEndQuery(GL_TIME_ELAPSED);
        GLuint64 nanoseconds = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &nanoseconds);
        gpuMilliseconds += static_cast<double>(nanoseconds) / 1e6;
    }
    glDeleteQueries(1, &query);
    state.counters["gl_ms"] = benchmark::Counter(gpuMilliseconds / static_cast<double>(state.iterations()));
}

void shadowPassAsTheGameRunsIt(benchmark::State& state) {
    measure(state, [](LitScene& scene) { scene.renderShadowMaps(); });
}

void shadowPassEveryMapRespecified(benchmark::State& state) { measure(state, renderEveryMapRespecified); }

BENCHMARK(shadowPassAsTheGameRunsIt)->ArgName("arenaFloor")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(shadowPassEveryMapRespecified)->ArgName("arenaFloor")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
