#include "scene/texture_cache.h"

#include "core/content_warning.h"
#include "core/user_folders.h"

#include <unistd.h>
#include <xxhash.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iomanip>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <thread>

namespace velkor::scene {

namespace {

// Changes whenever the compressor, the mip-maps or the entries' layout change, so that entries
// made by an older game are not taken.
constexpr std::uint32_t cacheFormat = 2;
constexpr char magic[8] = {'V', 'L', 'K', 'T', 'E', 'X', '\0', '\0'};
// Levels and sides beyond these are never made, so an entry claiming them is damaged.
constexpr std::uint32_t mostLevels = 16;
constexpr std::uint32_t largestSide = 16384;
constexpr std::uint64_t largestPictureFile = std::uint64_t{512} << 20;

// The bytes of a level of the given size: eight for every block of 4 x 4 pixels, whichever the
// format (one colour block, or one channel's).
std::uint64_t levelBytes(std::uint32_t width, std::uint32_t height) {
    return std::uint64_t{(width + 3) / 4} * std::uint64_t{(height + 3) / 4} * 8u;
}

template <typename T>
void put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// The XXH3 hash of bytes handed over in pieces.
class Checksum {
public:
    Checksum() : state_(XXH3_createState(), &XXH3_freeState) {
        if (!state_ || XXH3_64bits_reset(state_.get()) != XXH_OK) {
            throw std::bad_alloc();
        }
    }

    void add(const char* bytes, std::uint64_t count) {
        XXH3_64bits_update(state_.get(), bytes, static_cast<std::size_t>(count));
    }

    std::uint64_t value() const { return XXH3_64bits_digest(state_.get()); }

private:
    std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state_;
};

// Reads an entry's values in turn, never past the end it was told of, the levels' blocks
// straight into their place, keeping the checksum of what it has read since it was asked to.
class Reader {
public:
    Reader(std::ifstream& file, std::uint64_t size) : file_(file), left_(size) {}

    // What is read from now on counts towards `checksum()`.
    void startChecksum() { checksum_.emplace(); }
    std::uint64_t checksum() const { return checksum_ ? checksum_->value() : 0; }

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
        if (checksum_) {
            checksum_->add(into, count);
        }
        return true;
    }

    std::ifstream& file_;
    std::uint64_t left_;
    std::optional<Checksum> checksum_;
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

// The key of the picture at `path` when the cache in `folder` can be used for it: only plain
// files of a size a picture can have are read for their key.
std::optional<TextureCacheKey> cacheKeyOf(const std::string& path, TextureRecipe recipe,
                                          const std::optional<std::filesystem::path>& folder) {
    std::error_code error;
    if (!folder || !std::filesystem::is_regular_file(path, error) || fileSize(path) > largestPictureFile) {
        return std::nullopt;
    }
    const std::optional<FileContentKey> content = fileContentKey(path);
    return content ? std::optional(TextureCacheKey{*content, recipe}) : std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> textureCacheFolder() {
    return userFolder("XDG_CACHE_HOME", ".cache", std::filesystem::path("velkor") / "textures");
}

void warnAboutRebuiltEntry(const TextureLevels& made, const std::string& source) {
    if (!made.rebuiltEntry.empty()) {
        warnAboutContent(made.rebuiltEntry, "damaged cache entry, rebuilt from " + source);
    }
}

std::filesystem::path cacheEntryPath(const std::filesystem::path& folder, const TextureCacheKey& key) {
    std::ostringstream name;
    name << std::hex << std::setfill('0') << std::setw(16) << key.content.hash << '-' << std::dec << key.content.size
         << '-' << static_cast<int>(key.recipe.use) << (key.recipe.mipmaps ? "m" : "") << ".v" << cacheFormat;
    return folder / name.str();
}

CachedTexture readCachedTexture(const std::filesystem::path& folder, const TextureCacheKey& key) {
    const std::filesystem::path path = cacheEntryPath(folder, key);
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!file || error) {
        return {};
    }
    const CachedTexture damaged{std::nullopt, true};
    Reader reader(file, size);
    const std::string expected = header(key);
    std::string found;
    std::uint64_t checksum = 0;
    if (!reader.take(found, expected.size()) || found != expected || !reader.get(checksum)) {
        return damaged;
    }
    reader.startChecksum();
    std::optional<std::vector<CompressedLevel>> levels = levelsOf(reader, key.recipe.mipmaps);
    if (!levels || !reader.atEnd() || reader.checksum() != checksum) {
        return damaged;
    }
    return {std::move(levels), false};
}

TextureLevels levelsThroughCache(const std::string& path, TextureRecipe recipe,
                                 const std::optional<std::filesystem::path>& folder,
                                 const std::function<std::vector<CompressedLevel>(std::string&)>& make) {
    TextureLevels made;
    const std::optional<TextureCacheKey> key = cacheKeyOf(path, recipe, folder);
    if (key) {
        CachedTexture cached = readCachedTexture(*folder, *key);
        if (cached.levels) {
            made.levels = std::move(*cached.levels);
            return made;
        }
        if (cached.damaged) {
            made.rebuiltEntry = cacheEntryPath(*folder, *key).string();
            std::error_code error;
            std::filesystem::remove(made.rebuiltEntry, error);
        }
    }
    made.levels = make(made.problem);
    if (key && made.problem.empty() && !made.levels.empty()) {
        writeCachedTexture(*folder, *key, made.levels);
    }
    return made;
}

void writeCachedTexture(const std::filesystem::path& folder, const TextureCacheKey& key,
                        const std::vector<CompressedLevel>& levels) {
    // The header, the checksum of the levels (filled in below) and the levels.
    std::string bytes = header(key);
    const std::size_t checksumAt = bytes.size();
    put(bytes, std::uint64_t{0});
    const std::size_t levelsAt = bytes.size();
    put(bytes, static_cast<std::uint32_t>(levels.size()));
    for (const CompressedLevel& level : levels) {
        put(bytes, level.width);
        put(bytes, level.height);
        put(bytes, static_cast<std::uint64_t>(level.blocks.size()));
        bytes.append(reinterpret_cast<const char*>(level.blocks.data()), level.blocks.size());
    }
    const std::uint64_t checksum = XXH3_64bits(bytes.data() + levelsAt, bytes.size() - levelsAt);
    std::memcpy(bytes.data() + checksumAt, &checksum, sizeof(checksum));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return;
    }
    // Written under a name of this thread's own, then renamed over the entry in one step.
    const std::filesystem::path entry = cacheEntryPath(folder, key);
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
