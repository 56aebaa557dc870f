// Feeds the room tasks' text helpers arbitrary bytes: the first byte picks
// the code page, the next four the caret position, and the rest is the
// text. The caret split must keep every byte of the text in order around
// one caret and never part a two-byte character; the search name must be
// terminated inside its buffer and hold at most 32 whole characters of the
// text's start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "files/code_page.h"
#include "online/res/player_match_tasks/entry_texts.h"

namespace {
// The number of characters in text, a lead byte at its end counted as one.
int32_t Characters(int32_t kind, std::string_view text) {
    int32_t count = 0;
    for (size_t at = 0; at < text.size(); ++count)
        at += Text_IsLeadByte(kind, uint8_t(text[at])) && at + 1 < text.size() && text[at + 1] != '\0' ? 2 : 1;
    return count;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const int32_t kind = int32_t(data[0] % 10);
    int32_t caret = 0;
    std::memcpy(&caret, data + 1, sizeof(caret));
    const std::string_view text(reinterpret_cast<const char*>(data + 5), size - 5);

    const size_t split = NetEntryText_CaretOffset(kind, text, caret);
    if (split > text.size()) std::abort();
    if (Characters(kind, text.substr(0, split)) != (caret < 0 ? 0 : std::min(caret, Characters(kind, text))))
        std::abort();
    const std::string shown = NetEntryText_WithCaret(kind, text, caret, (caret & 1) != 0);
    if (shown.size() != text.size() + 1 || shown.compare(0, split, text.substr(0, split)) != 0 ||
        shown.compare(split + 1, std::string::npos, text.substr(split)) != 0)
        std::abort();

    char name[kNetSearchNameBytes];
    std::memset(name, 0x7F, sizeof(name));
    NetEntryText_CopySearchName(kind, text, name);
    const size_t length = strnlen(name, sizeof(name));
    if (length >= sizeof(name)) std::abort();
    const std::string_view kept(name, length);
    if (text.substr(0, length) != kept && text.find('\0') >= length) std::abort();
    if (Characters(kind, kept) > kNetSearchNameChars) std::abort();
    // Cut at a character boundary of the text: the text's own count of the
    // kept part's characters covers exactly its bytes.
    if (length < text.size() && NetEntryText_CaretOffset(kind, text, Characters(kind, kept)) != length) std::abort();
    return 0;
}
