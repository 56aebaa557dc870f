/*
 * Measures entry text in characters of a code page but cuts it in bytes, both to insert a caret
 * and to fill a fixed search-name buffer. Both uses share one character walk.
 */
#include "online/res/player_match_tasks/entry_texts.h"

#include <algorithm>

#include "files/code_page.h"

namespace {

// The byte length of the first `chars` characters of text (all of it when
// shorter), a lead byte at the very end counted as one character.
size_t CharsLength(int32_t kind, std::string_view text, int32_t chars) {
    size_t at = 0;
    for (int32_t n = 0; n < chars && at < text.size(); ++n) {
        // A pair needs a nonzero second byte inside the text, so the offset never passes the end.
        const bool pair = Text_IsLeadByte(kind, uint8_t(text[at])) && at + 1 < text.size() && text[at + 1] != '\0';
        at += pair ? 2 : 1;
    }
    return at;
}

}  // namespace

size_t NetEntryText_CaretOffset(int32_t kind, std::string_view text, int32_t caret) {
    return CharsLength(kind, text, std::max(0, caret));
}

std::string NetEntryText_WithCaret(int32_t kind, std::string_view text, int32_t caret, bool caretVisible) {
    const size_t split = NetEntryText_CaretOffset(kind, text, caret);
    std::string shown(text.substr(0, split));
    // Either mark is one byte, so blinking leaves the string's length unchanged.
    shown += caretVisible ? '_' : ' ';
    shown += text.substr(split);
    return shown;
}

void NetEntryText_CopySearchName(int32_t kind, std::string_view text, char (&out)[kNetSearchNameBytes]) {
    // Without a zero, find gives npos and the minimum keeps the whole text.
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    const size_t length = std::min(CharsLength(kind, text, kNetSearchNameChars), kNetSearchNameBytes - 1);
    std::fill(std::begin(out), std::end(out), '\0');
    std::copy_n(text.data(), length, out);
}

void NetEntryCaretBlink::Step() {
    // Counting from 0, the 30th step flips the caret.
    if (++counter > 29) {
        counter = 0;
        visible = !visible;
    }
}
