// Start-up cost of the model objects of a match: 200 Objects read from a few model files,
// with the loaded files shared between objects and with every object importing its own copy.
// Uses the generated game content when content/ is in the working folder, else small models
// written for the run. Run under Xvfb from the build folder.

#include "render/shader_program.h"
#include "scene/model_cache.h"
#include "scene/object.h"
#include "tests/support/gl_context.h"
#include "tests/support/model_fixture.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int objectsPerMatch = 200;

// The parts most of a match's objects are made of: track links, wheels, hull parts, items.
std::vector<std::string> gameModels() {
    std::vector<std::string> models;
    for (const char* name : {"chain", "wheel", "tank_chasis", "tank_turret", "tank_gun", "rock", "paper", "sissors", "duck"}) {
        const std::string path = std::string("content/") + name + ".obj";
        if (std::filesystem::exists(path)) {
            models.push_back(path);
        }
    }
    return models;
}

// Stand-ins: four models of 64 boxes with 256 x 256 textures and companions.
std::vector<std::string> writeStandInModels(const velkor::test::TempModelFolder& folder) {
    std::vector<std::string> models;
    for (int model = 0; model < 4; ++model) {
        const std::string name = "part" + std::to_string(model);
        for (const char* suffix : {"", "n", "b", "bump"}) {
            folder.writeColorImage(name + suffix + ".png", 256, 90, 120, 60);
        }
        folder.writeMaterials(name + ".mtl", {name, name + ".png"});
        velkor::test::ObjWriter obj;
        obj.materialLibrary(name + ".mtl");
        obj.object(name, name);
        for (int box = 0; box < 64; ++box) {
            const glm::vec3 low(static_cast<float>(box % 8), static_cast<float>(box / 8), 0.0f);
            obj.box(low, low + glm::vec3(0.8f));
        }
        models.push_back(folder.writeText(name + ".obj", obj.text()));
    }
    return models;
}

void loadMatchObjects(benchmark::State& state) {
    const bool sharing = state.range(0) != 0;
    velkor::test::GlContext context;
    velkor::ShaderProgram program("shaders/fragment.frag", "shaders/vertex.vert");
    std::optional<velkor::test::TempModelFolder> folder;
    std::vector<std::string> models = gameModels();
    if (models.empty()) {
        folder.emplace();
        models = writeStandInModels(*folder);
    }
    velkor::scene::setModelSharing(sharing);
    // The console lines of every load would drown the figures.
    std::streambuf* console = std::cout.rdbuf(nullptr);
    for (auto _ : state) {
        std::vector<std::unique_ptr<velkor::scene::Object>> objects;
        for (int i = 0; i < objectsPerMatch; ++i) {
            objects.push_back(std::make_unique<velkor::scene::Object>(
                &program, models[static_cast<std::size_t>(i) % models.size()], glm::mat4(1.0f)));
        }
        state.PauseTiming();
        objects.clear();
        state.ResumeTiming();
    }
    std::cout.rdbuf(console);
    velkor::scene::setModelSharing(true);
    state.SetLabel(std::to_string(models.size()) + (folder ? " stand-in" : " game") + " model files");
}

BENCHMARK(loadMatchObjects)->ArgName("sharing")->Arg(1)->Arg(0)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
