/*
 * Walks the input one character at a time: a classifier tells how many bytes form a printable
 * character, and the loop copies those bytes or escapes a single one. A result of 0 still moves
 * the loop on by one byte, so decoding resumes right behind a bad lead byte.
 */
#include "core/printable_text.h"

#include <algorithm>
#include <cstdio>

namespace velkor {

namespace {

// The number of bytes of the printable character at the start of `text`: a printable ASCII
// byte, or a well-formed UTF-8 sequence (shortest form, no surrogate) of a character from
// U+00A0 on; 0 when there is none.
std::size_t printableCharacterLength(std::string_view text) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and fail
    // the range tests below.
    const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead >= 0x20 && lead < 0x7f) {
        return 1;
    }
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3fu);
    }
    // Indexed by sequence length. The two-byte entry is 0xa0, not 0x80, to refuse the C1 controls:
    // C2 85 decodes to 0x85 and yields 0.
    constexpr char32_t shortest[] = {0, 0, 0xa0, 0x800, 0x10000};
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    return code >= shortest[length] && code <= 0x10ffff && !surrogate ? length : 0;
}

std::string escaped(char byte) {
    char text[5];
    std::snprintf(text, sizeof(text), "\\x%02x", static_cast<unsigned char>(byte));
    return text;
}

}  // namespace

std::string printableText(std::string_view text, std::size_t longest) {
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = printableCharacterLength(text.substr(at));
        const std::string piece = length > 0 ? std::string(text.substr(at, length)) : escaped(text[at]);
        const std::size_t width = length > 0 ? 1 : piece.size();
        // The dots come on top of `longest`: with 5, "abc" and a newline need 3 + 4 = 7, so the
        // result is "abc...".
        if (characters + width > longest) {
            return shown + "...";
        }
        shown += piece;
        characters += width;
        at += std::max<std::size_t>(length, 1);
    }
    return shown;
}

}  // namespace velkor
