/*
 * Checks how image files are accepted or turned down and which sizes a height map may have. The
 * PNG helpers build files byte by byte, with correct checksums, so that a tiny file can claim a
 * huge size in its header. ImageFile has to refuse such a file with a message, while readImageSize
 * just reports the claim. The files live in a temporary folder; the height map test touches none
 * and only passes numbers.
 */
#include "scene/height_samples.h"
#include "scene/image_file.h"
#include "tests/support/model_fixture.h"
#include "tests/support/test_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

using velkor::ImageFile;
using velkor::test::TempModelFolder;

namespace {

// The CRC-32 that PNG puts at the end of each chunk, worked out bit by bit.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // Without the cast, a byte such as 0x89 is negative where char is signed, and its sign
        // bits would spill into the upper 24 bits.
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // 0 - 1 is all ones and 0 - 0 is zero, so the polynomial is mixed in only when the
            // lowest bit is set.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// PNG stores numbers highest byte first: 8193 is 0x2001 and becomes 00 00 20 01.
std::string bigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The length counts the data alone, but the checksum covers the kind as well.
std::string chunk(const std::string& kind, const std::string& data) {
    return bigEndian(static_cast<std::uint32_t>(data.size())) + kind + data + bigEndian(crc32(kind + data));
}

// A grey PNG whose header claims the size, with a few bytes of pixel data: reading its pixels
// would take width x height bytes.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    // The explicit lengths matter: built from the literal alone, the string would end at its first
    // zero byte.
    const std::string header = bigEndian(width) + bigEndian(height) + std::string("\x08\x00\x00\x00\x00", 5);
    const std::string fewPixels("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", fewPixels) + chunk("IEND", "");
}

std::string writeBytes(const TempModelFolder& folder, const std::string& name, const std::string& bytes) {
    const std::string path = folder.path() + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(ImageFile, AnImageThatCannotBeReadSaysWhy) {
    TempModelFolder folder;
    const std::string good = folder.path() + "/good.png";
    ASSERT_TRUE(velkor::test::writeImage(good, 4, 4, 24, [](int, int, std::uint8_t* p) { p[0] = p[1] = p[2] = 9; }));
    std::ifstream goodFile(good, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    const std::string goodBytes((std::istreambuf_iterator<char>(goodFile)), std::istreambuf_iterator<char>());
    std::filesystem::create_directory(folder.path() + "/folder.png");
    struct Case {
        std::string path;
        std::string problem;
    };
    // An empty problem means the image must be valid. The huge file would need 100000 x 100000
    // bytes, about 10 GB, if its pixels were read; the tall one is over the limit by a single row,
    // on one side only.
    const Case cases[] = {
        {good, ""},
        {folder.path() + "/missing.png", "no such file"},
        {folder.path() + "/folder.png", "not a regular file"},
        {writeBytes(folder, "empty.png", ""), "not a readable image"},
        {writeBytes(folder, "cut.png", goodBytes.substr(0, goodBytes.size() / 2)), "not a readable image"},
        {writeBytes(folder, "noise.jpg", std::string("\x13\x37\xc0\xde\x00\xff noise", 12)), "not a readable image"},
        {writeBytes(folder, "huge.png", pngClaiming(100000, 100000)),
         "image of 100000 x 100000 pixels, larger than the 8192 x 8192 the game can use"},
        {writeBytes(folder, "tall.png", pngClaiming(8, 8193)),
         "image of 8 x 8193 pixels, larger than the 8192 x 8192 the game can use"},
    };
    for (const Case& file : cases) {
        SCOPED_TRACE(file.path);
        const ImageFile image(file.path);
        EXPECT_EQ(image.valid(), file.problem.empty());
        EXPECT_EQ(image.problem(), file.problem);
    }
}

// The claimed size is far past what ImageFile accepts and the pixel data is only nine bytes, yet
// the size is returned; only a missing file gives no value.
TEST(ImageFile, TheSizeComesFromTheHeaderAlone) {
    TempModelFolder folder;
    const auto size = velkor::readImageSize(writeBytes(folder, "huge.png", pngClaiming(100000, 70000)));
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 100000u);
    EXPECT_EQ(size->height, 70000u);
    EXPECT_FALSE(velkor::readImageSize(folder.path() + "/missing.png").has_value());
}

// Both sides must lie within 8 to 1025, ends included, so 7 x 256 fails on its width and 1026 x
// 1025 by one column. The path is used only in the message; nullopt means the size is fine.
TEST(HeightImageSize, ATerrainNeedsBetweenEightAndTheLimitOfSamplesASide) {
    const std::string path = "content/heightmap.png";
    const std::string tooFew = "ERROR: Height map needs at least 8 x 8 pixels: content/heightmap.png";
    struct Case {
        long long width;
        long long height;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {8, 8, std::nullopt},
        {256, 256, std::nullopt},
        {1025, 1025, std::nullopt},
        {8, 1025, std::nullopt},
        {2, 2, tooFew},
        {7, 256, tooFew},
        {256, 0, tooFew},
        {1026, 1025,
         "ERROR: Height map of 1026 x 1025 pixels is larger than the 1025 x 1025 the terrain can hold: "
         "content/heightmap.png"},
        {4096, 4096,
         "ERROR: Height map of 4096 x 4096 pixels is larger than the 1025 x 1025 the terrain can hold: "
         "content/heightmap.png"},
    };
    for (const Case& size : cases) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        EXPECT_EQ(velkor::scene::heightImageSizeProblem(size.width, size.height, path), size.problem);
    }
}

}  // namespace
