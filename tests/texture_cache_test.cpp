#include "scene/texture_cache.h"
#include "tests/support/model_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using velkor::scene::CompressedLevel;
using velkor::scene::ImageUse;
using velkor::scene::TextureCacheKey;
using velkor::test::TempModelFolder;

namespace {

// An 8 x 4 picture with mip-maps: 8 x 4, 4 x 2, 2 x 1, 1 x 1, eight bytes a block.
std::vector<CompressedLevel> mipChainOf8x4() {
    std::vector<CompressedLevel> levels;
    const unsigned sizes[4][2] = {{8, 4}, {4, 2}, {2, 1}, {1, 1}};
    std::uint8_t value = 1;
    for (const auto& size : sizes) {
        CompressedLevel level{size[0], size[1], {}};
        const unsigned blocks = ((size[0] + 3) / 4) * ((size[1] + 3) / 4);
        for (unsigned i = 0; i < blocks * 8; ++i) {
            level.blocks.push_back(value++);
        }
        levels.push_back(level);
    }
    return levels;
}

bool sameLevels(const std::vector<CompressedLevel>& a, const std::vector<CompressedLevel>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].width != b[i].width || a[i].height != b[i].height || a[i].blocks != b[i].blocks) {
            return false;
        }
    }
    return true;
}

std::string onlyEntryIn(const std::filesystem::path& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        entries.push_back(entry.path().string());
    }
    EXPECT_EQ(entries.size(), 1u);
    return entries.empty() ? "" : entries.front();
}

std::string bytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void overwrite(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const TextureCacheKey key{{0x1234abcdu, 999u}, {ImageUse::SrgbColour, true}};

TEST(TextureCache, StoredLevelsComeBackForTheirKeyOnly) {
    const TempModelFolder folder;
    const std::filesystem::path cache = std::filesystem::path(folder.path()) / "cache";
    EXPECT_FALSE(velkor::scene::readCachedTexture(cache, key).levels);
    velkor::scene::writeCachedTexture(cache, key, mipChainOf8x4());
    const auto read = velkor::scene::readCachedTexture(cache, key);
    ASSERT_TRUE(read.levels);
    EXPECT_FALSE(read.damaged);
    EXPECT_TRUE(sameLevels(*read.levels, mipChainOf8x4()));
    // Other bytes, another size, another use or no mip-maps: another texture.
    const TextureCacheKey others[] = {{{0x1234abceu, 999u}, key.recipe},
                                      {{0x1234abcdu, 998u}, key.recipe},
                                      {key.content, {ImageUse::LinearColour, true}},
                                      {key.content, {ImageUse::SrgbColour, false}}};
    for (const TextureCacheKey& other : others) {
        const auto none = velkor::scene::readCachedTexture(cache, other);
        EXPECT_FALSE(none.levels || none.damaged) << "no entry at all, not a damaged one";
    }
    // No half-written file is left beside the entry.
    onlyEntryIn(cache);
}

// The entry's bytes with one change each: every one is damaged. The header is the magic (8 bytes),
// the version (4), the key (8 + 8 + 4 + 4) and the checksum of the levels (8); the levels
// follow: their count (4), then each level's width, height and size (4 + 4 + 8) and blocks.
std::vector<std::pair<const char*, std::string>> damagedCopies(const std::string& whole) {
    const std::size_t version = 8;
    const std::size_t count = 44;
    const std::size_t firstWidth = count + 4;
    const std::size_t firstBlock = firstWidth + 16;
    const auto changed = [&whole](std::size_t at, char value) {
        std::string bytes = whole;
        bytes[at] = value;
        return bytes;
    };
    return {
        {"empty", ""},
        {"cut short", whole.substr(0, whole.size() - 1)},
        {"cut in the header", whole.substr(0, 10)},
        {"a byte too many", whole + "x"},
        {"another magic", changed(0, 'X')},
        {"another version", changed(version, static_cast<char>(whole[version] + 1))},
        {"a block's byte flipped", changed(firstBlock, static_cast<char>(~whole[firstBlock]))},
        {"a level of another size", changed(firstWidth, 16)},
        {"no levels", changed(count, 0)},
    };
}

TEST(TextureCache, DamagedEntriesAreReadAsDamaged) {
    const TempModelFolder folder;
    const std::filesystem::path cache = std::filesystem::path(folder.path()) / "cache";
    velkor::scene::writeCachedTexture(cache, key, mipChainOf8x4());
    const std::string entry = onlyEntryIn(cache);
    const std::string whole = bytesOf(entry);
    for (const auto& [name, bytes] : damagedCopies(whole)) {
        overwrite(entry, bytes);
        const auto read = velkor::scene::readCachedTexture(cache, key);
        EXPECT_FALSE(read.levels) << name;
        EXPECT_TRUE(read.damaged) << name;
    }
    overwrite(entry, whole);
    EXPECT_TRUE(velkor::scene::readCachedTexture(cache, key).levels) << "the whole entry again";
}

// A damaged entry is removed, its levels made anew from the picture and stored again, and the
// entry named once; a sound entry is used as it is.
TEST(TextureCache, ADamagedEntryIsMadeAnewAndNamed) {
    const TempModelFolder folder;
    const std::string picture = folder.writeColorImage("red.png", 8, 200, 10, 10);
    const std::filesystem::path cache = std::filesystem::path(folder.path()) / "cache";
    int made = 0;
    const auto make = [&made](std::string&) {
        ++made;
        return mipChainOf8x4();
    };
    const auto through = [&] { return velkor::scene::levelsThroughCache(picture, key.recipe, cache, make); };
    EXPECT_EQ(through().rebuiltEntry, "") << "no entry yet is not a damaged one";
    const std::string entry = onlyEntryIn(cache);
    const std::string whole = bytesOf(entry);
    for (const auto& [name, bytes] : damagedCopies(whole)) {
        overwrite(entry, bytes);
        made = 0;
        const auto rebuilt = through();
        EXPECT_EQ(made, 1) << name;
        EXPECT_EQ(rebuilt.rebuiltEntry, entry) << name;
        EXPECT_TRUE(sameLevels(rebuilt.levels, mipChainOf8x4())) << name;
        EXPECT_EQ(bytesOf(onlyEntryIn(cache)), whole) << name << ": the entry is written anew";
        const auto next = through();
        EXPECT_EQ(made, 1) << name << ": the next run reads the new entry";
        EXPECT_EQ(next.rebuiltEntry, "") << name;
    }
}

// The entries' names come from the picture's bytes by a hash that every compiler and library
// version gives alike (XXH3's published values for these bytes), so a new build finds them.
TEST(TextureCache, EntriesAreNamedAlikeByEveryBuild) {
    const TempModelFolder folder;
    const std::filesystem::path cache = std::filesystem::path(folder.path()) / "cache";
    const std::pair<std::string, const char*> pictures[] = {
        {"", "2d06800538d394c2-0-0m.v2"},
        {"abc", "78af5f94892f3950-3-0m.v2"},
    };
    for (const auto& [bytes, name] : pictures) {
        const std::optional<velkor::FileContentKey> content =
            velkor::fileContentKey(folder.writeText("picture.png", bytes));
        ASSERT_TRUE(content);
        const TextureCacheKey pictureKey{*content, key.recipe};
        EXPECT_EQ(velkor::scene::cacheEntryPath(cache, pictureKey), cache / name) << "'" << bytes << "'";
    }
}

TEST(TextureCache, LevelsAreMadeOnceAndKeptOnlyFromASoundFile) {
    const TempModelFolder folder;
    const std::string picture = folder.writeColorImage("red.png", 8, 200, 10, 10);
    const std::string damaged = folder.writeColorImage("damaged.png", 8, 10, 10, 200);
    const std::filesystem::path cache = std::filesystem::path(folder.path()) / "cache";
    int made = 0;
    const auto make = [&made](std::string&) {
        ++made;
        return mipChainOf8x4();
    };
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(
            sameLevels(velkor::scene::levelsThroughCache(picture, key.recipe, cache, make).levels, mipChainOf8x4()));
    }
    EXPECT_EQ(made, 1) << "the second run reads the levels back";
    // Without a folder, or from a file with a problem, the levels are made every time.
    velkor::scene::levelsThroughCache(picture, key.recipe, std::nullopt, make);
    EXPECT_EQ(made, 2);
    const auto makeWithProblem = [&made](std::string& reason) {
        ++made;
        reason = "cut short";
        return mipChainOf8x4();
    };
    for (int run = 0; run < 2; ++run) {
        velkor::scene::levelsThroughCache(damaged, key.recipe, cache, makeWithProblem);
    }
    EXPECT_EQ(made, 4);
    // A folder that cannot be made (a file stands in its way) leaves the levels made and unkept.
    const std::filesystem::path blocked = std::filesystem::path(folder.writeText("file", "x")) / "cache";
    for (int run = 0; run < 2; ++run) {
        EXPECT_FALSE(velkor::scene::levelsThroughCache(picture, key.recipe, blocked, make).levels.empty());
    }
    EXPECT_EQ(made, 6);
}

}  // namespace
