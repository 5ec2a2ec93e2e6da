#pragma once
// An empty folder under the system's temporary folder for one test, removed with everything in
// it when the test ends.

#include <filesystem>
#include <string>

namespace velkor::test {

struct TemporaryFolder {
    explicit TemporaryFolder(const std::string& name) : path(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::filesystem::path path;
};

}  // namespace velkor::test
