// The texts the room creation and room search tasks build: the typed text
// with its caret, and the search name cut to what a search keeps.
//
// Texts are 8-bit text in the code page of a language (files/code_page.h):
// a caret position and a character count step over a two-byte character as
// one character, so neither ever lands between its two bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The search name's buffer: 32 characters of at most two bytes and the
// terminator fit in 66 bytes.
constexpr size_t kNetSearchNameBytes = 66;
constexpr int32_t kNetSearchNameChars = 32;

// The byte offset of character position `caret` in text: lead bytes are
// walked, a negative position gives 0 and one past the text its end.
size_t NetEntryText_CaretOffset(int32_t kind, std::string_view text, int32_t caret);

// The text as it is shown while typing: the part before the caret, the
// caret ("_" when visible, a blank when hidden), the part after it.
std::string NetEntryText_WithCaret(int32_t kind, std::string_view text, int32_t caret, bool caretVisible);

// Copies at most 32 characters of text into the search-name buffer, never
// half of a two-byte character, and terminates it.
void NetEntryText_CopySearchName(int32_t kind, std::string_view text, char (&out)[kNetSearchNameBytes]);

// The caret's blink: one counter over both texts; every update in which the
// player is typing advances it, and once it passes 29 it restarts and the
// caret's visibility flips.
struct NetEntryCaretBlink {
    int32_t counter = 0;
    bool visible = true;

    void Step();
    void Reset() { *this = NetEntryCaretBlink(); }
};
