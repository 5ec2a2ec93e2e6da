/*
 * Lists the content jobs and runs them on several threads. allJobs pairs a name for the progress
 * output with a function that picks its folder from OutputFolders and calls one writer. runJobs
 * lets its workers take jobs from a shared counter until the list is used up, then joins them and
 * reports a failure.
 */
#include "generator.h"

#include "arena_models.h"
#include "arena_textures.h"
#include "glyph_atlas.h"
#include "help_image.h"
#include "icon.h"
#include "item_models.h"
#include "item_textures.h"
#include "overlay_images.h"
#include "radar_image.h"
#include "sky.h"
#include "sounds.h"
#include "tank_models.h"
#include "terrain.h"
#include "tank_textures.h"

#include <atomic>
#include <chrono>
#include <iostream>
#include <exception>
#include <mutex>
#include <thread>

namespace velkor::content {

std::vector<Job> allJobs() {
    std::vector<Job> jobs;
    // The slowest jobs first, so that the threads finish together.
    for (int face = 0; face < 6; ++face) {
        // face is captured by value, because the loop variable is gone by the time the job runs.
        jobs.push_back({"sky " + skyFaceNames[face], [face](const OutputFolders& f) { writeSkyFace(f.content, face); }});
    }
    jobs.push_back({"effect sounds", [](const OutputFolders& f) { writeEffectSounds(f.content); }});
    for (const SpokenLine& line : spokenLines()) {
        // The job holds a reference to the line, so the list behind spokenLines() must outlive the
        // jobs.
        jobs.push_back({"speech " + line.file, [&line](const OutputFolders& f) { writeSpokenLine(f.content, line); }});
    }
    jobs.push_back({"terrain", [](const OutputFolders& f) { writeTerrain(f.content); }});
    jobs.push_back({"tank textures", [](const OutputFolders& f) { writeTankTextures(f.content); }});
    jobs.push_back({"tank models", [](const OutputFolders& f) { writeTankModels(f.content); }});
    jobs.push_back({"item textures", [](const OutputFolders& f) { writeItemTextures(f.content); }});
    jobs.push_back({"item models", [](const OutputFolders& f) { writeItemModels(f.content); }});
    jobs.push_back({"arena textures", [](const OutputFolders& f) { writeArenaTextures(f.content); }});
    jobs.push_back({"overlay images", [](const OutputFolders& f) { writeOverlayImages(f.content); }});
    jobs.push_back({"radar image", [](const OutputFolders& f) { writeRadarImage(f.content); }});
    jobs.push_back({"overlay glyphs", [](const OutputFolders& f) { writeGlyphAtlas(f.content); }});
    jobs.push_back({"help image", [](const OutputFolders& f) { writeHelpImage(f.models); }});
    jobs.push_back({"game icon", [](const OutputFolders& f) { writeGameIcon(f.icons); }});
    jobs.push_back({"arena models", [](const OutputFolders& f) { writeArenaModels(f.content); }});
    return jobs;
}

// Blocks until the whole list has been tried. A failed job does not stop the others; only the
// first exception caught is kept.
void runJobs(const std::vector<Job>& jobs, const OutputFolders& folders, int threads) {
    std::atomic<size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto worker = [&] {
        // The atomic increment hands each index to exactly one worker, so a thread that finishes
        // early simply takes the next job.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            try {
                const auto start = std::chrono::steady_clock::now();
                jobs[i].run(folders);
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                // Taken only after the job has run and been timed, so jobs do not wait for each
                // other. The same mutex also keeps the output lines whole.
                std::lock_guard lock(failureMutex);
                std::cout << "  " << jobs[i].name << ": " << took.count() << " s" << std::endl;
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure) {
                    failure = std::current_exception();
                }
            }
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: 4 threads means 3 new ones, and with 1 or
    // less the caller does everything itself.
    for (int t = 1; t < threads; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    // The workers use this function's locals by reference, so all must be joined before it returns
    // or throws. After that, failure can be read without the lock.
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace velkor::content
