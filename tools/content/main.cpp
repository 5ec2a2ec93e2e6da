/*
 * Command-line entry point of the content generator: it turns its single argument into three
 * output folders, creates them and runs the whole job list over them. FreeImage is initialised
 * before the jobs start and released after runJobs returns. The exit code is 2 for wrong usage, 1
 * for a caught exception and 0 for success.
 */
#include "generator.h"

#include <FreeImage.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>
#include <thread>

// Usage: velkor_content <folder>. Writes <folder>/content/..., <folder>/Models/help.png and
// <folder>/icons/velkor.png.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: velkor_content <output folder>" << std::endl;
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::filesystem::path root(argv[1]);
    const velkor::content::OutputFolders folders{root / "content", root / "Models", root / "icons"};
    try {
        std::filesystem::create_directories(folders.content);
        std::filesystem::create_directories(folders.models);
        std::filesystem::create_directories(folders.icons);
        FreeImage_Initialise(FALSE);
        // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1
        // thread, and 16 cores into 4.
        const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
        const auto jobs = velkor::content::allJobs();
        velkor::content::runJobs(jobs, folders, threads);
        FreeImage_DeInitialise();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::cout << "velkor_content: " << jobs.size() << " jobs written to " << root.string() << " in "
                  << took.count() << " s" << std::endl;
    } catch (const std::exception& error) {
        std::cerr << "velkor_content: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
