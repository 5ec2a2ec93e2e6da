#include "scene/texture_cache.h"

#include <unistd.h>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <thread>

namespace velkor::scene {

namespace {

// Changes whenever the compressor or the mip-maps change what they make, so that entries made
// by an older game are not taken.
constexpr std::uint32_t cacheFormat = 1;
constexpr char magic[8] = {'V', 'L', 'K', 'T', 'E', 'X', '\0', '\0'};
// Levels and sides beyond these are never made, so an entry claiming them is damaged.
constexpr std::uint32_t mostLevels = 16;
constexpr std::uint32_t largestSide = 16384;
constexpr std::uint64_t largestPictureFile = std::uint64_t{512} << 20;

std::filesystem::path entryPath(const std::filesystem::path& folder, const TextureCacheKey& key) {
    std::ostringstream name;
    name << std::hex << std::setfill('0') << std::setw(16) << key.content.hash << '-' << std::dec << key.content.size
         << '-' << static_cast<int>(key.recipe.use) << (key.recipe.mipmaps ? "m" : "") << ".v" << cacheFormat;
    return folder / name.str();
}

// The bytes of a level of the given size: eight for every block of 4 x 4 pixels, whichever the
// format (one colour block, or one channel's).
std::uint64_t levelBytes(std::uint32_t width, std::uint32_t height) {
    return std::uint64_t{(width + 3) / 4} * std::uint64_t{(height + 3) / 4} * 8u;
}

template <typename T>
void put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// Reads an entry's values in turn, never past the end it was told of, the levels' blocks
// straight into their place.
class Reader {
public:
    Reader(std::ifstream& file, std::uint64_t size) : file_(file), left_(size) {}

    template <typename T>
    bool get(T& value) {
        return read(reinterpret_cast<char*>(&value), sizeof(T));
    }

    // The next `count` bytes into `out` (a vector of bytes or a string).
    template <typename Bytes>
    bool take(Bytes& out, std::uint64_t count) {
        if (count > left_) {
            return false;
        }
        out.resize(static_cast<std::size_t>(count));
        return read(reinterpret_cast<char*>(out.data()), count);
    }

    bool atEnd() const { return left_ == 0; }

private:
    bool read(char* into, std::uint64_t count) {
        if (count > left_ || !file_.read(into, static_cast<std::streamsize>(count))) {
            return false;
        }
        left_ -= count;
        return true;
    }

    std::ifstream& file_;
    std::uint64_t left_;
};

std::string header(const TextureCacheKey& key) {
    std::string out(magic, sizeof(magic));
    put(out, cacheFormat);
    put(out, key.content.hash);
    put(out, key.content.size);
    put(out, static_cast<std::uint32_t>(key.recipe.use));
    put(out, static_cast<std::uint32_t>(key.recipe.mipmaps ? 1 : 0));
    return out;
}

// The levels after the header, each the right size and half the one before (a chain with
// mip-maps goes down to 1 x 1); none when anything is off.
std::optional<std::vector<CompressedLevel>> levelsOf(Reader& reader, bool mipmaps) {
    std::uint32_t count = 0;
    if (!reader.get(count) || count == 0 || count > mostLevels || (!mipmaps && count != 1)) {
        return std::nullopt;
    }
    std::vector<CompressedLevel> levels(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        CompressedLevel& level = levels[i];
        std::uint64_t size = 0;
        if (!reader.get(level.width) || !reader.get(level.height) || !reader.get(size) || level.width == 0 ||
            level.height == 0 || level.width > largestSide || level.height > largestSide ||
            size != levelBytes(level.width, level.height)) {
            return std::nullopt;
        }
        if (i > 0 && (level.width != std::max(1u, levels[i - 1].width / 2) ||
                      level.height != std::max(1u, levels[i - 1].height / 2))) {
            return std::nullopt;
        }
        if (!reader.take(level.blocks, size)) {
            return std::nullopt;
        }
    }
    const CompressedLevel& last = levels.back();
    if (mipmaps && (last.width != 1 || last.height != 1)) {
        return std::nullopt;
    }
    return levels;
}

}  // namespace

std::optional<std::filesystem::path> textureCacheFolder() {
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    if (cacheHome != nullptr && cacheHome[0] == '/') {
        return std::filesystem::path(cacheHome) / "velkor" / "textures";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".cache" / "velkor" / "textures";
    }
    return std::nullopt;
}

std::optional<std::vector<CompressedLevel>> readCachedTexture(const std::filesystem::path& folder,
                                                              const TextureCacheKey& key) {
    const std::filesystem::path path = entryPath(folder, key);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return std::nullopt;
    }
    Reader reader(file, size);
    const std::string expected = header(key);
    std::string found;
    if (!reader.take(found, expected.size()) || found != expected) {
        return std::nullopt;
    }
    std::optional<std::vector<CompressedLevel>> levels = levelsOf(reader, key.recipe.mipmaps);
    if (!levels || !reader.atEnd()) {
        return std::nullopt;
    }
    return levels;
}

std::vector<CompressedLevel> levelsThroughCache(const std::string& path, TextureRecipe recipe,
                                                const std::optional<std::filesystem::path>& folder,
                                                const std::function<std::vector<CompressedLevel>(std::string&)>& make,
                                                std::string& problem) {
    std::optional<TextureCacheKey> key;
    std::error_code error;
    // Only plain files of a size a picture can have are read for their key.
    if (folder && std::filesystem::is_regular_file(path, error) && fileSize(path) <= largestPictureFile) {
        if (const std::optional<FileContentKey> content = fileContentKey(path)) {
            key = TextureCacheKey{*content, recipe};
            if (std::optional<std::vector<CompressedLevel>> cached = readCachedTexture(*folder, *key)) {
                return std::move(*cached);
            }
        }
    }
    std::vector<CompressedLevel> levels = make(problem);
    if (key && problem.empty() && !levels.empty()) {
        writeCachedTexture(*folder, *key, levels);
    }
    return levels;
}

void writeCachedTexture(const std::filesystem::path& folder, const TextureCacheKey& key,
                        const std::vector<CompressedLevel>& levels) {
    std::string bytes = header(key);
    put(bytes, static_cast<std::uint32_t>(levels.size()));
    for (const CompressedLevel& level : levels) {
        put(bytes, level.width);
        put(bytes, level.height);
        put(bytes, static_cast<std::uint64_t>(level.blocks.size()));
        bytes.append(reinterpret_cast<const char*>(level.blocks.data()), level.blocks.size());
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return;
    }
    // Written under a name of this thread's own, then renamed over the entry in one step.
    const std::filesystem::path entry = entryPath(folder, key);
    std::ostringstream partName;
    partName << entry.filename().string() << ".part-" << ::getpid() << '-'
             << std::hash<std::thread::id>{}(std::this_thread::get_id());
    const std::filesystem::path part = folder / partName.str();
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !file.flush()) {
            file.close();
            std::filesystem::remove(part, error);
            return;
        }
    }
    std::filesystem::rename(part, entry, error);
    if (error) {
        std::filesystem::remove(part, error);
    }
}

}  // namespace velkor::scene
