// The player-match menus' remembered answers and texts in the network block
// of the system save (net_save_block.h):
//   - the room search answers: group 2, words and set flags 0-12;
//   - the room creation answers: group 3, words 0-17 with its bytes as the
//     set bytes;
//   - per language (the display language 0-8): text A the search keyword,
//     text B the room name, text C the comment, and the entry's flag, set
//     while the saved room name holds a name the player entered.
//
// Whatever is stored here that differs from what the block held marks the
// system save changed: the block reaches the disk only with the system save,
// which is written only once something in it changed.
//
// The fields hold 128 bytes. A text is stored as at most 127 bytes cut at a
// character boundary of the language's code page, then zeros; a field read
// from a file may lack its terminator, so reads stop after 128 bytes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "replay/save/net_save_block.h"

constexpr int32_t kNetSaveSearchAnswers = 2;
constexpr int32_t kNetSaveSearchAnswerCount = 13;
constexpr int32_t kNetSaveCreateAnswers = 3;
constexpr int32_t kNetSaveCreateAnswerCount = 18;
// The longest text a field keeps before its terminator.
constexpr size_t kNetSaveTextMax = kNetTextBytes - 1;

enum NetSaveTextSlot : int32_t {
    kNetSaveKeyword = kNetTextA,
    kNetSaveRoomName = kNetTextB,
    kNetSaveComment = kNetTextC,
};

// The display language as the save keeps it, 0 for a value outside 0-8.
int32_t NetSaveText_CurrentLanguage();

// The text of a field of the current language, read bounded.
std::string NetSaveText_Read(NetSaveTextSlot slot);
// Clears the field of the current language and stores text in it, cut to
// at most 127 bytes at a character boundary.
void NetSaveText_Store(NetSaveTextSlot slot, std::string_view text);

// The length of text cut to at most room bytes without splitting a
// two-byte character of the language's code page.
size_t NetSaveText_CutLength(int32_t language, std::string_view text, size_t room);

// The set byte of a saved answer (group 2 or 3, slot 0-31): clear on a
// fresh save, set once a menu has shown the slot's row. Other groups and
// slots read set and are never marked.
bool NetSaveAnswer_IsSet(int32_t group, int32_t slot);
void NetSaveAnswer_MarkSet(int32_t group, int32_t slot);

// A remembered answer: word `slot` of word-and-flag group `group` (the
// answer groups above, or the rank-match setting records).
void NetSaveAnswer_Store(int32_t group, int32_t slot, int32_t value);

// The remembered-name byte of the current language.
bool NetSaveText_NameRemembered();
void NetSaveText_SetNameRemembered(bool remembered);
