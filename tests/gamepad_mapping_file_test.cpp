/*
 * Follows mapping text on its way to GLFW: mappingTextError judges whether a text is usable,
 * readMappingList boils it down to one line a pad and keeps the counts that leftOutLinesWarning
 * reports, and readMappingFile loads the text from disk or says what stopped it. Messages are
 * compared in full, line numbers included, so rewording one means changing it here too. The
 * expectations assume Linux as the platform, both in the mapping lines and in the file cases.
 */
#include "app/gamepad_mapping_file.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string pad =
    "030000005e0400008e02000010010000,Xbox 360 Controller,a:b0,b:b1,leftx:a0,start:b7,platform:Linux,";
const std::string windowsPad = "030000005e0400008e02000000007801,Xbox 360 Controller,a:b0,platform:Windows,";
// Well formed, but zz9 names no input. Such a line is merely left out when a good one stands
// beside it, unlike a malformed line, which makes the whole text an error.
const std::string badBinding = "03000000790000000600000010010000,Generic Pad,a:zz9,b:b1,platform:Linux,";

struct MappingCase {
    const char* name;
    std::string text;
    // nullopt when the text is accepted.
    std::optional<std::string> error;
};

TEST(GamepadMappingText, ReadsDatabaseLinesAndNamesTheFirstBadOne) {
    const std::vector<MappingCase> cases = {
        {"one mapping", pad + "\n", std::nullopt},
        {"comments, blank lines and Windows line ends", "# pads\r\n\r\n" + pad + "\r\n" + pad, std::nullopt},
        {"no line end at the end", pad, std::nullopt},
        {"empty", "", "no mapping in it"},
        {"comments only", "# one\n  # two\n", "no mapping in it"},
        {"prose", "hello world\n", "line 1: expected a GUID of 32 hexadecimal digits first"},
        {"short GUID", "0300005e04,Pad,a:b0\n", "line 1: expected a GUID of 32 hexadecimal digits first"},
        {"GUID that is no hex", std::string(32, 'g') + ",Pad,a:b0\n",
         "line 1: expected a GUID of 32 hexadecimal digits first"},
        {"no binding", "# x\n" + std::string(32, '0') + ",Pad\n",
         "line 2: expected a GUID, a name and at least one binding"},
        {"empty name", std::string(32, 'a') + ", ,a:b0\n", "line 1: expected a GUID, a name and at least one binding"},
        {"field without colon", pad + "\n" + std::string(32, 'A') + ",Pad,a:b0,oops,\n",
         "line 2: \"oops\" is no field:binding pair"},
        {"field without binding", std::string(32, '1') + ",Pad,a:\n", "line 1: \"a:\" is no field:binding pair"},
        {"field without name", std::string(32, '1') + ",Pad,:b0\n", "line 1: \":b0\" is no field:binding pair"},
        {"only lines GLFW would refuse", "# x\n" + badBinding + "\n" + badBinding,
         "line 2: \"a:zz9\" binds no button (b0), axis (a0, +a0, -a0, a0~) or hat (h0.1)"},
        {"a good line beside one GLFW would refuse", badBinding + "\n" + pad, std::nullopt},
        {"only other systems' pads", windowsPad + "\n", "no mapping for Linux in it"},
    };
    for (const MappingCase& c : cases) {
        EXPECT_EQ(velkor::mappingTextError(c.text), c.error) << c.name;
    }
}

TEST(GamepadMappingList, HandsGlfwOneLineAPadAndCountsTheLinesItLeavesOut) {
    // Has the GUID of badBinding, so a refused line does not keep a later good one for the same
    // pad from being used.
    const std::string otherPad = "03000000790000000600000010010000,Generic Pad,a:b2,b:b1,platform:Linux,";
    // The GUID of pad in upper case with another binding: the same pad, given a second time.
    const std::string padAgain = "030000005E0400008E02000010010000,Xbox 360 Controller,a:b1,platform:Linux,";
    const velkor::GamepadMappingList list = velkor::readMappingList(
        "# db\n" + pad + "\n" + windowsPad + "\n" + badBinding + "\n" + otherPad + "\n" + padAgain + "\n");
    EXPECT_EQ(list.error, std::nullopt);
    EXPECT_EQ(list.pads, 2);
    // Counts pad, otherPad and padAgain, including the line that was replaced. The Windows line is
    // in neither count, so the warning's total of 4 is these 3 plus the one unusable line.
    EXPECT_EQ(list.mappingLines, 3);
    // The later line for a pad wins but takes the place of the earlier one, so padAgain stands
    // before otherPad.
    EXPECT_EQ(list.glfwText, padAgain + "\n" + otherPad + "\n");
    EXPECT_EQ(list.unusableLines, 1);
    EXPECT_EQ(velkor::leftOutLinesWarning(list, "db.txt"),
              "WARNING: db.txt: left out 1 of 4 mapping lines GLFW cannot use, the first at line 4: \"a:zz9\" binds no "
              "button (b0), axis (a0, +a0, -a0, a0~) or hat (h0.1)");
    EXPECT_EQ(velkor::leftOutLinesWarning(velkor::readMappingList(pad), "db.txt"), std::nullopt);
}

// GLFW looks every mapping it is handed up among all it holds: a large database reaches it as
// one line a pad, and the pads are counted for the limit.
TEST(GamepadMappingList, ALargeDatabaseReachesGlfwAsOneLineAPad) {
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += (i % 2 == 0 ? pad : windowsPad) + "\n";
    }
    const velkor::GamepadMappingList repeated = velkor::readMappingList(text);
    EXPECT_EQ(repeated.pads, 1);
    EXPECT_EQ(repeated.glfwText, pad + "\n");

    std::string many;
    // The bound is inclusive, which makes one pad more than the limit. The count must go past the
    // limit and not stop at it, or a caller could not tell that there are too many.
    for (int i = 0; i <= velkor::maxMappingPads; ++i) {
        const std::string number = std::to_string(i);
        // Zeros in front bring the number to 32 digits, which is a valid GUID and a different one
        // for each pad.
        many += std::string(32 - number.size(), '0') + number + ",Pad,a:b0\n";
    }
    EXPECT_EQ(velkor::readMappingList(many).pads, velkor::maxMappingPads + 1);
}

// Makes a file of exactly this size without writing its content: resize_file needs an existing
// file, hence the empty one first, and fills the added length with zero bytes.
std::string sizedFile(const std::filesystem::path& path, std::uintmax_t size) {
    std::ofstream(path).close();
    std::filesystem::resize_file(path, size);
    return path.string();
}

TEST(GamepadMappingFile, ReadsAFileOrSaysWhyNot) {
    const velkor::test::TemporaryFolder folder("velkor_mapping_file_test");
    const std::string good = (folder.path / "good.txt").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read.
    std::ofstream(good) << pad << "\n";
    struct FileCase {
        std::string path;
        std::optional<std::string> problem;
    };
    // The size limit is inclusive: a file of exactly maxMappingFileBytes is read, one byte more is
    // refused. Zero bytes are no problem at this stage, since the content is judged by
    // mappingTextError and not by the reader.
    const std::vector<FileCase> cases = {
        {good, std::nullopt},
        {folder.path.string(), "not a regular file"},
        {(folder.path / "missing.txt").string(), "no such file"},
        // Readable by name, but every read of its first page fails.
        {"/proc/self/mem", "Input/output error"},
        {sizedFile(folder.path / "largest.txt", velkor::maxMappingFileBytes), std::nullopt},
        {sizedFile(folder.path / "larger.txt", velkor::maxMappingFileBytes + 1),
         "larger than the 16 MiB the game reads"},
    };
    for (const FileCase& c : cases) {
        EXPECT_EQ(velkor::readMappingFile(c.path).problem, c.problem) << c.path;
    }
    EXPECT_EQ(velkor::readMappingFile(good).text, pad + "\n");
    EXPECT_EQ(velkor::readMappingFile(folder.path / "largest.txt").text.size(), velkor::maxMappingFileBytes);
}

}  // namespace
