/*
 * Runs a four-row choice panel as a state machine stepped once per Update. Start copies the filter
 * into one cursor per row and into applied_, and the band then fades in. While it stands open,
 * Input moves the cursors until a decision, a cancel or a close request starts the fade out. The
 * end of that fade turns the cursors back into result and sets the done state. Draw reads the same
 * opacity and cursors and changes nothing but the highlight's layer.
 */
#include "online/dialogs/filter_panel.h"

#include <algorithm>

#include "input/pad_state.h"
#include "scene/sys_window.h"
#include "scene/sys_window_desc.h"
#include "sound/sound_effect_manager.h"

namespace {
// Rows 0, 1 and 3 have this many choices; on rows 1 and 3 the first of them is "any".
constexpr int32_t kFilterOwnChoices = 3;
// The band: 1280 wide around the screen's centre, 210 high once open (y 255
// to 465), its title right-aligned on its lower edge; it opens and closes in
// eight frames.
constexpr int32_t kFilterBandX = 640, kFilterBandY = 360, kFilterBandW = 1280, kFilterBandH = 210;
constexpr int32_t kFilterBandTitleX = 1184;
// An eighth is exact in binary floating point, so eight steps land on exactly 1.0 or 0.0.
constexpr float kFilterOpenStep = 0.125f;
// The panel's question inside the band's top, then the rows: label, choice
// between its arrows, the highlight across. The last row ends above the
// band's title.
constexpr int32_t kFilterTitleX = 640, kFilterTitleY = 266;
constexpr int32_t kFilterRowY = 310, kFilterRowStep = 32, kFilterTextRise = 10;
constexpr int32_t kFilterLabelX = 395, kFilterChoiceX = 885, kFilterArrowGap = 8;
constexpr int32_t kFilterHighlightType = 2;
constexpr uint32_t kFilterWhite = 0xFFFFFFFFu;
enum FilterSound : int32_t { kFilterSeCancel = 143, kFilterSeDecide = 156 };

void PlaySound(int32_t number) { SoundEffect_GetManager().Play("normal_se", number); }
}  // namespace

// The owner's texts and charaName stay as they are, so they may be set before Start, which runs
// this first.
void NetFilterPanel::Clear() {
    state = kNetFilterIdle;
    decided = closeRequest = false;
    result = NetFilterRecord();
    opacity_ = 0.0f;
    rowCursor_ = NetListCursor();
    for (NetListCursor& row : rows_) row = NetListCursor();
    std::fill(std::begin(applied_), std::end(applied_), 0);
    characters_.clear();
    highlight_.animations.Release();
}

void NetFilterPanel::Start(const NetFilterRecord& filter, const std::vector<int32_t>& offered) {
    if (state != kNetFilterIdle && state != kNetFilterDone) return;
    // This also resets result, so filter must not refer to this panel's own result.
    Clear();
    characters_.assign(offered.begin(), offered.begin() + std::min<size_t>(offered.size(), kNetFilterCharas));
    // A character no longer offered opens on "any".
    int32_t charaChoice = 0;
    // Choice 0 is "any", so a character's choice is its place in the list plus 1. With ids 4, 9
    // and 12 offered, a filter on 9 is found at place 1 and opens on choice 2; closing takes the 1
    // off again to get back to 9.
    if (filter.charaOn) {
        const auto at = std::find(characters_.begin(), characters_.end(), filter.chara);
        if (at != characters_.end()) charaChoice = int32_t(at - characters_.begin()) + 1;
    }
    // Clamping keeps a record's number inside the row's three texts: a 7 opens as choice 2. The
    // same clamped number goes to the cursor and to applied_.
    const int32_t choices[kNetFilterRows] = {std::clamp(filter.row0, 0, kFilterOwnChoices - 1),
                                             std::clamp(filter.row1, 0, kFilterOwnChoices - 1), charaChoice,
                                             std::clamp(filter.row3, 0, kFilterOwnChoices - 1)};
    rowCursor_.Reset(kNetCursorVertical);
    for (int32_t row = 0; row < kNetFilterRows; ++row) {
        rows_[row].Reset(kNetCursorHorizontal);
        rows_[row].SetRow(choices[row]);
        applied_[row] = choices[row];
    }
    highlight_.SetType(kFilterHighlightType);
    state = kNetFilterOpening;
}

int32_t NetFilterPanel::Choices(int32_t row) const {
    // With no characters offered this gives 1, leaving "any" as the row's single choice.
    if (row == kNetFilterCharaRow) return int32_t(characters_.size()) + 1;
    return row >= 0 && row < kNetFilterRows ? kFilterOwnChoices : 0;
}

uint32_t NetFilterPanel::ChoiceColour(int32_t row) const {
    return Choice(row) == applied_[row] ? kFilterWhite : kNetFilterChangedColour;
}

void NetFilterPanel::StartClosing() { state = kNetFilterClosing; }

void NetFilterPanel::Input(const PadState& pad) {
    // Tested before the pad, so a requested close ends undecided. A request made while the band
    // still opens waits here until the first input frame.
    if (closeRequest) return StartClosing();
    rowCursor_.ReadInput(kNetFilterRows, kNetFilterRows);
    // Read after the up and down input, so left and right act on the row just moved to.
    const int32_t row = CurrentRow();
    rows_[row].ReadInput(Choices(row), Choices(row));
    // Decide comes before cancel: if both are pressed in one frame, the panel ends with a
    // decision.
    if (PadState_CheckDecide(pad, kPadTestPressed) || PadState_CheckSubButton(pad, kPadTestPressed)) {
        PlaySound(kFilterSeDecide);
        decided = true;
        return StartClosing();
    }
    if (PadState_CheckCancel(pad, kPadTestPressed)) {
        PlaySound(kFilterSeCancel);
        decided = false;
        return StartClosing();
    }
}

bool NetFilterPanel::Update(const PadState& pad) {
    // The highlight's animation runs every frame, drawn or not, and stands
    // on the current row.
    if (state != kNetFilterIdle) {
        highlight_.x = kFilterBandX;
        // Set before this frame's input is read, so the highlight follows a row change one frame
        // later. Row 2 puts it at 310 + 32 * 2 = 374.
        highlight_.y = kFilterRowY + kFilterRowStep * CurrentRow();
        highlight_.Update();
    }
    switch (state) {
    case kNetFilterOpening:
        opacity_ = std::min(opacity_ + kFilterOpenStep, 1.0f);
        // The pad is first read on the frame after the band is fully open.
        if (opacity_ >= 1.0f) state = kNetFilterInput;
        return true;
    case kNetFilterInput: Input(pad); return true;
    case kNetFilterClosing: {
        opacity_ = std::max(opacity_ - kFilterOpenStep, 0.0f);
        // The result is written on the last closing frame, so it must not be read before the done
        // state.
        if (opacity_ > 0.0f) return true;
        const int32_t chara = Choice(kNetFilterCharaRow);
        // Filled after a cancel as well; decided is what tells the owner whether to use it.
        result.row0 = Choice(0);
        result.row1 = Choice(1);
        result.charaOn = chara > 0 ? 1 : 0;
        result.chara = chara > 0 ? characters_[size_t(chara - 1)] : 0;
        result.row3 = Choice(3);
        state = kNetFilterDone;
        return true;
    }
    // A finished panel keeps returning true until Clear or a new Start, so its end shows in state
    // and not in the return value.
    case kNetFilterDone: return true;
    default: return false;
    }
}

// Expects a choice within the row's range. Row 0 has a text for choice 0, while the other rows use
// "any" there and look up their own texts at choice - 1.
std::string NetFilterPanel::ChoiceText(int32_t row, int32_t choice) const {
    if (row == 0) return texts.row0[std::clamp(choice, 0, 2)];
    if (choice == 0) return texts.any;
    if (row == kNetFilterCharaRow) {
        // With no name function set, or a null name from it, the choice is drawn as an empty text.
        const char* name = charaName ? charaName(characters_[size_t(choice - 1)]) : nullptr;
        return name ? name : "";
    }
    return (row == 1 ? texts.row1 : texts.row3)[std::clamp(choice - 1, 0, 1)];
}

void NetFilterPanel::Draw(int32_t layer) const {
    if (state == kNetFilterIdle || state == kNetFilterDone) return;
    // The band grows from its middle: at opacity 0.5 the height is 105, the top 360 - 52 = 308 and
    // the lower edge 413.
    const int32_t height = int32_t(float(kFilterBandH) * opacity_);
    SysWindowDesc band;
    band.x = kFilterBandX;
    band.y = kFilterBandY - height / 2;
    band.width = kFilterBandW;
    band.height = height;
    band.colour = SysWin_FadeColour(kFilterWhite, opacity_);
    band.layer = layer;
    band.DrawBanner();
    const int32_t titleY = kFilterBandY + height / 2 - SysWin_Font3LineHeight();
    SysWin_DrawFont3Text(kFilterBandTitleX, titleY, texts.frameTitle.c_str(), band.colour, layer + 1, 2);
    // The rows have fixed places that fit the full height, so they are left out while the band
    // opens or closes.
    if (state != kNetFilterInput) return;
    // The highlight stands above the band and below the texts.
    const int32_t textLayer = layer + 2;
    SysWin_DrawFont3Text(kFilterTitleX, kFilterTitleY, texts.title.c_str(), kFilterWhite, textLayer, 1);
    for (int32_t row = 0; row < kNetFilterRows; ++row) {
        const int32_t y = kFilterRowY + kFilterRowStep * row;
        SysWin_DrawFont3Text(kFilterLabelX, y - kFilterTextRise, texts.labels[row].c_str(), kFilterWhite, textLayer);
        const std::string choice = ChoiceText(row, Choice(row));
        // The measured width centres the choice on x 885 and sets the arrows beside it. A text 100
        // wide starts at 835, and its right arrow at 885 + 8 + 50 = 943.
        const int32_t width = SysWin_MeasureFont3Text(choice.c_str());
        const uint32_t colour = ChoiceColour(row);
        SysWin_DrawFont3Text(kFilterChoiceX - width / 2, y - kFilterTextRise, choice.c_str(), colour, textLayer);
        // The arrows' middle on the text's.
        const int32_t arrowY = y - kSysWinArrowSize / 2;
        SysWin_DrawArrowLeft(kFilterChoiceX - kFilterArrowGap - width / 2 - kSysWinArrowSize, arrowY, colour, textLayer);
        SysWin_DrawArrowRight(kFilterChoiceX + kFilterArrowGap + width / 2, arrowY, colour, textLayer);
        // The layer reaches the animations with the next frame's step.
        if (row == CurrentRow()) {
            highlight_.layer = layer + 1;
            highlight_.Draw();
        }
    }
}
