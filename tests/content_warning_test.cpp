/*
 * Checks how content files that cannot be used are judged and reported. One test builds real
 * files, a folder and links in a temporary folder and compares the problem found for each path.
 * The other captures stderr and checks the exact warning lines, with a repeated warning among the
 * calls.
 */
#include "core/content_warning.h"
#include "tests/support/model_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

using velkor::fileProblem;
using velkor::test::TempModelFolder;

namespace {

TEST(ContentWarning, AFileIsReadableOnlyWhenItIsARegularFileThatOpens) {
    TempModelFolder folder;
    const std::string regular = folder.writeText("model.obj", "o x\n");
    const std::string empty = folder.writeText("empty.png", "");
    const std::string directory = folder.path() + "/folder.png";
    std::filesystem::create_directory(directory);
    const std::string link = folder.path() + "/link.png";
    std::filesystem::create_symlink(regular, link);
    // The target is never created, so the link itself exists but leads nowhere. It has to give the
    // same answer as a path with nothing there.
    const std::string dangling = folder.path() + "/dangling.png";
    std::filesystem::create_symlink(folder.path() + "/gone.png", dangling);
    struct Case {
        std::string path;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {regular, std::nullopt},
        // Empty files are for the reader of the format to judge.
        {empty, std::nullopt},
        {link, std::nullopt},
        {folder.path() + "/missing.png", "no such file"},
        {dangling, "no such file"},
        {"", "no such file"},
        {directory, "not a regular file"},
        {"/dev/null", "not a regular file"},
    };
    for (const Case& file : cases) {
        SCOPED_TRACE(file.path);
        EXPECT_EQ(fileProblem(file.path), file.problem);
        // The file's own problem wins over the caller's text, which is used only when the file
        // opens: the folder gives "not a regular file", model.obj gives "not a readable image".
        EXPECT_EQ(velkor::failureReason(file.path, "not a readable image"),
                  file.problem.value_or("not a readable image"));
    }
}

TEST(ContentWarning, EachFileIsNamedOnceWithItsReason) {
    testing::internal::CaptureStderr();
    velkor::warnAboutContent("content/once.png", "not a readable image");
    velkor::warnAboutContent("content/other.ogg", "no such file");
    // Repeats the first call after another file was named, so remembering only the latest warning
    // would not pass.
    velkor::warnAboutContent("content/once.png", "not a readable image");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: content/once.png: not a readable image\nWARNING: content/other.ogg: no such file\n");
}

}  // namespace
