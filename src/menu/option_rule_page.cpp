#include "menu/option_rule_page.h"

#include <iterator>
#include <vector>

#include "scene/option_text.h"
#include "scene/sys_window.h"

namespace {
constexpr int32_t kRuleHeadingY = 192;
constexpr int32_t kRuleCaptionRow = 49;
constexpr int32_t kUnbound = -1;
constexpr SettingField kNoField = SettingField(kUnbound);

constexpr RuleItemSpec kLeaveItem = {{kOptionRowLeave, 0, 0, 0, 35}, kNoField, 0, kOptionNoDefault};
constexpr RuleItemSpec CpuLevel(int32_t y) { return {{12, 1, 5, y, 22}, kSetCpuLevel, 1, 2}; }
constexpr RuleItemSpec Rounds(int32_t y) { return {{14, 1, 3, y, 24}, kSetVersusRounds, 1, 1}; }
constexpr RuleItemSpec Time(int32_t y) { return {{16, 1, 5, y, 26}, kSetVersusTime, 0, 2}; }
constexpr RuleItemSpec MenuHold(int32_t y) { return {{17, 1, 2, y, 27}, kSetOverlayMenuHold, 0, 0}; }
constexpr RuleItemSpec MatchCount(int32_t y) { return {{22, 1, 11, y, 32}, kSetVersusCount, 0, 0}; }
constexpr RuleItemSpec Reset(int32_t y) { return {{kOptionRowReset, 0, 0, y, 33}, kNoField, 0, kOptionNoDefault}; }
constexpr RuleItemSpec Back(int32_t y) { return {{kOptionRowBack, 0, 0, y, 34}, kNoField, 0, kOptionNoDefault}; }

constexpr RuleItemSpec kVersusPlayerItems[] = {kLeaveItem,     Rounds(32), Time(64),  MenuHold(96),
                                               MatchCount(128), Reset(192), Back(224)};
constexpr RuleItemSpec kVersusCpuItems[] = {kLeaveItem,       CpuLevel(32), Rounds(64),  Time(96),
                                            MenuHold(128),    MatchCount(160), Reset(224), Back(256)};
constexpr RuleItemSpec kWatchItems[] = {kLeaveItem,    CpuLevel(32), Rounds(64), Time(96),
                                        MenuHold(128), Reset(192),   Back(224)};
}  // namespace

COptionVersusPlayer::COptionVersusPlayer()
    : OptionRulePage({kVersusPlayerItems, int32_t(std::size(kVersusPlayerItems)), 38, 416}) {}

COptionVersusCpu::COptionVersusCpu() : OptionRulePage({kVersusCpuItems, int32_t(std::size(kVersusCpuItems)), 39, 448}) {}

COptionWatch::COptionWatch() : OptionRulePage({kWatchItems, int32_t(std::size(kWatchItems)), 40, 416}) {}

const RuleItemSpec* OptionRulePage::Bound(int32_t item) const {
    if (item < 0 || item >= spec.itemCount || spec.items[item].field == kNoField) return nullptr;
    return &spec.items[item];
}

int32_t OptionRulePage::DefaultChoice(int32_t item) const {
    const RuleItemSpec* bound = Bound(item);
    return bound ? bound->defaultChoice : kOptionNoDefault;
}

void OptionRulePage::BuildItems() {
    std::vector<OptionRowSpec> rows;
    for (int32_t i = 0; i < spec.itemCount; ++i) rows.push_back(spec.items[i].row);
    BuildRows(rows.data(), spec.itemCount, spec.titleRow, kRuleHeadingY, spec.windowHeight);
    ReadSettings();
}

void OptionRulePage::ReadSettings() {
    const SystemSettingRecord record = SystemSetting_Live();
    for (int32_t i = 0; i < spec.itemCount; ++i)
        if (const RuleItemSpec* bound = Bound(i)) SetChoice(i, int32_t(record.Byte(bound->field)) - bound->offset);
}

void OptionRulePage::WriteSettings() {
    SystemSettingRecord record = SystemSetting_Live();
    for (int32_t i = 0; i < spec.itemCount; ++i)
        if (const RuleItemSpec* bound = Bound(i)) record.SetByte(bound->field, uint8_t(GetChoice(i) + bound->offset));
}

void OptionRulePage::ResetToDefaults() {
    ApplyDefaults();
    WriteSettings();
}

int32_t OptionRulePage::Update() {
    const int32_t result = UpdateInput();
    if (result != kOptionPageStay) return result;
    WriteSettings();
    return kOptionPageStay;
}

void OptionRulePage::Draw() {
    DrawPage();
    SysWin_DrawCaptionBar(kSysWinCaptionY, OptionText_Get(kRuleCaptionRow), kOptionColourNormal, layer + 1);
}
