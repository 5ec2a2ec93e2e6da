/*
 * Checks how arbitrary bytes become text that is fit for one line of output. Control bytes and
 * malformed UTF-8 come out as a backslash, an x and two lowercase hex digits, while valid
 * characters pass unchanged. Under a length limit, longer text is cut between characters or
 * escapes and ends in three dots. Two tables test these rules directly, and the last test follows
 * them through a whole content warning.
 */
#include "core/content_warning.h"
#include "core/printable_text.h"

#include <gtest/gtest.h>

#include <string>

using velkor::printableText;

namespace {

struct Case {
    const char* name;
    std::string text;
    std::string shown;
};

TEST(PrintableText, BytesThatCannotBeShownAreEscaped) {
    // The zero byte row passes its length, because a plain literal would end at that byte. The
    // overlong row spells a slash, 0x2f, in two bytes, which UTF-8 forbids, so both bytes are
    // escaped.
    const Case cases[] = {
        {"plain text", "Cannot parse string \"v 1.0\"", "Cannot parse string \"v 1.0\""},
        {"a bell", "a\x07z", "a\\x07z"},
        {"tab, line feed and delete", "\t\n\x7f", "\\x09\\x0a\\x7f"},
        {"a zero byte", std::string("a\0z", 3), "a\\x00z"},
        {"UTF-8 characters", "gr\xc3\xbcn \xe2\x82\xac \xf0\x9f\x9a\x80", "gr\xc3\xbcn \xe2\x82\xac \xf0\x9f\x9a\x80"},
        {"a lead byte alone", "\xc3z", "\\xc3z"},
        {"a sequence cut at the end", "\xe2\x82", "\\xe2\\x82"},
        {"a continuation byte alone", "\x80", "\\x80"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"a control character of UTF-8 (U+0085)", "\xc2\x85", "\\xc2\\x85"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(printableText(test.text), test.shown) << test.name;
    }
}

TEST(PrintableText, LongTextIsCutAtWholeCharacters) {
    const std::string ten(10, 'a');
    // The limit counts what is shown, so an escape costs four: six letters and an escape make 10
    // and fit, eight make 12 and are cut. The three dots come on top of the limit.
    const Case cases[] = {
        {"as long as allowed", ten, ten},
        {"one character more", ten + "b", ten + "..."},
        {"an escape that does not fit", "aaaaaaaa\x01", "aaaaaaaa..."},
        {"an escape that fits", "aaaaaa\x01", "aaaaaa\\x01"},
        {"a UTF-8 character counts once", "aaaaaaaaa\xc3\xbc", "aaaaaaaaa\xc3\xbc"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(printableText(test.text, 10), test.shown) << test.name;
    }
}

// A material file of random bytes is quoted by the importer: its warning stays one short line.
TEST(PrintableText, AWarningShowsAReasonOfRandomBytesEscapedAndCut) {
    std::string noise;
    for (int i = 0; i < 400; ++i) {
        // As 37 is odd, the first 256 steps yield every byte value once, starting 0x0b, '0', 'U',
        // 'z', 0x9f. A UTF-8 lead byte, 0xc2 to 0xf4, is followed by one 37 higher modulo 256,
        // which is no continuation byte. So no valid multi-byte character arises, and the whole
        // line must be ASCII.
        noise += static_cast<char>((i * 37 + 11) % 256);
    }
    const std::string line = velkor::contentWarning("content/rock.mtl", "Cannot parse " + noise);
    const std::string start = "WARNING: content/rock.mtl: Cannot parse \\x0b0Uz\\x9f";
    EXPECT_EQ(line.substr(0, start.size()), start);
    // The limit of 160 applies to the reason alone; the prefix with the file name and the three
    // dots are added to it.
    EXPECT_LE(line.size(), std::string("WARNING: content/rock.mtl: ").size() + 160 + 3);
    EXPECT_EQ(line.substr(line.size() - 3), "...");
    for (const char byte : line) {
        EXPECT_TRUE(byte >= 0x20 && byte < 0x7f) << static_cast<int>(static_cast<unsigned char>(byte));
    }
}

}  // namespace
