// The speaker-name table of talk scripts ("talk_chara_name_table.csv"): a
// header row, then one row per speaker with its key, the name shown on the
// name plate and two numbers the plate uses. A script line that is a key
// sets the speaker (talk_message_draw.h).
#pragma once
#include <cstdint>

constexpr int32_t kTalkNameEntries = 128;
// Key and shown name hold at most this many bytes; longer fields are cut
// (never inside a two-byte character).
constexpr uint32_t kTalkNameFieldMax = 127;
constexpr const char* kTalkNameTablePath = "BattleRes/talk/script/talk_chara_name_table.csv";

struct TalkNameEntry {
    char key[kTalkNameFieldMax + 1] = {};
    char shown[kTalkNameFieldMax + 1] = {};
    int32_t a = 0;
    int32_t b = 0;
};

class TalkNameTable {
public:
    void Clear() { count_ = 0; }
    // Clears the table and reads the file in the code page of kind: false
    // (and an empty table) when the file is missing or its header row has
    // an empty first field.
    bool Load(int32_t kind);
    // The same from text of size bytes; the rows read stop after 128, at a
    // row with an empty key, or at a last row that no line end follows.
    bool Parse(int32_t kind, const char* text, uint32_t size);
    // The first entry whose key equals the length bytes at text; -1 when none.
    int32_t Find(const char* text, uint32_t length) const;
    int32_t Find(const char* text) const;

    int32_t Count() const { return count_; }
    const TalkNameEntry& Entry(int32_t i) const { return entries_[i]; }

private:
    TalkNameEntry entries_[kTalkNameEntries];
    int32_t count_ = 0;
};
