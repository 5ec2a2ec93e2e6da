/*
 * Checks the flipping of pixel rows, the time-stamped file names and the writing of PNG files,
 * which are read back through ImageFile. writePng reports both success and failure in the line it
 * returns, so the tests compare that text as well as the file. The file tests share a folder below
 * the system's temporary directory that is cleared before and after each test.
 */
#include "app/screenshot.h"
#include "scene/image_file.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace velkor;

namespace {

namespace fs = std::filesystem;

struct FlipCase {
    const char* name;
    int width;
    int height;
    int channels;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
};

TEST(FlipRows, ReversesTheRowOrderAndKeepsEachRow) {
    // A row is width * channels bytes long. The last case would need 2 * 2 * 3 = 12 bytes and has
    // 3, so the flip must not touch them.
    const std::vector<FlipCase> cases = {
        {"three rows of one RGB pixel", 1, 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {7, 8, 9, 4, 5, 6, 1, 2, 3}},
        {"two rows of two grey pixels", 2, 2, 1, {1, 2, 3, 4}, {3, 4, 1, 2}},
        {"four rows of one RGBA pixel", 1, 4, 4,
         {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4},
         {4, 4, 4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}},
        {"one row stays", 3, 1, 1, {1, 2, 3}, {1, 2, 3}},
        {"too few bytes for the size are left alone", 2, 2, 3, {1, 2, 3}, {1, 2, 3}},
    };
    // Taken by copy, because flipRows works in place and the table is const.
    for (FlipCase flip : cases) {
        flipRows(flip.before, flip.width, flip.height, flip.channels);
        EXPECT_EQ(flip.before, flip.after) << flip.name;
    }
}

TEST(ScreenshotFileName, NamesDateTimeAndMillisecondsInLocalTime) {
    // The name uses local time, so the zone is pinned to make the expected text the same on every
    // machine. tzset makes the C library take up the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    using namespace std::chrono;
    struct Case {
        sys_time<milliseconds> moment;
        const char* name;
    };
    // The second and third rows show the padding and the edge: 9:05:07 with no milliseconds
    // becomes 090507-000, and 999 ms must not round up into the next day.
    const std::array<Case, 3> cases{{
        {sys_days{2026y / December / 15} + 11h + 26min + 25s + 42ms, "velkor-20261215-112625-042.png"},
        {sys_days{2027y / January / 3} + 9h + 5min + 7s, "velkor-20270103-090507-000.png"},
        {sys_days{2026y / February / 28} + 23h + 59min + 59s + 999ms, "velkor-20260228-235959-999.png"},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(screenshotFileName(c.moment), c.name);
    }
    // Berlin is one hour ahead of UTC in December, so 11:00 becomes 12:00. Under UTC alone a name
    // made without any conversion would pass too.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    EXPECT_EQ(screenshotFileName(sys_days{2026y / December / 15} + 11h), "velkor-20261215-120000-000.png");
    unsetenv("TZ");
    tzset();
}

class WritePng : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs at the same time apart. The folder is only named and
        // cleared here, not created, so writePng has to make the missing folders itself.
        folder = fs::temp_directory_path() / ("velkor_screenshot_test_" + std::to_string(::getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

// Two rows of three pixels, top row first: red, green, blue over white, black, grey.
FrameImage smallImage(PixelFormat format) {
    FrameImage image;
    image.width = 3;
    image.height = 2;
    image.format = format;
    const std::array<std::array<std::uint8_t, 3>, 6> colors{{
        {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}, {128, 128, 128}}};
    for (const auto& color : colors) {
        // Pixels follow one another without padding at the row ends, 18 bytes for Rgb and 24 for
        // Rgba.
        image.pixels.insert(image.pixels.end(), color.begin(), color.end());
        if (format == PixelFormat::Rgba) {
            image.pixels.push_back(255);
        }
    }
    return image;
}

// The red, green and blue of a pixel of a read file, (x, y) from the top left.
std::array<int, 3> rgbAt(const ImageFile& file, int x, int y) {
    const unsigned bytes = file.bitsPerPixel() / 8;
    // FreeImage keeps the bottom row first, and pitch is the length of a stored row with its
    // padding. For y = 0 in a picture two rows high this picks stored row 1, the top one.
    const unsigned char* pixel = file.bits() + file.pitch() * (file.height() - 1 - static_cast<unsigned>(y)) +
                                 bytes * static_cast<unsigned>(x);
    // The order of the channels in memory depends on the platform, so FreeImage's own index
    // constants are used instead of 0, 1, 2.
    return {pixel[FI_RGBA_RED], pixel[FI_RGBA_GREEN], pixel[FI_RGBA_BLUE]};
}

TEST_F(WritePng, WritesTheRowsRightSideUpIntoANewFolder) {
    for (const PixelFormat format : {PixelFormat::Rgb, PixelFormat::Rgba}) {
        const fs::path path = folder / "shots" / (format == PixelFormat::Rgb ? "rgb.png" : "rgba.png");
        EXPECT_EQ(writePng(smallImage(format), path), "Screenshot saved: " + path.string());
        ImageFile file(path.string());
        ASSERT_TRUE(file.valid());
        // Looks at the first bytes of the file, so the .png ending alone would not satisfy it.
        EXPECT_EQ(FreeImage_GetFileType(path.c_str(), 0), FIF_PNG);
        ASSERT_EQ(file.width(), 3u);
        ASSERT_EQ(file.height(), 2u);
        // Red at the top left proves the row order: an upside-down file would have white here.
        EXPECT_EQ(rgbAt(file, 0, 0), (std::array<int, 3>{255, 0, 0}));
        EXPECT_EQ(rgbAt(file, 1, 0), (std::array<int, 3>{0, 255, 0}));
        EXPECT_EQ(rgbAt(file, 2, 0), (std::array<int, 3>{0, 0, 255}));
        EXPECT_EQ(rgbAt(file, 0, 1), (std::array<int, 3>{255, 255, 255}));
        EXPECT_EQ(rgbAt(file, 2, 1), (std::array<int, 3>{128, 128, 128}));
    }
}

TEST_F(WritePng, SaysWhenTheFileCannotBeWritten) {
    // A plain file where the folder should be.
    fs::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is in place before
    // writePng runs.
    std::ofstream(folder / "shots") << "not a folder";
    const fs::path path = folder / "shots" / "picture.png";
    const std::string line = writePng(smallImage(PixelFormat::Rgb), path);
    // rfind with position 0 tests only whether the line starts with this text; the reason after it
    // is left open here.
    EXPECT_EQ(line.rfind("Could not save screenshot " + path.string(), 0), 0u) << line;
    EXPECT_FALSE(fs::exists(path));
}

// Each failure names the system's reason, so the player knows what to mend.
TEST_F(WritePng, SaysWhyTheFileCouldNotBeWritten) {
    struct Case {
        const char* name;
        // Makes what stands at the path (inside the test's folder) and returns the path.
        fs::path (*place)(const fs::path& folder);
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a folder where the file should be",
         [](const fs::path& in) {
             // Creating the folder under the very name of the picture makes the opening of the
             // file itself fail.
             fs::create_directories(in / "picture.png");
             return in / "picture.png";
         },
         "Is a directory"},
        // Even root cannot make files in /sys.
        {"a folder nobody may write into",
         [](const fs::path& in) {
             fs::create_directory_symlink("/sys", in / "locked");
             return in / "locked" / "picture.png";
         },
         "Permission denied"},
        {"a full disk",
         [](const fs::path& in) {
             // Linux lets /dev/full be opened and then fails the writes, so this reaches the
             // errors that come after opening. The case must stay last: the check after the loop
             // looks for its link, and each round starts by clearing the folder.
             fs::create_symlink("/dev/full", in / "full.png");
             return in / "full.png";
         },
         "No space left on device"},
    };
    for (const Case& c : cases) {
        // remove_all deletes a symbolic link itself and does not follow it, so /sys and /dev/full
        // are not touched.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path path = c.place(folder);
        EXPECT_EQ(writePng(smallImage(PixelFormat::Rgba), path),
                  "Could not save screenshot " + path.string() + ": " + c.reason)
            << c.name;
    }
    // The link to the full disk is still there (only a half-written file of its own is removed).
    EXPECT_TRUE(fs::is_symlink(folder / "full.png"));
}

}  // namespace
