// The option text tables the option pages read: item labels with their
// choice texts ("System/str_jp/OptionCSText.csv", row r = an item, cell 0 its
// label, cells 1 on its choices, a row ending at its first missing cell) and
// the help lines ("System/str_jp/OptionCSHelp.csv", the file's cells in
// order up to the first missing, empty or line-end cell). Rows 0, 1 and 2 of
// the text table are the labels of the reset, back and leave-options items.
//
// Both are loaded at start-up and again when the language changes; a missing
// file leaves its table empty (every look-up answers null). Loading frees
// the previous text first.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t kOptionTextRows = 128;
constexpr int32_t kOptionTextCells = 64;
constexpr int32_t kOptionHelpCount = 67;

enum OptionSpecialRow : int32_t {
    kOptionRowReset = 0,
    kOptionRowBack = 1,
    kOptionRowLeave = 2,
};

// Both always answer 0, as the start-up load expects.
int32_t OptionText_Load();
int32_t OptionHelp_Load();
void OptionText_Release();
void OptionHelp_Release();

// Cell 0 of a row; null for a row the table lacks.
const char* OptionText_Get(int32_t row);
// A cell of a row; null past the row's end or outside the table.
const char* OptionText_GetCell(int32_t row, int32_t cell);
// Help text n; null when the table has none.
const char* OptionHelp_Get(int32_t index);

// True when the label is the (present, non-empty) text of a special row.
bool OptionText_IsSpecialLabel(const char* label, int32_t row);

// Copies text into out (capacity bytes, terminator included), cut at the
// last whole character of the current language's code page that fits, so a
// two-byte character is never split; null copies as empty. The bytes copied.
size_t OptionText_CopyBounded(char* out, size_t capacity, const char* text);
