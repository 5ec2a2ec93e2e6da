// What a gamepad mappings database costs at start-up: reading its lines (grows with the lines),
// and GLFW taking the pads it is handed in one glfwUpdateGamepadMappings call (grows with the
// square of the pads, as GLFW looks each one up among all it holds). Needs a display for
// glfwInit: `xvfb-run -a ./gamepad_mappings_bench`.

#include "app/gamepad_mapping_file.h"

#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// `lines` mapping lines for `pads` different pads (named again in turn), every third line for
// Windows, as a database for several systems holds them.
std::string database(int lines, int pads) {
    std::string text = "# Game controller database\n";
    char line[160];
    for (int i = 0; i < lines; ++i) {
        std::snprintf(line, sizeof line, "03000000%024x,Pad %d,a:b0,b:b1,leftx:a0,lefty:a1,dpup:h0.1,platform:%s,\n",
                      i % pads, i, i % 3 == 2 ? "Windows" : "Linux");
        text += line;
    }
    return text;
}

// Times `work` in each round, with GLFW started afresh (holding only its own mappings).
template <typename Work>
void roundsWithFreshGlfw(benchmark::State& state, const Work& work) {
    for (auto _ : state) {
        state.PauseTiming();
        glfwInit();
        state.ResumeTiming();
        work();
        state.PauseTiming();
        glfwTerminate();
        state.ResumeTiming();
    }
}

void readingLines(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::string text = database(lines, lines);
    for (auto _ : state) {
        benchmark::DoNotOptimize(velkor::readMappingList(text));
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

// GLFW alone, handed every line of the database at once, as the game did before it handed
// GLFW one line a pad.
void glfwTakingLines(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::string text = database(lines, lines);
    roundsWithFreshGlfw(state, [&] { glfwUpdateGamepadMappings(text.c_str()); });
}

// The game's start-up: the lines read, then GLFW handed the pads.
void readingAndHandingOver(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int pads = static_cast<int>(state.range(1));
    const std::string text = database(lines, pads);
    roundsWithFreshGlfw(state, [&] {
        const velkor::GamepadMappingList list = velkor::readMappingList(text);
        glfwUpdateGamepadMappings(list.glfwText.c_str());
    });
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

}  // namespace

BENCHMARK(readingLines)->Arg(20000)->Arg(80000)->Arg(160000)->Unit(benchmark::kMillisecond);
BENCHMARK(glfwTakingLines)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(readingAndHandingOver)
    ->Args({20000, 2000})
    ->Args({160000, 2000})
    ->Args({160000, 10000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
