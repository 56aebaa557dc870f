/*
 * Turns talk text into a list of items. FillTalk runs one cursor over the text: SeekCommand finds
 * the next command marker, the table of tags picks a reader, and the reader takes its arguments
 * and leaves the cursor behind them. A reader that finds its arguments incomplete may return null,
 * and then no item is added. CTutorialTalk_ReadTable does this for the start and end text of each
 * lesson in the script's table.
 */
#include "tutorial/tutorial_talk.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "files/code_page.h"
#include "tutorial/ex_string_keys.h"
#include "tutorial/lesson_script_values.h"

namespace {
constexpr char kBackslash = '\\';

// A cursor over the zero-terminated talk text that steps over two-byte
// characters whole, so that a trail byte equal to '\\', '>' or ',' never
// acts as one.
struct TalkCursor {
    const char* p;
    // The code page, which decides which lead bytes start a two-byte character.
    int32_t kind;

    bool AtEnd() const { return *p == 0; }
    uint32_t CharLength() const { return Text_CharLength(kind, p); }
    void Next() { p += CharLength(); }
    bool StartsWith(const char* text) const { return std::strncmp(p, text, std::strlen(text)) == 0; }
    void SkipCrLf() {
        // p[1] is read only after p[0] matched, so a terminator at p[0] ends the test.
        if (p[0] == '\r' && p[1] == '\n') p += 2;
    }
    // Moves past the next '>' (or to the end).
    void SkipPastClose() {
        while (!AtEnd() && *p != '>') Next();
        if (*p == '>') ++p;
    }
};

// Moves to the text after the next command marker (two backslashes), or to
// the end. "//" also passes over the character after it and one CR LF.
void SeekCommand(TalkCursor& cursor) {
    while (!cursor.AtEnd()) {
        if (cursor.p[0] == kBackslash && cursor.p[1] == kBackslash) {
            cursor.p += 2;
            return;
        }
        if (cursor.p[0] == '/' && cursor.p[1] == '/') {
            cursor.p += 2;
            cursor.Next();
            cursor.SkipCrLf();
            continue;
        }
        cursor.Next();
    }
}

// One field inside angle brackets: the bytes up to ',' or '>' without the
// spaces, as atoi reads them. The terminator is left under the cursor.
int32_t ReadNumber(TalkCursor& cursor) {
    // Spaces are dropped even between digits, so "1 2" reads as 12. atoi stops at the first
    // character that is no digit, so "5x" gives 5, and an empty field gives 0.
    std::string digits;
    while (!cursor.AtEnd() && *cursor.p != ',' && *cursor.p != '>') {
        const uint32_t length = cursor.CharLength();
        if (*cursor.p != ' ') digits.append(cursor.p, length);
        cursor.p += length;
    }
    return std::atoi(digits.c_str());
}

// Text of a message or talk: up to "\k" or the end, CR and LF dropped, kept
// to 1,023 bytes on a character boundary.
std::string ReadMessageText(TalkCursor& cursor) {
    cursor.SkipCrLf();
    std::string text;
    while (!cursor.AtEnd()) {
        // A single backslash and 'k' end the text. Without them the rest of the talk, later
        // commands included, becomes part of this message.
        if (cursor.p[0] == kBackslash && cursor.p[1] == 'k') {
            cursor.p += 2;
            break;
        }
        const uint32_t length = cursor.CharLength();
        // A character that would pass the limit is left out whole, but the cursor still moves on,
        // so that reading resumes after "\k" and not in the middle of the message.
        if (*cursor.p != '\r' && *cursor.p != '\n' && text.size() + length <= kTutorialTalkTextMax) {
            text.append(cursor.p, length);
        }
        cursor.p += length;
    }
    // The slash is tested after CR and LF have been dropped. "/jump" looks up "jump"; the byte
    // limit was applied to the key, and none is applied here to the text found.
    if (!text.empty() && text[0] == '/') return ExStringKeys_TextOrStar(text.c_str() + 1);
    return text;
}

using TagReader = std::unique_ptr<CTutorialTalk_Item> (*)(TalkCursor&);

// Without '<' directly after the tag the result is null. Fields after the first number are passed
// over by SkipPastClose.
std::unique_ptr<CTutorialTalk_Item> ReadValue(TalkCursor& cursor, int32_t type) {
    std::unique_ptr<CTutorialTalk_Item> item;
    if (*cursor.p == '<') {
        ++cursor.p;
        item = std::make_unique<CTutorialTalk_ValueItem>(type, ReadNumber(cursor));
    }
    cursor.SkipPastClose();
    return item;
}

std::unique_ptr<CTutorialTalk_Item> ReadBox(TalkCursor& cursor) {
    std::unique_ptr<CTutorialTalk_Item> item;
    if (*cursor.p == '<') {
        ++cursor.p;
        // Starts as zeros, so fields left out stay 0: "<1,2,3>" gives 1, 2, 3, 0, 0, 0.
        std::array<int32_t, kTutorialTalkBoxValues> values{};
        for (int32_t& value : values) {
            value = ReadNumber(cursor);
            if (*cursor.p != ',') break;
            ++cursor.p;
        }
        item = std::make_unique<CTutorialTalk_BoxItem>(values);
    }
    cursor.SkipPastClose();
    return item;
}

std::unique_ptr<CTutorialTalk_Item> ReadVoice(TalkCursor& cursor) {
    std::unique_ptr<CTutorialTalk_Item> item;
    if (*cursor.p == '<') {
        ++cursor.p;
        // Both numbers around the name are read only to move the cursor; their values are not
        // kept.
        ReadNumber(cursor);
        if (*cursor.p == ',') {
            ++cursor.p;
            while (*cursor.p == ' ' || *cursor.p == '\t' || *cursor.p == '\r' || *cursor.p == '\n') ++cursor.p;
            std::string name;
            while (!cursor.AtEnd() && *cursor.p != ',' && *cursor.p != '>') {
                const uint32_t length = cursor.CharLength();
                name.append(cursor.p, length);
                cursor.p += length;
            }
            while (!name.empty() && name.back() == ' ') name.pop_back();
            // The second comma is required: "<0, hit, 1>" makes an item named "hit", while "<0,
            // hit>" makes none.
            if (*cursor.p == ',') {
                ++cursor.p;
                ReadNumber(cursor);
                item = std::make_unique<CTutorialTalk_TextItem>(kTalkItemVoicePlay, std::move(name));
            }
        }
    }
    cursor.SkipPastClose();
    return item;
}

// The reader is called with the cursor just behind the tag. "@MESSAGE@" cannot match
// "@MESSAGE_OUT@", because the closing '@' is part of the tag.
struct TagEntry {
    const char* tag;
    TagReader read;
};

// The fixed order in which the tags are tried.
const TagEntry kTagReaders[] = {
    {"@VOICE_PLAY@", ReadVoice},
    {"@MESSAGE@",
     [](TalkCursor& c) -> std::unique_ptr<CTutorialTalk_Item> {
         return std::make_unique<CTutorialTalk_TextItem>(kTalkItemMessage, ReadMessageText(c));
     }},
    {"@MESSAGE_OUT@", [](TalkCursor& c) { return ReadValue(c, kTalkItemMessageOut); }},
    {"@WAIT@", [](TalkCursor& c) { return ReadValue(c, kTalkItemWait); }},
    {"@GAUGEVIEW@", [](TalkCursor& c) { return ReadValue(c, kTalkItemGaugeView); }},
    {"@TALK@",
     [](TalkCursor& c) -> std::unique_ptr<CTutorialTalk_Item> {
         return std::make_unique<CTutorialTalk_TextItem>(kTalkItemTalk, ReadMessageText(c));
     }},
    {"@BOXVIEW@", ReadBox},
};

void FillTalk(CTutorialTalk& talk, const char* text, int32_t kind) {
    TalkCursor cursor{text, kind};
    while (!cursor.AtEnd()) {
        // Each pass consumes a marker or reaches the end, so the loop also ends when no tag
        // matches; an unknown command is then skipped as plain text.
        SeekCommand(cursor);
        for (const TagEntry& entry : kTagReaders) {
            if (!cursor.StartsWith(entry.tag)) continue;
            cursor.p += std::strlen(entry.tag);
            if (std::unique_ptr<CTutorialTalk_Item> item = entry.read(cursor)) talk.items.push_back(std::move(item));
            break;
        }
    }
}

// Returns a new talk that the caller must own, or null when the element is no table or the slot
// holds no string.
CTutorialTalk* TalkFromSlot(const sqbind::Object& element, const char* key, int32_t kind) {
    if (!LessonScript_IsTable(element)) return nullptr;
    const sqbind::Object value = element.GetSlot(key);
    if (value.GetType() != OT_STRING) return nullptr;
    CTutorialTalk* talk = nullptr;
    CTutorialTalk_Parse(value.ToString(), &talk, kind);
    return talk;
}
}  // namespace

// On success the caller owns the talk in out, and a pointer already there is overwritten without
// being deleted. On failure out is left untouched.
int32_t CTutorialTalk_Parse(const char* text, CTutorialTalk** out, int32_t kind) {
    if (!text || !out) return 0;
    auto talk = std::make_unique<CTutorialTalk>();
    FillTalk(*talk, text, kind);
    *out = talk.release();
    return 1;
}

int32_t CTutorialTalk_ReadTable(HSQUIRRELVM vm, std::vector<std::unique_ptr<CTutorialTalk>>& startTalks,
                                std::vector<std::unique_ptr<CTutorialTalk>>& endTalks, int32_t kind) {
    const sqbind::Object list = LessonScript_RootSlot(vm, "Table").GetSlot("list");
    if (!LessonScript_IsArray(list)) return 1;
    // The shortest of the script list and the two vectors sets the limit; entries beyond it keep
    // what they had.
    const int32_t count = std::min(LessonScript_Size(list), int32_t(std::min(startTalks.size(), endTalks.size())));
    for (int32_t i = 0; i < count; ++i) {
        const sqbind::Object element = LessonScript_At(list, i);
        // reset frees an earlier talk in this entry, even when the new result is null.
        startTalks[size_t(i)].reset(TalkFromSlot(element, "start", kind));
        endTalks[size_t(i)].reset(TalkFromSlot(element, "end", kind));
    }
    return 1;
}
