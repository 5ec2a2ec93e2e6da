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
    EXPECT_FALSE(velkor::scene::readCachedTexture(cache, key));
    velkor::scene::writeCachedTexture(cache, key, mipChainOf8x4());
    const auto read = velkor::scene::readCachedTexture(cache, key);
    ASSERT_TRUE(read);
    EXPECT_TRUE(sameLevels(*read, mipChainOf8x4()));
    // Other bytes, another size, another use or no mip-maps: another texture.
    const TextureCacheKey others[] = {{{0x1234abceu, 999u}, key.recipe},
                                      {{0x1234abcdu, 998u}, key.recipe},
                                      {key.content, {ImageUse::LinearColour, true}},
                                      {key.content, {ImageUse::SrgbColour, false}}};
    for (const TextureCacheKey& other : others) {
        EXPECT_FALSE(velkor::scene::readCachedTexture(cache, other));
    }
    // No half-written file is left beside the entry.
    onlyEntryIn(cache);
}

TEST(TextureCache, DamagedEntriesAreReadAsNone) {
    const TempModelFolder folder;
    const std::filesystem::path cache = std::filesystem::path(folder.path()) / "cache";
    velkor::scene::writeCachedTexture(cache, key, mipChainOf8x4());
    const std::string entry = onlyEntryIn(cache);
    const std::string whole = bytesOf(entry);
    // The first level's width sits after the header (8 + 4 + 8 + 8 + 4 + 4 bytes) and the count.
    const std::size_t firstWidth = 36 + 4;
    std::string otherWidth = whole;
    otherWidth[firstWidth] = 16;
    std::string otherMagic = whole;
    otherMagic[0] = 'X';
    std::string noLevels = whole;
    noLevels[36] = 0;
    const std::pair<const char*, std::string> damaged[] = {
        {"empty", ""},
        {"cut short", whole.substr(0, whole.size() - 1)},
        {"cut in the header", whole.substr(0, 10)},
        {"a byte too many", whole + "x"},
        {"another magic", otherMagic},
        {"a level of another size", otherWidth},
        {"no levels", noLevels},
    };
    for (const auto& [name, bytes] : damaged) {
        overwrite(entry, bytes);
        EXPECT_FALSE(velkor::scene::readCachedTexture(cache, key)) << name;
    }
    overwrite(entry, whole);
    EXPECT_TRUE(velkor::scene::readCachedTexture(cache, key)) << "the whole entry again";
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
    std::string problem;
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(
            sameLevels(velkor::scene::levelsThroughCache(picture, key.recipe, cache, make, problem), mipChainOf8x4()));
    }
    EXPECT_EQ(made, 1) << "the second run reads the levels back";
    // Without a folder, or from a file with a problem, the levels are made every time.
    velkor::scene::levelsThroughCache(picture, key.recipe, std::nullopt, make, problem);
    EXPECT_EQ(made, 2);
    const auto makeWithProblem = [&made](std::string& reason) {
        ++made;
        reason = "cut short";
        return mipChainOf8x4();
    };
    for (int run = 0; run < 2; ++run) {
        velkor::scene::levelsThroughCache(damaged, key.recipe, cache, makeWithProblem, problem);
    }
    EXPECT_EQ(made, 4);
    // A folder that cannot be made (a file stands in its way) leaves the levels made and unkept.
    const std::filesystem::path blocked = std::filesystem::path(folder.writeText("file", "x")) / "cache";
    for (int run = 0; run < 2; ++run) {
        EXPECT_FALSE(velkor::scene::levelsThroughCache(picture, key.recipe, blocked, make, problem).empty());
    }
    EXPECT_EQ(made, 6);
}

}  // namespace
