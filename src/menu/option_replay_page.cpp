/*
 * Presents five two-way options whose choice numbers are stored directly as bytes in the system
 * save. BuildItems makes the rows and then loads the bytes; from then on the base page's Update
 * writes all five back on each frame the page stays.
 */
#include "menu/option_replay_page.h"

#include <iterator>

#include "replay/save/system_save.h"
#include "scene/option_text.h"

namespace {
constexpr int32_t kReplayTitleRow = 36;
constexpr int32_t kReplayHeadingY = 192;
constexpr int32_t kReplayWindowHeight = 416;
constexpr OptionRowSpec kReplayRows[] = {
    {54, 1, 2, 0, 36},   {55, 1, 2, 32, 37},  {56, 1, 2, 64, 38},
    {57, 1, 2, 96, 39},  {58, 1, 2, 128, 40}, {kOptionRowReset, 0, 0, 192, 17},
    {kOptionRowBack, 0, 0, 224, 18},
};
// The two extra rows are reset and back. They must come after the options, because an option's
// item number is also the index of its byte.
static_assert(std::size(kReplayRows) == kReplayOptionCount + 2);
constexpr int32_t kReplayOptionOff = 0;

bool IsReplayOption(int32_t item) { return item >= 0 && item < kReplayOptionCount; }
}  // namespace

// The four bytes of the network option word and the option byte after it.
uint8_t* ReplayOptions_Bytes() { return g_SystemSave.image.data() + kSysNetOptionWord; }

int32_t COptionReplay::DefaultChoice(int32_t item) const {
    return IsReplayOption(item) ? kReplayOptionOff : kOptionNoDefault;
}

void COptionReplay::BuildItems() {
    BuildRows(kReplayRows, int32_t(std::size(kReplayRows)), kReplayTitleRow, kReplayHeadingY, kReplayWindowHeight);
    ReadSettings();
}

void COptionReplay::ReadSettings() {
    const uint8_t* bytes = ReplayOptions_Bytes();
    for (int32_t i = 0; i < kReplayOptionCount; ++i) SetChoice(i, bytes[i]);
}

void COptionReplay::WriteSettings() {
    uint8_t* bytes = ReplayOptions_Bytes();
    for (int32_t i = 0; i < kReplayOptionCount; ++i) bytes[i] = uint8_t(GetChoice(i));
}
