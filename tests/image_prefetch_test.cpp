#include "scene/image_file.h"
#include "scene/image_prefetch.h"
#include "tests/support/model_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using velkor::ImageFile;
using velkor::test::TempModelFolder;

namespace {

// The first pixel's blue, green and red bytes (FreeImage order), or nothing for an empty image.
std::vector<int> firstPixel(const ImageFile& image) {
    if (!image.valid()) {
        return {};
    }
    return {image.bits()[0], image.bits()[1], image.bits()[2]};
}

class ImagePrefetch : public ::testing::Test {
protected:
    void SetUp() override {
        red = folder.writeColorImage("red.png", 8, 200, 10, 10);
        green = folder.writeColorImage("green.png", 16, 10, 200, 10);
        broken = folder.writeText("broken.png", "not an image");
        folder.writeText("notes.txt", "no image either");
    }
    void TearDown() override { velkor::dropPrefetchedImageFiles(); }

    TempModelFolder folder;
    std::string red;
    std::string green;
    std::string broken;
};

TEST_F(ImagePrefetch, ListsTheImagesOfAFolderInNameOrder) {
    EXPECT_EQ(velkor::imageFilesIn(folder.path()), (std::vector<std::string>{broken, green, red}));
    EXPECT_TRUE(velkor::imageFilesIn(folder.path() + "/missing").empty());
}

TEST(ImagePrefetchOrder, FilesNeededFirstComeFirstInTheirOrderAndTheOthersKeepTheirs) {
    const std::vector<std::string> byName = {"a.png", "b.png", "c.png", "d.png"};
    EXPECT_EQ(velkor::neededFirst(byName, {"c.png", "a.png", "missing.png"}),
              (std::vector<std::string>{"c.png", "a.png", "b.png", "d.png"}));
    EXPECT_EQ(velkor::neededFirst(byName, {}), byName);
    EXPECT_EQ(velkor::neededFirst({}, {"a.png"}), std::vector<std::string>{});
}

TEST_F(ImagePrefetch, ImagesReadAheadAreTheImagesReadNowAndEachPathIsHandedOutOnce) {
    velkor::prefetchImageFiles(velkor::imageFilesIn(folder.path()));
    const ImageFile redAhead(red);
    const ImageFile greenAhead(green);
    // Whether a worker or the caller read it, the path is used up.
    EXPECT_EQ(velkor::takePrefetchedImage(red), nullptr);
    velkor::dropPrefetchedImageFiles();
    const ImageFile redNow(red);
    const ImageFile greenNow(green);
    EXPECT_EQ(redAhead.width(), 8u);
    EXPECT_EQ(greenAhead.height(), 16u);
    EXPECT_EQ(firstPixel(redAhead), firstPixel(redNow));
    EXPECT_EQ(firstPixel(greenAhead), firstPixel(greenNow));
    EXPECT_NE(firstPixel(redAhead), firstPixel(greenAhead));
}

TEST_F(ImagePrefetch, UnreadableAndUnlistedFilesBehaveAsWithoutPrefetching) {
    velkor::prefetchImageFiles({broken, red});
    EXPECT_FALSE(ImageFile(broken).valid());
    EXPECT_EQ(ImageFile(green).width(), 16u);
    // Taking the same path again reads the file itself.
    EXPECT_EQ(ImageFile(red).width(), 8u);
    EXPECT_EQ(ImageFile(red).width(), 8u);
    EXPECT_EQ(velkor::takePrefetchedImage(red), nullptr);
}

TEST_F(ImagePrefetch, AFileWithTheBytesOfAnEarlierOneTakesThatOnesImage) {
    const std::string twin = folder.writeColorImage("zred.png", 8, 200, 10, 10);
    velkor::prefetchImageFiles({red, green, twin});
    // Both names stand for one read: the first taker uses it up, the other reads its own file.
    const ImageFile twinAhead(twin);
    EXPECT_EQ(twinAhead.width(), 8u);
    EXPECT_EQ(velkor::takePrefetchedImage(red), nullptr);
    const ImageFile redNow(red);
    EXPECT_EQ(redNow.width(), 8u);
    EXPECT_EQ(firstPixel(redNow), firstPixel(twinAhead));
}

// A picture read for a texture comes back as that texture's compressed levels, only to a taker
// with the same recipe; its pixels are not kept for anyone else.
TEST_F(ImagePrefetch, AFileWithARecipeIsTakenAsItsTextureWithThatRecipeOnly) {
    using velkor::scene::ImageUse;
    const velkor::scene::TextureRecipe mipmapped{ImageUse::SrgbColour, true};
    const std::string twin = folder.writeColorImage("zred.png", 8, 200, 10, 10);
    velkor::prefetchImageFiles(
        {red, green, twin, broken},
        {{red, mipmapped}, {green, mipmapped}, {twin, {ImageUse::RedChannel, false}}, {broken, mipmapped}});
    velkor::finishPrefetchingImageFiles();
    EXPECT_EQ(velkor::takePrefetchedImage(red), nullptr);
    EXPECT_FALSE(velkor::takePrefetchedTexture(red, {ImageUse::SrgbColour, false}));
    const auto made = velkor::takePrefetchedTexture(red, mipmapped);
    ASSERT_TRUE(made);
    const auto& levels = made->levels;
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels.front().width, 8u);
    EXPECT_EQ(levels.front().blocks.size(), 4u * 8u);
    EXPECT_FALSE(velkor::takePrefetchedTexture(red, mipmapped));
    // The same bytes for another texture are read apart: one level of one channel.
    const auto twinLevels = velkor::takePrefetchedTexture(twin, {ImageUse::RedChannel, false});
    ASSERT_TRUE(twinLevels);
    EXPECT_EQ(twinLevels->levels.size(), 1u);
    // An unreadable file gives nothing; the caller reads it and hears why.
    EXPECT_FALSE(velkor::takePrefetchedTexture(broken, mipmapped));
    EXPECT_EQ(velkor::takePrefetchedTexture(green, mipmapped)->levels.front().height, 16u);
}

// Finished textures are kept between runs: the next run takes the same levels from the cache,
// and a damaged entry only costs the reading again, named for its warning.
TEST_F(ImagePrefetch, TexturesOfOneRunAreKeptForTheNext) {
    using velkor::scene::ImageUse;
    const velkor::scene::TextureRecipe mipmapped{ImageUse::SrgbColour, true};
    const std::string cacheHome = folder.path() + "/cache-home";
    const char* before = std::getenv("XDG_CACHE_HOME");
    const std::string saved = before != nullptr ? before : "";
    setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    const auto run = [&](bool taken = true) {
        velkor::prefetchImageFiles({green, broken}, {{green, mipmapped}, {broken, mipmapped}});
        velkor::finishPrefetchingImageFiles();
        auto levels = taken ? velkor::takePrefetchedTexture(green, mipmapped) : std::nullopt;
        EXPECT_FALSE(velkor::takePrefetchedTexture(broken, mipmapped));
        velkor::dropPrefetchedImageFiles();
        return levels;
    };
    const auto first = run();
    const std::filesystem::path entries = std::filesystem::path(cacheHome) / "velkor" / "textures";
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(entries)) {
        kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u) << "the picture's texture, not the broken file's";
    const auto bytesOf = [](const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    const std::string whole = bytesOf(kept.front());
    const auto second = run();
    std::ofstream(kept.front(), std::ios::trunc) << "damaged";
    const auto third = run();
    // Made anew for nobody, the entry is named when the reads are dropped.
    std::ofstream(kept.front(), std::ios::trunc) << "damaged again";
    testing::internal::CaptureStderr();
    run(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: " + kept.front().string() + ": damaged cache entry, rebuilt from " + green + "\n");
    EXPECT_EQ(bytesOf(kept.front()), whole) << "the entry is written anew";
    before != nullptr ? setenv("XDG_CACHE_HOME", saved.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->rebuiltEntry, "");
    EXPECT_EQ(second->rebuiltEntry, "");
    EXPECT_EQ(third->rebuiltEntry, kept.front().string());
    for (const auto* made : {&*second, &*third}) {
        ASSERT_EQ(made->levels.size(), first->levels.size());
        for (std::size_t i = 0; i < first->levels.size(); ++i) {
            EXPECT_EQ(made->levels[i].blocks, first->levels[i].blocks) << "level " << i;
        }
    }
}

}  // namespace
