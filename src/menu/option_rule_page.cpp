/*
 * Defines the rule pages and hubs as constant tables and runs them with shared code. Each table
 * entry pairs a display row with an optional settings byte or link; OptionRulePage moves values
 * between the choices and the live settings record through Bound, which passes over items without
 * a byte. OptionHubPage adds one linked page at a time: while it is open it is updated in place of
 * the hub's list, and its go-ahead is handed to the hub before it is destroyed.
 */
#include "menu/option_rule_page.h"

#include <iterator>
#include <vector>

#include "input/pad_state.h"
#include "scene/menu_sound.h"
#include "shell/hook_call.h"
#include "scene/option_text.h"
#include "scene/sys_window.h"

namespace {
constexpr int32_t kRuleHeadingY = 192;
constexpr int32_t kRuleCaptionRow = 49;
constexpr int32_t kRuleUnbound = -1;
constexpr int32_t kHubSubPageLayers = 10;
constexpr SettingField kRuleNoField = SettingField(kRuleUnbound);
// The arcade hub's episode item opens no page: it asks for the episode list.
constexpr int32_t kRuleEpisodeItem = -2;
OptionEpisodeServices g_hubEpisodeServices;

// The first of pads 0-3 that gives decide this frame (0 when none does).
int32_t HubDecidingPad() {
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
        PadState view;
        PadState_GetPad(view, pad, 0);
        if (PadState_CheckDecide(view, kPadTestPressed)) return pad;
    }
    return 0;
}

constexpr RuleItemSpec kRuleLeaveItem = {{kOptionRowLeave, 0, 0, 0, 35}, kRuleNoField, 0, kOptionNoDefault};
// The offset turns a choice into the stored byte: the five CPU levels are choices 0 to 4 but bytes
// 1 to 5, so the default choice 2 is stored as 3. The arcade, versus-CPU and watch tables bind
// this same byte, so a level set on one page appears on the others.
constexpr RuleItemSpec RuleCpuLevel(int32_t y) { return {{12, 1, 5, y, 22}, kSetCpuLevel, 1, 2}; }
constexpr RuleItemSpec RuleRounds(int32_t y) { return {{14, 1, 3, y, 24}, kSetVersusRounds, 1, 1}; }
constexpr RuleItemSpec RuleTime(int32_t y) { return {{16, 1, 5, y, 26}, kSetVersusTime, 0, 2}; }
constexpr RuleItemSpec RuleMenuHold(int32_t y) { return {{17, 1, 2, y, 27}, kSetOverlayMenuHold, 0, 0}; }
constexpr RuleItemSpec RuleMatchCount(int32_t y) { return {{22, 1, 11, y, 32}, kSetVersusCount, 0, 0}; }
constexpr RuleItemSpec RuleReset(int32_t y) { return {{kOptionRowReset, 0, 0, y, 33}, kRuleNoField, 0, kOptionNoDefault}; }
constexpr RuleItemSpec RuleBack(int32_t y) { return {{kOptionRowBack, 0, 0, y, 34}, kRuleNoField, 0, kOptionNoDefault}; }

// Arcade rounds and time have bytes of their own, so changing them leaves the versus rules alone.
constexpr RuleItemSpec RuleArcadeRounds(int32_t y) { return {{13, 1, 3, y, 23}, kSetArcadeRounds, 1, 1}; }
constexpr RuleItemSpec RuleArcadeTime(int32_t y) { return {{15, 1, 5, y, 25}, kSetArcadeTime, 0, 2}; }
constexpr RuleItemSpec RuleLink(int32_t labelRow, int32_t help, int32_t y, int32_t kind) {
    return {{labelRow, 0, 0, y, help}, kRuleNoField, 0, kOptionNoDefault, kind};
}
constexpr RuleItemSpec RuleControllerLink(int32_t y) { return RuleLink(43, 42, y, kOptionPageController); }
constexpr RuleItemSpec RuleKeyboardLink(int32_t y) { return RuleLink(63, 66, y, kOptionPageKeyboard); }
constexpr RuleItemSpec RuleSoundLink(int32_t y) { return RuleLink(41, 41, y, kOptionPageSound); }

constexpr RuleItemSpec kArcadeItems[] = {kRuleLeaveItem,         RuleCpuLevel(32),       RuleArcadeRounds(64),
                                         RuleArcadeTime(96),     RuleControllerLink(144), RuleKeyboardLink(176),
                                         RuleSoundLink(208),     RuleLink(44, 43, 240, kOptionPageMessage),
                                         RuleLink(45, 44, 288, kRuleEpisodeItem),
                                         RuleReset(320),         RuleBack(352)};
constexpr RuleItemSpec kSingleItems[] = {kRuleLeaveItem, RuleControllerLink(48), RuleKeyboardLink(80), RuleSoundLink(112), RuleBack(144)};

constexpr RuleItemSpec kVersusPlayerItems[] = {kRuleLeaveItem,     RuleRounds(32), RuleTime(64),  RuleMenuHold(96),
                                               RuleMatchCount(128), RuleReset(192), RuleBack(224)};
constexpr RuleItemSpec kVersusCpuItems[] = {kRuleLeaveItem,       RuleCpuLevel(32), RuleRounds(64),  RuleTime(96),
                                            RuleMenuHold(128),    RuleMatchCount(160), RuleReset(224), RuleBack(256)};
constexpr RuleItemSpec kWatchItems[] = {kRuleLeaveItem,    RuleCpuLevel(32), RuleRounds(64), RuleTime(96),
                                        RuleMenuHold(128), RuleReset(192),   RuleBack(224)};
}  // namespace

// The page keeps only a pointer to its item table, so the table must outlive it; these constants
// last for the whole program.
COptionVersusPlayer::COptionVersusPlayer()
    : OptionRulePage({kVersusPlayerItems, int32_t(std::size(kVersusPlayerItems)), 38, 416}) {}

COptionVersusCpu::COptionVersusCpu() : OptionRulePage({kVersusCpuItems, int32_t(std::size(kVersusCpuItems)), 39, 448}) {}

COptionArcade::COptionArcade() : OptionHubPage({kArcadeItems, int32_t(std::size(kArcadeItems)), -1, 544}) {}

COptionSingle::COptionSingle() : OptionHubPage({kSingleItems, int32_t(std::size(kSingleItems)), -1, 352}) {}

COptionWatch::COptionWatch() : OptionRulePage({kWatchItems, int32_t(std::size(kWatchItems)), 40, 416}) {}

const RuleItemSpec* OptionRulePage::Bound(int32_t item) const {
    // Null covers both an item outside the table and one without a byte, such as leave, reset or a
    // link. Callers take it as nothing to load, store or reset.
    if (item < 0 || item >= spec.itemCount || spec.items[item].field == kRuleNoField) return nullptr;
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
    // The offset is added back, the reverse of ReadSettings: a rounds byte of 3 is read as choice
    // 2 and stored as 3 again.
    for (int32_t i = 0; i < spec.itemCount; ++i)
        if (const RuleItemSpec* bound = Bound(i)) record.SetByte(bound->field, uint8_t(GetChoice(i) + bound->offset));
}

void OptionRulePage::Draw() {
    DrawPage();
    SysWin_DrawCaptionBar(kSysWinCaptionY, OptionText_Get(kRuleCaptionRow), kOptionColourNormal, layer + 1);
}


void OptionHubPage::OpenLink(int32_t kind) {
    subPage = OptionPage_Create(kind);
    if (!subPage) return;
    const bool message = kind == kOptionPageMessage;
    subPage->SetTextures(menuTexture, iconTexture, SysWinSkin_Get(message ? kSysWinTitle1 : kSysWinTitle0));
    // The controller page is aimed at the pad that pressed decide. If several did so in the same
    // frame, the lowest number wins.
    if (kind == kOptionPageController) subPage->targetPad = HubDecidingPad();
    subPage->SetLayer(layer + kHubSubPageLayers);
    subPage->BuildItems();
    // The sound page shows its second help text for back when opened here.
    subPage->StartOpen(kOptionPageFadeSteps, kind == kOptionPageSound ? kOptionInputAnyAlt : kOptionInputAny);
    MenuSound_Play(kMenuSoundConfirm);
}

int32_t OptionHubPage::Update() {
    if (subPage) {
        // Closing takes time: the page keeps being updated until IsClosed answers true, and the
        // closing test keeps a later result from starting the close again.
        if (subPage->Update() != kOptionPageStay && !subPage->closing) subPage->StartClose();
        if (subPage->IsClosed()) {
            // The flag is copied before the reset below destroys the page that holds it.
            if (subPage->IsExitRequested()) exitRequested = true;
            subPage.reset();
        }
        return kOptionPageStay;
    }
    // Read before the update: if the update ends the opening animation, a press on that frame
    // would otherwise count and open a link.
    const bool decided = DecidePressed();
    const int32_t result = OptionRowPage::Update();
    if (result != kOptionPageStay) return result;
    if (!decided || IsItemDisabled(cursor) || cursor < 0 || cursor >= GetItemCount()) return kOptionPageStay;
    // Leave, reset, back and value items carry kRuleNoLink and pass both tests, so decide on them
    // does nothing more here.
    if (ItemSpec(cursor).opens == kRuleEpisodeItem) {
        Hook_Call(g_hubEpisodeServices.request);
        MenuSound_Play(kMenuSoundConfirm);
    } else if (ItemSpec(cursor).opens != kRuleNoLink) {
        OpenLink(ItemSpec(cursor).opens);
    }
    return kOptionPageStay;
}

void OptionHubPage::Draw() {
    if (subPage) {
        DrawPage();
        // Set again on each draw, so that the linked page stays ten layers above the hub even if
        // the hub's own layer changes.
        subPage->SetLayer(layer + kHubSubPageLayers);
        subPage->Draw();
        return;
    }
    // False is the answer when no hook is set, so the caption bar is then drawn.
    if (Hook_Ask(g_hubEpisodeServices.requested, false)) DrawPage();
    else OptionRulePage::Draw();
}

void OptionHub_SetEpisodeServices(const OptionEpisodeServices& services) { g_hubEpisodeServices = services; }
