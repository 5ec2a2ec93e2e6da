/*
 * Sorts single lines of a mapping database into kinds and checks the problem text that goes with
 * each, then checks the form in which a usable line is passed on. The table appends fields to a
 * common valid start, so each case differs from a good line in one respect. Malformed means the
 * line does not have the shape of a mapping; Unusable means it does, but GLFW would refuse or lose
 * it.
 */
#include "app/gamepad_mapping_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velkor::MappingLine;
using velkor::MappingLineKind;
using velkor::readMappingLine;

const std::string guid = "030000005e0400008e02000010010000";
// A GUID and a name but no binding: malformed by itself until a case adds fields.
const std::string head = guid + ",Xbox 360 Controller,";

struct LineCase {
    const char* name;
    std::string line;
    MappingLineKind kind;
    // Empty for the kinds that have nothing to report, which includes a mapping for another
    // system.
    std::string problem;
};

// The message for a binding that cannot be used, with the whole field quoted and not just the part
// after the colon.
std::string binds(const std::string& field) {
    return "\"" + field + "\" binds no button (b0), axis (a0, +a0, -a0, a0~) or hat (h0.1)";
}

TEST(GamepadMappingLine, TakesWhatGlfwTakesAndNamesWhatItWouldRefuseOrLose) {
    // The platform is decided before the bindings: a:zz9 with platform:Mac OS X is OtherPlatform,
    // not Unusable. Several cases sit on either side of a limit: button index 255 passes and 256
    // fails, hat 15 passes and 16 fails. A hat bit must be one of 1, 2, 4 and 8, so 3, which joins
    // two directions, is refused.
    const std::vector<LineCase> cases = {
        {"a database line", head + "a:b0,b:b1,leftx:a0,dpup:h0.1,start:b7,platform:Linux,", MappingLineKind::Mapping,
         ""},
        {"half and inverted axes, the largest index, every hat bit",
         head + "lefttrigger:+a2,righttrigger:-a5,lefty:a1~,righty:+a4~,guide:b255,dpup:h0.1,dpright:h0.2,"
                "dpdown:h15.4,dpleft:h0.8",
         MappingLineKind::Mapping, ""},
        {"SDL's fields GLFW passes over", head + "a:b0,misc1:b15,paddle1:b16,touchpad:b17,crc:ab12,hint:!SDL_X:=1,",
         MappingLineKind::Mapping, ""},
        {"no platform field", head + "a:b0", MappingLineKind::Mapping, ""},
        {"another system", head + "a:b0,platform:Windows,", MappingLineKind::OtherPlatform, ""},
        {"another system after a bad binding", head + "a:zz9,platform:Mac OS X,", MappingLineKind::OtherPlatform, ""},
        {"blank", "  \r", MappingLineKind::Comment, ""},
        {"comment", "  # pads", MappingLineKind::Comment, ""},
        {"prose", "hello world", MappingLineKind::Malformed, "expected a GUID of 32 hexadecimal digits first"},
        {"no binding", head, MappingLineKind::Malformed, "expected a GUID, a name and at least one binding"},
        {"only empty fields", head + ",,", MappingLineKind::Malformed,
         "expected a GUID, a name and at least one binding"},
        {"field without colon", head + "a:b0,oops", MappingLineKind::Malformed, "\"oops\" is no field:binding pair"},
        {"no button, axis or hat", head + "a:zz9,b:b1", MappingLineKind::Unusable, binds("a:zz9")},
        {"a kind without index", head + "a:b", MappingLineKind::Unusable, binds("a:b")},
        {"an index past a byte", head + "a:b256", MappingLineKind::Unusable, binds("a:b256")},
        {"text after the index", head + "leftx:a0x", MappingLineKind::Unusable, binds("leftx:a0x")},
        {"two inversions", head + "leftx:a0~~", MappingLineKind::Unusable, binds("leftx:a0~~")},
        {"a half button", head + "a:+b0", MappingLineKind::Unusable, binds("a:+b0")},
        {"an inverted button", head + "a:b0~", MappingLineKind::Unusable, binds("a:b0~")},
        {"a hat without bit", head + "dpup:h0", MappingLineKind::Unusable, binds("dpup:h0")},
        {"a hat bit of two directions", head + "dpup:h0.3", MappingLineKind::Unusable, binds("dpup:h0.3")},
        {"a hat past four bits", head + "dpup:h16.1", MappingLineKind::Unusable, binds("dpup:h16.1")},
        {"a half axis as element", head + "a:b0,+leftx:a0", MappingLineKind::Unusable,
         "\"+leftx:a0\": GLFW maps no half axis as an element"},
        {"a name GLFW cannot keep", guid + "," + std::string(128, 'n') + ",a:b0", MappingLineKind::Unusable,
         "a name longer than the 127 characters GLFW keeps"},
        {"a line GLFW skips", head + "a:b0," + std::string(1000, 'x') + ":1", MappingLineKind::Unusable,
         "longer than the 1023 characters GLFW reads of a line"},
    };
    for (const LineCase& c : cases) {
        const MappingLine line = readMappingLine(c.line);
        EXPECT_EQ(line.kind, c.kind) << c.name;
        EXPECT_EQ(line.problem, c.problem) << c.name;
    }
}

TEST(GamepadMappingLine, HandsGlfwTheFieldsWithoutSpacesAndKeysThePadByItsGuidInLowerCase) {
    // Spaces around fields and empty fields go, while the space inside the name stays. The text
    // keeps the GUID as it was written; only the guid key is put in lower case, so that two
    // spellings of one pad compare equal.
    const MappingLine line = readMappingLine("  030000005E0400008E02000010010000,Pad One, a:b0 ,, leftx:a0~\t,\r");
    EXPECT_EQ(line.kind, MappingLineKind::Mapping);
    EXPECT_EQ(line.guid, "030000005e0400008e02000010010000");
    EXPECT_EQ(line.text, "030000005E0400008E02000010010000,Pad One,a:b0,leftx:a0~,");
    // The second argument replaces the platform that a line's platform field is compared with, so
    // the same kind of line changes sides: Linux is now the other system.
    EXPECT_EQ(readMappingLine(head + "a:b0,platform:Linux", "Windows").kind, MappingLineKind::OtherPlatform);
    EXPECT_EQ(readMappingLine(head + "a:b0,platform:Windows", "Windows").kind, MappingLineKind::Mapping);
}

}  // namespace
