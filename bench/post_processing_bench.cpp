// GPU time of the post-processing and composition of a frame at 1024 x 768, for one viewport
// and for four (each 512 x 384), measured with GL timer queries: the occlusion pass with its
// blur, the bloom pass with its blur, and the composition with the depth copy. The scene is a
// floor, a wall and a row of glowing blocks drawn once into the scene targets.
// Run under Xvfb from the build folder.

#include "core/game_state.h"
#include "render/frame_composition.h"
#include "render/gl_handle.h"
#include "render/post_processing.h"
#include "render/render_resources.h"
#include "tests/support/render_pipeline.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

using velkor::test::FlatMesh;
using velkor::test::RenderPipeline;

RenderPipeline& pipeline() {
    static std::unique_ptr<RenderPipeline> instance;
    if (!instance) {
        instance = std::make_unique<RenderPipeline>(1024, 768);
    }
    return *instance;
}

// Draws the test scene for `players` viewports so the targets hold a realistic picture.
void prepareScene(int players) {
    RenderPipeline& p = pipeline();
    p.beginScene();
    p.addPlayerCameras(players);
    p.addMesh(FlatMesh::floor({-60, -120}, {60, 2}, -2.0f), glm::vec4(0.5f, 0.55f, 0.4f, 0.0f));
    p.addMesh(FlatMesh::wall({-60, -2}, {60, 40}, -60.0f), glm::vec4(0.6f, 0.6f, 0.6f, 0.0f));
    for (int block = -3; block <= 3; ++block) {
        const float x = static_cast<float>(block) * 4.0f;
        p.addMesh(FlatMesh::wall({x - 1.0f, -2.0f}, {x + 1.0f, 0.5f}, -12.0f), glm::vec4(1.0f, 0.8f, 0.3f, 1.0f));
    }
    velkor::renderSettings.bloom = true;
    p.render();
}

// Runs `pass` once per viewport per iteration and reports the GPU time.
void timePerFrame(benchmark::State& state, const std::function<void(int player)>& pass) {
    const int players = static_cast<int>(state.range(0));
    prepareScene(players);
    velkor::gl::Query query = velkor::gl::genQuery();
    for (auto _ : state) {
        glBeginQuery(GL_TIME_ELAPSED, query.get());
        for (int player = 0; player < players; ++player) {
            pass(player);
        }
        glEndQuery(GL_TIME_ELAPSED);
        GLuint64 nanoseconds = 0;
        glGetQueryObjectui64v(query.get(), GL_QUERY_RESULT, &nanoseconds);
        state.SetIterationTime(static_cast<double>(nanoseconds) * 1e-9);
    }
    pipeline().endScene();
}

void ambientOcclusion(benchmark::State& state) {
    timePerFrame(state, [](int player) { velkor::runSsaoPasses(velkor::players[static_cast<std::size_t>(player)].camera); });
}

void ambientOcclusionOff(benchmark::State& state) {
    velkor::renderSettings.ssao = false;
    timePerFrame(state, [](int player) {
        velkor::renderSettings.ssao = false;
        velkor::runSsaoPasses(velkor::players[static_cast<std::size_t>(player)].camera);
    });
}

void bloom(benchmark::State& state) {
    timePerFrame(state, [](int) { velkor::runBloomPasses(); });
}

void composition(benchmark::State& state) {
    timePerFrame(state, [](int player) {
        velkor::composeViewport(player);
        velkor::blitSceneDepth(player);
    });
}

void compositionOnly(benchmark::State& state) {
    timePerFrame(state, [](int player) { velkor::composeViewport(player); });
}

void depthCopyOnly(benchmark::State& state) {
    timePerFrame(state, [](int player) { velkor::blitSceneDepth(player); });
}

void wholeFrame(benchmark::State& state) {
    timePerFrame(state, [](int player) {
        if (player == 0) {
            velkor::renderFrame();
        }
    });
}

}  // namespace

BENCHMARK(ambientOcclusion)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ambientOcclusionOff)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(bloom)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(composition)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(compositionOnly)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(depthCopyOnly)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(wholeFrame)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
