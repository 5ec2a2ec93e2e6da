/*
 * Reads a whole file under a byte limit and returns either its text or a reason with empty text.
 * The path is checked first, then the reported size, then the bytes as they arrive.
 */
#include "core/file_text.h"

#include "core/content_warning.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace velkor {

namespace {

std::string tooLarge(std::size_t maxBytes) {
    const bool mebibytes = maxBytes >= (std::size_t{1} << 20);
    const std::size_t amount = mebibytes ? maxBytes >> 20 : maxBytes >> 10;
    return "larger than the " + std::to_string(amount) + (mebibytes ? " MiB" : " KiB") + " the game reads";
}

}  // namespace

FileText readFileText(const std::string& path, std::size_t maxBytes) {
    if (const std::optional<std::string> problem = fileProblem(path)) {
        return {"", problem};
    }
    std::error_code sizeError;
    // When file_size fails it returns the largest possible value, which would pass for too large;
    // testing the error leaves such a file to the reading loop.
    if (std::filesystem::file_size(path, sizeError) > maxBytes && !sizeError) {
        return {"", tooLarge(maxBytes)};
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rbe"), &std::fclose);
    if (file == nullptr) {
        return {"", std::string(std::strerror(errno))};
    }
    // Files such as those under /proc tell no size: the limit holds while reading too.
    std::string text;
    std::array<char, 1 << 16> chunk{};
    std::size_t got = chunk.size();
    // A short chunk means end of file or an error, which ferror tells apart afterwards. A file of
    // exactly 65536 bytes takes a second read that gets 0.
    while (got == chunk.size()) {
        got = std::fread(chunk.data(), 1, chunk.size(), file.get());
        if (text.size() + got > maxBytes) {
            return {"", tooLarge(maxBytes)};
        }
        text.append(chunk.data(), got);
    }
    if (std::ferror(file.get()) != 0) {
        return {"", std::string(std::strerror(errno))};
    }
    return {std::move(text), std::nullopt};
}

}  // namespace velkor
