// The option texts of the player-match settings screens (create, search and
// room list): a setting row's value index turned into the text shown for it,
// drawn in the screens' value column (right edge at x 915) or as a search
// row (an icon cell, then the text 40 pixels on). The texts are the online
// text tables' create and search setting rows; entry 0 of a row is its
// label, the option texts follow.
//
// Values reach here from other members too: an index outside its option
// row's set gives the row's fallback entry where the row has one and the
// empty text otherwise, never an entry past the row. A missing text draws
// nothing and measures 0.
#pragma once
#include <cstdint>

// The option rows, each a list of texts picked by a value index.
enum NetSettingOptionRow : int32_t {
    kNetOptionSpectators = 0,  // the search rows' list: "any", then the watch choices
    kNetOptionStage,           // the search stage list: "any", then the stage choices
    kNetOptionMusic,
    kNetOptionPlayOrder,       // by value 1-4; any other value the first text
    kNetOptionInputDelay,
    kNetOptionConnection,
    kNetOptionRoundTime,
    kNetOptionMatchesInARow,
    kNetOptionRounds,
    kNetOptionTraining,
    kNetOptionMembers,         // by value 1-7; any other value the first text
    kNetOptionRowCount
};

constexpr int32_t kNetSettingValueRight = 915;
// The search rows: the text stands this far right of the row's x, the icon
// this far above the text's y; a row placed on the right ends its text at
// x 915, its row x 875 - the text's width.
constexpr int32_t kNetSearchRowTextGap = 40;
constexpr int32_t kNetSearchRowIconRise = 7;
constexpr int32_t kNetSearchRowCount = 4;

// The option text of index, or "".
const char* NetSetting_ValueText(NetSettingOptionRow row, int32_t index);
// The width of search row `row` (the search rows' option text and the gap
// before it).
int32_t NetSetting_MeasureValue(int32_t row);
// Draws the option text so that it ends at x 915; its width (0 for none).
int32_t NetSetting_DrawValueRight(NetSettingOptionRow row, int32_t y, int32_t index, int32_t layer);
// Search row `row` at (x, y): rows 1-3 draw their icon cell at (x, y - 7)
// first, row 0 none; the text at x + 40. Answers x + 40 + the text's width.
int32_t NetSetting_DrawSearchRow(int32_t x, int32_t y, int32_t row, int32_t layer);
// The same placed so that the text ends at x 915; the row's width.
int32_t NetSetting_DrawSearchRowRight(int32_t y, int32_t row, int32_t layer);

// The room-list settings' column of a value (the settings of
// online/dialogs/room_list_setting_rows.h). A value outside the setting's
// set gives column 1, except for settings 1, 7, 10 and 12, which give 0, as
// a setting outside the list does.
int32_t NetRoomListSetting_Column(int32_t setting, int32_t value);
