// The cost of a particle system: the transform-feedback update pass and the draw of a viewport,
// for several particle counts. Both the wall time of the call (which waits for the pass's
// primitives query, and on a software rasteriser includes the vertex work) and the GL timer
// query are reported. Run under Xvfb from the build folder (needs shaders/ and
// content/particle_hard.png).

#include "render/particle_system.h"
#include "render/shader_program.h"
#include "tests/support/color_target.h"
#include "tests/support/gl_context.h"
#include "tests/support/lit_scene.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <memory>

namespace {

constexpr float frame = 1.0f / 60.0f;

const char* const feedbackVaryings[] = {"positionOut", "velocityOut", "colorOut", "lifeTimeOut", "sizeOut", "typeOut"};

// Nanoseconds the GPU spends on what `work` issues.
template <typename Work>
double gpuNanoseconds(GLuint query, Work&& work) {
    glBeginQuery(GL_TIME_ELAPSED, query);
    work();
    glEndQuery(GL_TIME_ELAPSED);
    GLuint64 elapsed = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &elapsed);
    return static_cast<double>(elapsed);
}

struct ParticleBench {
    ParticleBench()
        : context(1024, 1024),
          updateProgram("", "shaders/particleUpdateVertex.vert", "shaders/particleUpdateGeometrie.geom", feedbackVaryings, 6),
          renderProgram("shaders/particleFragment.frag", "shaders/particleVertex.vert", "shaders/particleGeometrie.geom",
                        nullptr, -1),
          target(1024),
          away({0, 15, 60}, {0, 15, 120}, glm::perspective(1.2f, 1.0f, 0.5f, 500.0f), {}),
          view({50, 20, 30}, {0, 10, 0}, glm::perspective(1.2f, 1.0f, 0.5f, 500.0f), {}) {
        glGenQueries(1, &timer);
    }
    ~ParticleBench() { glDeleteQueries(1, &timer); }

    // A smoke-like cloud of about `count` particles that all outlive the measurement.
    std::unique_ptr<velkor::scene::ParticleSystem> cloudOf(int count) {
        auto system = std::make_unique<velkor::scene::ParticleSystem>(&updateProgram, &renderProgram, glm::mat4(1.0f));
        system->placeAt({0, 10, 0});
        system->direction = glm::vec3(0, 1, 0);
        system->angleOpen = 3.14159f;
        system->minVelocity = 0.0f;
        system->maxVelocity = 20.0f;
        system->slowdownFactor = 3.5f;
        system->startColor = glm::vec3(0.3f);
        system->colorChange = glm::vec3(0.05f);
        system->lifeMin = 1000.0f;
        system->size = 1.2f;
        system->numToGenerate = 200;
        system->generationInterval = 0.001f;
        system->burst(1000.0f);
        while (system->particleCount < count) {
            runFrame(*system);
        }
        // Emission ends; the particles stay.
        system->emissionTime = 0.0f;
        return system;
    }

    void runFrame(velkor::scene::ParticleSystem& system) {
        system.update(frame);
        renderProgram.use();
        system.draw(&renderProgram, &away);
    }

    velkor::test::GlContext context;
    velkor::ShaderProgram updateProgram;
    velkor::ShaderProgram renderProgram;
    velkor::test::ColorTarget target;
    velkor::test::FixedCamera away;
    velkor::test::FixedCamera view;
    GLuint timer = 0;
};

// One window and one pair of programs for every benchmark of the run.
ParticleBench& sharedBench() {
    static ParticleBench bench;
    return bench;
}

bool contentPresent(benchmark::State& state) {
    if (std::filesystem::exists("content/particle_hard.png")) {
        return true;
    }
    state.SkipWithError("content/particle_hard.png is missing: run from the build folder after the content step");
    return false;
}

// The update pass of the first viewport; its camera looks away, so the draw adds next to nothing.
void BM_ParticleUpdatePass(benchmark::State& state) {
    if (!contentPresent(state)) {
        return;
    }
    ParticleBench& bench = sharedBench();
    auto system = bench.cloudOf(static_cast<int>(state.range(0)));
    double timer = 0.0;
    for (auto _ : state) {
        system->update(frame);
        bench.renderProgram.use();
        timer += gpuNanoseconds(bench.timer, [&] { system->draw(&bench.renderProgram, &bench.away); });
    }
    state.counters["particles"] = system->particleCount;
    state.counters["glTimer_us"] = timer / static_cast<double>(state.iterations()) * 1e-3;
}
BENCHMARK(BM_ParticleUpdatePass)->Arg(1000)->Arg(10000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The draw of a later viewport that looks at the cloud (about 60 m away, 1024 x 1024 pixels).
void BM_ParticleDraw(benchmark::State& state) {
    if (!contentPresent(state)) {
        return;
    }
    ParticleBench& bench = sharedBench();
    auto system = bench.cloudOf(static_cast<int>(state.range(0)));
    system->update(frame);
    bench.renderProgram.use();
    system->draw(&bench.renderProgram, &bench.away);
    double timer = 0.0;
    for (auto _ : state) {
        timer += gpuNanoseconds(bench.timer, [&] { system->draw(&bench.renderProgram, &bench.view); });
    }
    state.counters["particles"] = system->particleCount;
    state.counters["glTimer_us"] = timer / static_cast<double>(state.iterations()) * 1e-3;
}
BENCHMARK(BM_ParticleDraw)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
