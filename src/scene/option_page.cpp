/*
 * Runs a settings page: rows with choices, a cursor and a window that opens and closes. A maker
 * registered for the kind creates the page, its rows are filled in, and each frame UpdateInput
 * turns the pad into cursor moves, choice steps or a leave result, while DrawPage shows the same
 * state. StartOpen and StartClose drive openRatio, which scales the drawing; input is not acted on
 * while the animation runs. SetItemCount has to come before the other row setters, because they
 * ignore rows that do not exist.
 */
#include "scene/option_page.h"

#include <algorithm>
#include <cstring>

#include "gfx/draw_list.h"
#include "input/numpad_direction.h"
#include "scene/menu_sound.h"
#include "scene/option_text.h"
#include "scene/sys_window.h"
#include "shell/hook_call.h"
#include "shell/settings_file.h"
#include "systext/tagged_text.h"

namespace {
constexpr int32_t kWindowCentreX = 640;
constexpr int32_t kWindowCentreY = 360;
constexpr int32_t kWindowWidth = 1280;
constexpr int32_t kCloseFrames = 4;
constexpr int32_t kFocusFrames = 4;
constexpr int32_t kLabelX = 240;
constexpr int32_t kValueX = 960;
constexpr int32_t kHelpX = 190;
constexpr int32_t kValueArrowSize = 32;

OptionPageServices g_optionPageServices;
// Indexed by page kind; null where no maker is registered.
OptionPageMaker g_optionPageMakers[kOptionPageKindCount] = {};

void Tex(DxTexHandle texture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw,
         int32_t sh, uint32_t colour, int32_t layer) {
    if (texture) DrawList_AddTexRect(nullptr, texture, x, y, w, h, sx, sy, sw, sh, colour, 0, layer, 0);
}
}  // namespace

void OptionPage_SetServices(const OptionPageServices& services) { g_optionPageServices = services; }

void OptionPage_MarkSettingsChanged() { Hook_Call(g_optionPageServices.settingsChanged); }

// Registering a kind again replaces its maker; a kind out of range is ignored.
void OptionPage_Register(int32_t kind, OptionPageMaker maker) {
    if (kind >= 0 && kind < kOptionPageKindCount) g_optionPageMakers[kind] = maker;
}

void OptionPage_UnregisterAll() { std::fill(std::begin(g_optionPageMakers), std::end(g_optionPageMakers), nullptr); }

// Null for a kind out of range or without a maker, so callers have to test the result. The page
// belongs to the caller.
std::unique_ptr<COptionCSComponent> OptionPage_Create(int32_t kind) {
    if (kind < 0 || kind >= kOptionPageKindCount || !g_optionPageMakers[kind]) return nullptr;
    return g_optionPageMakers[kind]();
}

// The language at creation is kept so that LeaveResult can tell whether it changed while the page
// was in use.
COptionCSComponent::COptionCSComponent() : openLanguage(g_DisplaySettings.Language) {}

// Declines, so MoveCursor goes on with its own wrap-around. A true return replaces that step, and
// then result 1 means the cursor moved.
bool COptionCSComponent::OnDirection(int32_t, int32_t& result) {
    result = 0;
    return false;
}

// Declines, so UpdateInput goes on to decide and cancel. A true return leaves the page at once,
// with result choosing the sound: 1 confirm, 2 back, any other value silent.
bool COptionCSComponent::OnPadInput(const PadState&, int32_t& result) {
    result = 0;
    return false;
}

// The row getters and setters rely on this check: a null here makes them return 0, false or null,
// or do nothing. The pointer must not be kept across SetItemCount, which rebuilds the rows.
OptionItem* COptionCSComponent::Item(int32_t index) {
    return index >= 0 && index < GetItemCount() ? &items[size_t(index)] : nullptr;
}

const OptionItem* COptionCSComponent::Item(int32_t index) const {
    return index >= 0 && index < GetItemCount() ? &items[size_t(index)] : nullptr;
}

// Clearing before the resize drops the old rows' texts and choices even when the count stays the
// same. A negative count gives an empty page.
void COptionCSComponent::SetItemCount(int32_t count) {
    items.clear();
    items.resize(size_t(std::max(count, 0)));
}

void COptionCSComponent::SetItem(int32_t index, const char* label, const char* help) {
    OptionItem* item = Item(index);
    if (!item) return;
    OptionText_CopyBounded(item->label, sizeof item->label, label);
    item->subLabel[0] = '\0';
    OptionText_CopyBounded(item->help, sizeof item->help, help);
    // A leave row also switches on the sub button's shortcut in UpdateInput.
    if (OptionText_IsSpecialLabel(item->label, kOptionRowLeave)) hasExitItem = true;
}

void COptionCSComponent::AddChoice(int32_t index, const char* text, int32_t value) {
    OptionItem* item = Item(index);
    if (!item) return;
    // Text and value are added together, so one choice index fits both lists.
    item->choices.push_back(text ? text : "");
    item->choiceValues.push_back(value);
    // Half the widest choice over all rows, so the arrows keep the same columns from row to row.
    choiceHalfWidth = std::max(choiceHalfWidth, SysWin_MeasureFont3Text(item->choices.back()) / 2);
}

void COptionCSComponent::SetItemPos(int32_t index, int32_t y) {
    if (OptionItem* item = Item(index)) {
        item->x = 0;
        item->y = y;
    }
}

// A null argument keeps the text already set.
void COptionCSComponent::SetTitle(const char* titleText, const char* subtitleText) {
    if (titleText) OptionText_CopyBounded(title, sizeof title, titleText);
    if (subtitleText) OptionText_CopyBounded(subtitle, sizeof subtitle, subtitleText);
}

void COptionCSComponent::SetHeadingSprite(int32_t y) {
    headingSrcX = 0;
    headingSrcY = y;
}

void COptionCSComponent::SetWindow(int32_t windowHeight) {
    centerX = kWindowCentreX;
    centerY = kWindowCentreY;
    width = kWindowWidth;
    height = windowHeight;
}

int32_t COptionCSComponent::GetChoice(int32_t index) const {
    const OptionItem* item = Item(index);
    return item ? item->choice : 0;
}

// Add the choices first: with three of them 7 becomes 2 and -1 becomes 0, but with none yet any
// value becomes 0.
void COptionCSComponent::SetChoice(int32_t index, int32_t choice) {
    // A stored value outside the item's choices (a damaged save) would index
    // past the choice texts: it is held to the nearest choice.
    if (OptionItem* item = Item(index)) item->choice = std::clamp(choice, 0, std::max(GetChoiceCount(index) - 1, 0));
}

int32_t COptionCSComponent::GetChoiceCount(int32_t index) const {
    const OptionItem* item = Item(index);
    return item ? int32_t(item->choices.size()) : 0;
}

// 0 also stands for a missing row or choice, so it cannot be told from a stored value of 0.
int32_t COptionCSComponent::GetChoiceValue(int32_t index) const {
    const OptionItem* item = Item(index);
    if (!item || item->choice < 0 || size_t(item->choice) >= item->choiceValues.size()) return 0;
    return item->choiceValues[size_t(item->choice)];
}

const char* COptionCSComponent::GetLabel(int32_t index) const {
    const OptionItem* item = Item(index);
    return item ? item->label : nullptr;
}

const char* COptionCSComponent::GetSubLabel(int32_t index) const {
    const OptionItem* item = Item(index);
    return item ? item->subLabel : nullptr;
}

const char* COptionCSComponent::GetHelp(int32_t index) const {
    const OptionItem* item = Item(index);
    return item ? item->help : nullptr;
}

int32_t COptionCSComponent::GetItemX(int32_t index) const {
    const OptionItem* item = Item(index);
    return item ? item->x : 0;
}

int32_t COptionCSComponent::GetItemY(int32_t index) const {
    const OptionItem* item = Item(index);
    return item ? item->y : 0;
}

bool COptionCSComponent::IsItemDisabled(int32_t index) const {
    const OptionItem* item = Item(index);
    return item && item->disabled;
}

void COptionCSComponent::DisableItem(int32_t index, bool disabled) {
    if (OptionItem* item = Item(index)) item->disabled = disabled;
}

void COptionCSComponent::SetTextures(DxTexHandle menu, DxTexHandle icons, DxTexHandle heading) {
    menuTexture = menu;
    iconTexture = icons;
    headingTexture = heading;
    cursorAnim.SetType(kCursorItemPage);
}

void COptionCSComponent::StartOpen(int32_t frames, int32_t mode) {
    ratioFrom = 0.0f;
    ratioTo = 1.0f;
    openRatio = 0.0f;
    animStep = 0;
    animSteps = std::max(frames, 0);
    // With no steps to raise the ratio, the window is set fully open at once.
    if (animSteps == 0) openRatio = 1.0f;
    closing = false;
    exitRequested = false;
    inputMode = mode;
}

// Starts from a ratio of 1 whatever the current one is, so it suits a window that is fully open.
// The four steps give 0.75, 0.5, 0.25 and 0.
void COptionCSComponent::StartClose() {
    ratioFrom = 1.0f;
    ratioTo = 0.0f;
    animStep = 0;
    animSteps = kCloseFrames;
    closing = true;
    inputMode = kOptionInputIdle;
}

void COptionCSComponent::StepAnimation() {
    if (!IsAnimating()) return;
    ++animStep;
    // Computed from the step number rather than summed up, so the last step lands exactly on
    // ratioTo.
    openRatio = ratioFrom + (ratioTo - ratioFrom) * float(animStep) / float(animSteps);
}

// Call it after the cursor has changed, since the target is taken from the row the cursor is on.
void COptionCSComponent::MoveFocus(int32_t frames) {
    focusMover.SetTarget(GetItemX(cursor) - 16, GetItemY(cursor) + 12, frames);
}

// Progress through the current animation: it rises from 0 to 1 while closing too, whereas
// openRatio then falls.
float COptionCSComponent::GetOpenRatio() const { return animSteps > 0 ? float(animStep) / float(animSteps) : 1.0f; }

int32_t COptionCSComponent::GetFadeAlpha() const {
    const int32_t fade = int32_t(GetOpenRatio() * 127.5f);
    // Progress rises both ways, so closing subtracts it: halfway gives 63 when opening and 64 when
    // closing, and the end of a close gives 0.
    return closing ? 127 - fade : fade;
}

void COptionCSComponent::DrawFade(int32_t alpha, int32_t fadeLayer) const {
    const uint32_t colour = uint32_t(std::clamp(alpha, 0, 255)) << 24;
    // One layer below the one given; DrawPage passes layer - 1, which puts the dimming at layer -
    // 2, under the window.
    DrawList_AddColorRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, colour, colour, colour, colour, fadeLayer - 1, 0);
}

int32_t COptionCSComponent::GetWindowBottom() const { return centerY + int32_t(float(height) * openRatio / 2.0f); }

// One player's pad is read only in owner mode. A negative owner means there is nobody to read, and
// the pad is initialised so that UpdateInput does not work on it as declared.
void COptionCSComponent::ReadPad(PadState& pad) const {
    if (inputMode != kOptionInputOwner) {
        PadState_GetAnyPad(pad);
        return;
    }
    const int32_t owner = Hook_Ask(g_optionPageServices.menuOwnerPlayer, -1);
    if (owner >= 0) PadState_GetPlayerPad(pad, owner, 0);
    else PadState_Init(pad);
}

// With five rows, up from row 0 goes to 4 and down from 4 to 0. Disabled rows are not skipped;
// StepChoice and Decide refuse them instead. A page of one row still returns true, so the move
// sound plays.
bool COptionCSComponent::MoveCursor(int32_t direction) {
    int32_t result = 0;
    if (OnDirection(direction, result)) return result == 1;
    const int32_t count = GetItemCount();
    if (count <= 0) return false;
    if (direction == kDirUp) cursor = cursor > 0 ? cursor - 1 : count - 1;
    else if (direction == kDirDown) cursor = cursor < count - 1 ? cursor + 1 : 0;
    else return false;
    return true;
}

// Choices do not wrap. At either end the method returns before the sound and the change notice, so
// settings are marked only when a choice really moved.
void COptionCSComponent::StepChoice(int32_t direction) {
    OptionItem* item = Item(cursor);
    if (!item || item->choices.empty() || item->disabled) return;
    const int32_t last = int32_t(item->choices.size()) - 1;
    if (direction == kDirLeft && item->choice > 0) --item->choice;
    else if (direction == kDirRight && item->choice < last) ++item->choice;
    else return;
    MenuSound_Play(kMenuSoundMove);
    OptionPage_MarkSettingsChanged();
}

// The given cue plays only if the language is unchanged; a change plays confirm even on cancel and
// asks the caller to reload.
int32_t COptionCSComponent::LeaveResult(int32_t sameLanguageCue) const {
    if (g_DisplaySettings.Language != openLanguage) {
        MenuSound_Play(kMenuSoundConfirm);
        return kOptionPageLeaveReload;
    }
    MenuSound_Play(MenuSound(sameLanguageCue));
    return kOptionPageLeave;
}

// Special rows are recognised by their label, so an ordinary row does nothing here. Reset keeps
// the page open; leave also sets exitRequested, which lets the owner tell it from back, as both
// can return the same result.
int32_t COptionCSComponent::Decide() {
    const OptionItem* item = Item(cursor);
    if (!item || item->disabled) return kOptionPageStay;
    if (OptionText_IsSpecialLabel(item->label, kOptionRowReset)) {
        ResetToDefaults();
        OptionPage_MarkSettingsChanged();
        MenuSound_Play(kMenuSoundConfirm);
    } else if (OptionText_IsSpecialLabel(item->label, kOptionRowBack)) {
        return LeaveResult(kMenuSoundConfirm);
    } else if (OptionText_IsSpecialLabel(item->label, kOptionRowLeave)) {
        MenuSound_Play(kMenuSoundConfirm);
        exitRequested = true;
        return kOptionPageLeave;
    }
    return kOptionPageStay;
}

// Directions are handled first, then the page's own hook, decide, cancel and the sub button; the
// first one that leaves wins. Leaving returns early, so that frame advances neither the window nor
// the cursor animation.
int32_t COptionCSComponent::UpdateInput() {
    PadState pad;
    ReadPad(pad);
    if (!IsAnimating()) {
        const int32_t direction = pad.dir.newDir;
        if ((direction == kDirUp || direction == kDirDown) && MoveCursor(direction)) {
            // The target is set before the Step below, so the focus starts moving in the same
            // frame.
            MoveFocus(kFocusFrames);
            OnCursorMoved(direction);
            MenuSound_Play(kMenuSoundMove);
        }
        focusMover.Step();
        if (direction == kDirLeft || direction == kDirRight) StepChoice(direction);
        int32_t result = 0;
        if (OnPadInput(pad, result)) {
            if (result == 1) MenuSound_Play(kMenuSoundConfirm);
            if (result == 2) MenuSound_Play(kMenuSoundBack);
            return kOptionPageLeave;
        }
        if (PadState_CheckDecide(pad, kPadTestPressed)) {
            const int32_t decided = Decide();
            // After a reset, or on an ordinary row, the result is stay and the cancel test still
            // runs.
            if (decided != kOptionPageStay) return decided;
        }
        if (PadState_CheckCancel(pad, kPadTestPressed)) return LeaveResult(kMenuSoundBack);
        if (hasExitItem && PadState_CheckSubButton(pad, kPadTestPressed)) {
            MenuSound_Play(kMenuSoundConfirm);
            exitRequested = true;
            return kOptionPageLeave;
        }
    }
    // Outside the input block, because input resumes only once this has run the animation to its
    // end.
    StepAnimation();
    cursorAnim.Update();
    return kOptionPageStay;
}

void COptionCSComponent::DrawLabelPair(int32_t x, int32_t y, int32_t drawLayer, int32_t index) {
    const OptionItem* item = Item(index);
    if (!item) return;
    const uint32_t colour = item->disabled ? kOptionColourDisabled : kOptionColourNormal;
    const int32_t labelWidth = SysWin_DrawFont3Text(x, y, item->label, colour, drawLayer);
    // The sub-label follows the measured end of the label, 8 pixels to the right and 8 lower.
    if (item->subLabel[0]) SysWin_DrawFont3Text(x + labelWidth + 8, y + 8, item->subLabel, colour, drawLayer);
}

void COptionCSComponent::DrawItemValue(int32_t rowY, int32_t index, int32_t drawLayer, float ratio, bool greyed) {
    const OptionItem* item = Item(index);
    if (!item || item->choices.empty()) return;
    // Held in range for the drawing only; the stored choice is left as it is.
    const int32_t choice = std::clamp(item->choice, 0, int32_t(item->choices.size()) - 1);
    const uint32_t colour = greyed ? kOptionColourDisabled : GetValueColor(index, choice, kOptionColourNormal);
    SysWin_DrawFont3Text(kValueX, rowY, item->choices[size_t(choice)], colour, drawLayer, 1);
    const uint32_t arrow = greyed ? kOptionColourDisabled : kOptionColourNormal;
    const int32_t arrowHeight = int32_t(ratio * float(kValueArrowSize));
    // An arrow shows only where StepChoice can still move. With a half width of 50 the left one
    // spans 870-902 and the right one starts at 1018, both 58 pixels from x 960.
    if (choice > 0)
        Tex(menuTexture, 920 - choiceHalfWidth, rowY - 7, kValueArrowSize, arrowHeight, 480, 448, kValueArrowSize, kValueArrowSize,
            arrow, drawLayer);
    if (choice < int32_t(item->choices.size()) - 1)
        Tex(menuTexture, 968 + choiceHalfWidth, rowY - 7, kValueArrowSize, arrowHeight, 512, 448, kValueArrowSize, kValueArrowSize,
            arrow, drawLayer);
}

void COptionCSComponent::DrawPage() {
    const float ratio = openRatio;
    const int32_t h = height;
    Tex(headingTexture, centerX - 128, centerY - int32_t(float(h) * ratio) / 2 + 16, 256, 32, headingSrcX, headingSrcY,
        256, 32, kOptionColourNormal, layer);
    // The rows come in once the window stands open: squeezed into a window
    // still opening (or closing) they would print over each other.
    const bool rowsShown = ratio >= kOptionRowsShownRatio;
    for (int32_t i = 0; i < GetItemCount() && rowsShown; ++i) {
        const OptionItem& item = items[size_t(i)];
        // Measured from the window's centre and then scaled: with h 600, y 100 and ratio 1 it is
        // 100 - 300 + 88 + 360 = 248, and a smaller ratio pulls the row towards 360.
        const int32_t rowY = int32_t(float(item.y - h / 2 + 88) * ratio) + centerY;
        DrawLabelPair(item.x + kLabelX, rowY, layer, i);
        DrawItemValue(rowY, i, layer, ratio, item.disabled);
    }
    // Null on an empty page as well, which then has neither cursor nor help text.
    if (const OptionItem* current = rowsShown ? Item(cursor) : nullptr) {
        cursorAnim.visible = 1;
        cursorAnim.layer = layer;
        cursorAnim.alpha = int32_t(ratio * 128.0f + 127.0f);
        cursorAnim.x = width / 2 + current->x;
        // Blends between the centre line and the row's place; fully open, the same row of the
        // example gives 256, 8 pixels below its text.
        cursorAnim.y = int32_t(float(current->y + centerY - h / 2 + 96) * ratio + (1.0f - ratio) * float(centerY));
        cursorAnim.Draw();
        if (current->help[0])
            SysText_DrawTaggedScaled(kHelpX, centerY + int32_t(float(h) * ratio * 0.5f) - 52, current->help,
                                     SysGlyph_GetTexture(), kOptionColourNormal, layer, false, 100, 100, 0);
    }
    DrawFade(GetFadeAlpha(), layer - 1);
    const int32_t hh = int32_t(float(h) * ratio);
    // Up to 80 pixels of height no frame is drawn, but the heading and the fade are already
    // queued.
    if (hh <= 80) return;
    const int32_t left = centerX - width / 2;
    const int32_t top = centerY - hh / 2;
    const int32_t bottom = top + hh;
    Tex(menuTexture, left, top, width, 64, 0, 0, 1024, 64, kOptionColourNormal, layer);
    // The middle strip stretches: with hh 600 it takes 472 pixels between the 64-pixel top and
    // bottom parts. The bottom strip is 74 high, reaching 10 pixels past the window, where the
    // last 8-pixel strip begins.
    Tex(menuTexture, left, top + 64, width, hh - 128, 0, 64, 1024, 32, kOptionColourNormal, layer);
    Tex(menuTexture, left, bottom - 64, width, 74, 0, 96, 1024, 32, kOptionColourNormal, layer);
    Tex(menuTexture, 64, bottom - 59, 112, 64, 544, 448, 112, 64, kOptionColourNormal, layer + 1);
    Tex(menuTexture, left, bottom + 10, width, 8, 0, 128, 1024, 8, kOptionColourNormal, layer);
}
