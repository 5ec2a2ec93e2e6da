#include "core/content_warning.h"

#include "core/printable_text.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

namespace velkor {

namespace {

// A reader's message may quote a damaged file at length; the line keeps its start.
constexpr std::size_t longestReason = 160;

}  // namespace

std::optional<std::string> fileProblem(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        return "no such file";
    }
    if (!std::filesystem::is_regular_file(status)) {
        return "not a regular file";
    }
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file.good()) {
        return errno != 0 ? std::string(std::strerror(errno)) : std::string("cannot be opened");
    }
    return std::nullopt;
}

std::string contentWarning(const std::string& path, const std::string& reason) {
    return "WARNING: " + printableText(path) + ": " + printableText(reason, longestReason);
}

void warnAboutContent(const std::string& path, const std::string& reason) {
    // Several models share one picture: its failure is told once. Main thread only.
    static std::set<std::string> warned;
    if (warned.insert(path).second) {
        std::cerr << contentWarning(path, reason) << std::endl;
    }
}

std::string failureReason(const std::string& path, const std::string& readReason) {
    return fileProblem(path).value_or(readReason);
}

}  // namespace velkor
