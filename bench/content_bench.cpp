// Time to generate the whole content folder (every model, picture and sound), as the build
// does it; the aim on a two-core machine is well under 30 seconds.
#include "tests/support/content_generator.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

void generateAllContent(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velkor_content_bench_" + std::to_string(getpid()));
    for (auto _ : state) {
        if (velkor::test::runContentGenerator(folder) != 0) {
            state.SkipWithError("the content generator failed");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}

BENCHMARK(generateAllContent)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
