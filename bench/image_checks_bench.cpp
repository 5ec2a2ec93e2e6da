// What the checks before reading a content image cost at start-up: the file check (a regular
// file that opens) and the size from the header (large images are refused before their pixels
// are decoded), alone and as part of reading every image of the generated content, against
// reading them without the checks. Run from the build folder.

#include "core/content_warning.h"
#include "scene/image_file.h"
#include "scene/image_prefetch.h"

#include <benchmark/benchmark.h>
#include <FreeImage.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string>& contentImages() {
    static const std::vector<std::string> images = velkor::imageFilesIn("content");
    return images;
}

void fileChecks(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& path : contentImages()) {
            benchmark::DoNotOptimize(velkor::fileProblem(path));
        }
    }
    state.counters["images"] = static_cast<double>(contentImages().size());
}

void headerSizes(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& path : contentImages()) {
            benchmark::DoNotOptimize(velkor::readImageSize(path));
        }
    }
    state.counters["images"] = static_cast<double>(contentImages().size());
}

// Reading every image as the image library does it alone, without the checks.
void bareReads(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& path : contentImages()) {
            FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
            if (format == FIF_UNKNOWN) {
                format = FreeImage_GetFIFFromFilename(path.c_str());
            }
            if (FIBITMAP* bitmap = FreeImage_Load(format, path.c_str(), 0)) {
                FreeImage_Unload(bitmap);
            }
        }
    }
    state.counters["images"] = static_cast<double>(contentImages().size());
}

// The game's read: the checks, then decoding every pixel.
void checkedReads(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& path : contentImages()) {
            FIBITMAP* bitmap = velkor::readImageBitmap(path);
            if (bitmap != nullptr) {
                FreeImage_Unload(bitmap);
            }
        }
    }
    state.counters["images"] = static_cast<double>(contentImages().size());
}

BENCHMARK(fileChecks)->Unit(benchmark::kMillisecond);
BENCHMARK(headerSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(bareReads)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(checkedReads)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
