/*
 * Checks how a model text that stops inside its last record is told from a whole one, first on
 * strings and then on files. Only an ending without a line break can count as cut, and then the
 * last line must lack something its record needs, such as a third corner, a number or a name.
 */
#include "scene/model_text_end.h"
#include "tests/support/model_fixture.h"

#include <gtest/gtest.h>

#include <string>

using velkor::scene::endsMidRecord;

namespace {

// Ends with a line break, so whatever a test appends stands as the last line by itself.
const std::string start = "mtllib hull.mtl\no hull\nv 1 2 3\nvt 0.5 0.25\nvn 0 0 1\nusemtl paint\n";

// Whole files never count as cut, with or without a line break at their end.
TEST(ModelTextEnd, WholeRecordsAtTheEndAreWhole) {
    const char* lastLines[] = {
        "",
        "f 1/1/1 2/2/1 3/3/1\n",
        "f 1/1/1 2/2/1 3/3/1",
        "f 1/1/1 2/2/1 3/3/1 4/4/1",
        "f 1 2 3",
        "f 1/1 2/2 3/3",
        "f 1//1 2//1 3//1\r",
        "f -3/-3/-1 -2/-2/-1 -1/-1/-1",
        "v 1.5 -2e3 +3.25",
        "v 1 2 3 0.5 0.5 0.5",
        "vt 0.5",
        "vn 0 0 1",
        "usemtl paint",
        "s off",
        "# a comment that ends without a line break: f 1/",
        "l 1 2",
    };
    for (const char* last : lastLines) {
        EXPECT_FALSE(endsMidRecord(start + last)) << last;
    }
    EXPECT_FALSE(endsMidRecord(start + "f 1/1/1 2/2/1 3/\n")) << "a line break ends the record";
}

TEST(ModelTextEnd, ARecordCutInsideIsCut) {
    // The corners of a face are compared with each other: 3/3 is cut here because the corners
    // before it have three parts, while a face made of two-part corners throughout is whole.
    const char* lastLines[] = {
        "f",
        "f ",
        "f 1/1/1",
        "f 1/1/1 2/2/1",
        "f 1/1/1 2/2/1 3/",
        "f 1/1/1 2/2/1 3/3",
        "f 1/1/1 2/2/1 3/3/",
        "f 1/1/1 2/2/1 3//",
        "f 1/1/1 2/2/1 -",
        "v",
        "v 1 2",
        "v 1 2 3.5e",
        "v 1 2 -",
        "vt",
        "vn 0 0",
        "usemtl",
        "o ",
    };
    for (const char* last : lastLines) {
        EXPECT_TRUE(endsMidRecord(start + last)) << last;
        EXPECT_TRUE(endsMidRecord(last)) << last << " (the only line)";
    }
}

// Only the end of the file is read: a cut after a long file is found as well.
TEST(ModelTextEnd, AModelFileIsJudgedByItsEnd) {
    const velkor::test::TempModelFolder folder;
    std::string faces;
    // A thousand lines of 20 characters put 20,000 characters ahead of the ending that decides.
    for (int i = 0; i < 1000; ++i) {
        faces += "f 1/1/1 2/2/1 3/3/1\n";
    }
    const std::string whole = start + faces;
    EXPECT_FALSE(velkor::scene::modelFileEndsMidRecord(folder.writeText("whole.obj", whole)));
    EXPECT_TRUE(velkor::scene::modelFileEndsMidRecord(folder.writeText("cut.obj", whole + "f 1/1/1 2/")));
    // Neither an empty nor a missing file counts as cut; the model loader reports those two with
    // reasons of their own.
    EXPECT_FALSE(velkor::scene::modelFileEndsMidRecord(folder.writeText("empty.obj", "")));
    EXPECT_FALSE(velkor::scene::modelFileEndsMidRecord(folder.path() + "/missing.obj"));
}

}  // namespace
