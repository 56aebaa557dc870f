/*
 * Builds a page of two two-way settings with reset and back items, and copies the choices to and
 * from two fields of the system save. The base page's Update calls WriteSettings on each frame the
 * page stays, so BuildItems ends with ReadSettings; without it the first write would replace the
 * saved values.
 */
#include "menu/option_message_page.h"

#include <iterator>

#include "replay/save/system_save.h"
#include "scene/option_text.h"

namespace {
constexpr OptionRowSpec kMessageRows[] = {
    {32, 1, 2, 0, 45},
    {33, 1, 2, 32, 46},
    {kOptionRowReset, 0, 0, 96, 47},
    {kOptionRowBack, 0, 0, 128, 48},
};
constexpr int32_t kMessageNoTitle = -1;
constexpr int32_t kMessageHeadingY = 64;
constexpr int32_t kMessageWindowHeight = 320;
constexpr int32_t kMessageDefaults[2] = {1, 0};
}  // namespace

int32_t COptionMessage::DefaultChoice(int32_t item) const {
    // Reset and back get no default, so ApplyDefaults passes over them.
    return item == kMessageItemManualAdvance || item == kMessageItemInstantText ? kMessageDefaults[item] : kOptionNoDefault;
}

void COptionMessage::BuildItems() {
    BuildRows(kMessageRows, int32_t(std::size(kMessageRows)), kMessageNoTitle, kMessageHeadingY, kMessageWindowHeight);
    ReadSettings();
}

void COptionMessage::ReadSettings() {
    SetChoice(kMessageItemManualAdvance, g_SystemSave.talkOptionA);
    SetChoice(kMessageItemInstantText, g_SystemSave.talkOptionB);
}

void COptionMessage::WriteSettings() {
    g_SystemSave.talkOptionA = GetChoice(kMessageItemManualAdvance);
    g_SystemSave.talkOptionB = GetChoice(kMessageItemInstantText);
}
