#include "app/gamepad_mapping_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const std::string pad = "030000005e0400008e02000010010000,Xbox 360 Controller,a:b0,b:b1,leftx:a0,start:b7,platform:Linux,";

struct MappingCase {
    const char* name;
    std::string text;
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
    };
    for (const MappingCase& c : cases) {
        EXPECT_EQ(velkor::mappingTextError(c.text), c.error) << c.name;
    }
}

}  // namespace
