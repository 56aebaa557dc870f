// What the system save keeps of the player card's dressing: for each card
// part (frame, panel, character, plate base) the list of the item ids the
// player owns and the unlock grid of 28 groups of 16 flags that play events
// set; the three info rows the card shows; and the three title words.
//
// Where each lives in the save image (customize block offsets, see
// system_save.h): the owned lists at 9217 + 1024 x part (256 little-endian
// words) with their counts at 17127 + 4 x part, the title words at 17025
// (3 x 33 bytes), the info rows at 17124 (3 bytes); the unlock grids are the
// four 28 x 16 flag tables at X + 4422, part after part.
//
// Every setter marks the save dirty when it changes a stored value, so the
// save flow writes it. A count or id read from a damaged file never takes a
// reader outside its list: counts above 256 read as 256.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t kSaveCardParts = 4;
constexpr int32_t kSaveOwnedMax = 256;
constexpr int32_t kSaveUnlockGroups = 28;
constexpr int32_t kSaveUnlockKeys = 16;
constexpr int32_t kSaveInfoRows = 3;
constexpr int32_t kSaveTitleWords = 3;
constexpr size_t kSaveTitleWordBytes = 33;

// The owned list of a part (0 for a part outside 0-3).
int32_t SaveOwnedItems_Count(int32_t part);
// Entry i of the list; -1 outside the list.
int32_t SaveOwnedItems_Get(int32_t part, int32_t i);
bool SaveOwnedItems_Has(int32_t part, int32_t id);
// Appends the id; false, and nothing stored, when the list is full (or the
// part is outside 0-3).
bool SaveOwnedItems_Append(int32_t part, int32_t id);

// A flag of a part's unlock grid; 0 for a part, group or key outside the
// grid, whatever a data file names.
bool SaveUnlockGrid_Get(int32_t part, int32_t group, int32_t key);
// Sets it; false for a place outside the grid.
bool SaveUnlockGrid_Set(int32_t part, int32_t group, int32_t key);

// The info item of card row 0-2 (0 outside); setting stores the byte and
// the live online-profile value that mirrors it.
int32_t SaveProfile_InfoRow(int32_t row);
void SaveProfile_SetInfoRow(int32_t row, int32_t item);
// The three items into the local player-result record's copy of them (the
// words at 568), which the customize cards read: a new save's items, or a
// save whose profile block started anew, reach the cards too.
void SaveProfile_MirrorInfoRows();

// The title words the player owns: one flag per word id 0-8191 (the
// customize block's 8192 flag bytes at 769). An id outside reads as not
// owned and cannot be set (false).
constexpr int32_t kSaveTitleWordIds = 8192;
bool SaveOwnedTitleWord_Has(int32_t id);
bool SaveOwnedTitleWord_Set(int32_t id);

// Title word slot 0-2: its text, at most 32 bytes and always terminated
// (out: 33 bytes; empty outside the slots). Setting cuts the text to 32.
void SaveProfile_TitleWord(int32_t slot, char* out);
void SaveProfile_SetTitleWord(int32_t slot, const char* text);
