// The card's info rows: each of a card's three rows shows one information
// item of the player's choosing (kinds 1-10: rank points, wins and rate,
// matches, wins, the rate alone, the last results, single-play records, a
// best time, the title; 0 is no item), as a label (the player-info menu's
// preview) or as a value. Labels and value formats come from
// "System/str_jp/CustomizePlayerInfoItemText.csv": a header row, then kind k
// in data row k; cell 0 the item's name, cell 2 its label, cell 3 its value
// format.
//
// A value format is a data file's text handed to printf, so it is checked
// when the table loads against the arguments its kind passes (kind 2: two
// integers and a double; 3, 4 and 7: one integer; 5: a double; 8: two
// integers; 6, 9 and 10: a string): only "%%" and conversions of those types,
// in that order, pass. A row whose format fails counts as missing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr const char* kPlayerInfoItemsPath = "System/str_jp/CustomizePlayerInfoItemText.csv";
constexpr int32_t kPlayerInfoKinds = 11;
constexpr int32_t kPlayerInfoRowsMax = 8192;
constexpr int32_t kInfoRowTitle = 10;
constexpr int32_t kInfoRowRankPoints = 1;
// Rows stand this far apart on a card.
constexpr int32_t kInfoRowSpacing = 22;

// Reads the table (the one before is let go); the row count, 0 without the
// file.
int32_t PlayerInfoItems_Load();
void PlayerInfoItems_Release();
int32_t PlayerInfoItems_Count();
// A kind's cells; null past the table, for an empty cell, and (the format)
// for one that failed its check.
const char* PlayerInfoItem_Name(int32_t kind);
const char* PlayerInfoItem_Label(int32_t kind);
const char* PlayerInfoItem_Format(int32_t kind);
// Whether a value format fits its kind's arguments.
bool PlayerInfoFormat_Fits(int32_t kind, const char* format);

// Writes a row's text into out (512 bytes): the label (valueMode false) or
// the value of value1 and value2, title the card's title text.
void PlayerBoard_FormatInfoRow(int32_t kind, bool valueMode, int32_t value1, int32_t value2, const char* title,
                               char* out, size_t size);
// Copies the kind's label; a kind past the table leaves out unchanged.
void PlayerBoard_GetInfoRowLabel(int32_t kind, char* out, size_t size);
// The local player's three title words joined are not empty.
bool PlayerBoard_HasFreeWordTitle();
// The title a row of words makes: the words end to end as written, the
// ends trimmed of spaces. A word carries its own spacing: the English words
// end in one space so that any order reads ("Ace " and "Arcane " make
// "Ace Arcane"), and words of a language written without spaces just join.
std::string PlayerBoard_JoinTitleWords(const std::string_view* words, size_t count);

// Draws one formatted row at a card's row place (y: the card top plus 22 x
// the row): a kind-1 row as the rank badge (and its digits unless
// badgeOnly), any other as its text. Nothing for a row above 2 or an empty
// text.
void PlayerBoard_DrawInfoRow(bool badgeOnly, bool titleFlag, int32_t row, int32_t kind, int32_t value1, const char* text,
                             int32_t x, int32_t y, uint32_t colour, int32_t layer);

// Literal text on and off: while on, no font expands "<word>", the tagged
// drawer reads no button tags and the online drawer no "%" tags.
void SysText_BeginLiteral();
void SysText_EndLiteral();
