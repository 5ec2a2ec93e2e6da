#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velkor::content {

struct OutputFolders {
    std::filesystem::path content;  // <root>/content
    std::filesystem::path models;   // <root>/Models (the help picture)
    std::filesystem::path icons;    // <root>/icons (the icon of the menu entry)
};

// One independent piece of the content: it writes its own files and reads nothing that another
// job writes, so jobs may run in any order on any thread.
struct Job {
    std::string name;
    std::function<void(const OutputFolders&)> run;
};

std::vector<Job> allJobs();

// Runs the jobs on `threads` threads; rethrows the first failure after all have stopped.
void runJobs(const std::vector<Job>& jobs, const OutputFolders& folders, int threads);

}  // namespace velkor::content
