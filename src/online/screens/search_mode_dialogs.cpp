/*
 * Runs two nested dialogs for picking a search mode: a band listing the modes above a back row,
 * and a yes/no window opened over it for the picked mode. Each is a state machine stepped once a
 * frame and drawn separately, its open value going from 0 to 1 and back to drive places, alpha and
 * shade. The band steps and draws the window itself and reads no input meanwhile. A yes writes the
 * shared setting and closes the band with result 1; a no returns to the band's rows.
 */
#include "online/screens/search_mode_dialogs.h"

#include <cmath>

#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "online/res/resource_record.h"
#include "online/res/sprite_drawers.h"
#include "online/ui/net_font.h"
#include "scene/sys_window.h"
#include "scene/sys_window_desc.h"
#include "sound/sound_effect_manager.h"

namespace {

// Added or taken off once a frame, so a fade lasts about ten frames.
constexpr float kModeFadeStep = 0.1f;
constexpr int32_t kModeCancelPauseFrames = 5;
constexpr int32_t kModeCentreX = 640, kModeCentreY = 360;
constexpr int32_t kModeScreenW = 1280, kModeScreenH = 720;
constexpr int32_t kModeRowStep = 40;
constexpr int32_t kModeGuideY = 688;
constexpr int32_t kModeSpriteW = 80, kModeSpriteH = 32, kModeSpriteTop = 112;

// The yes/no window.
constexpr int32_t kConfirmLayer = 500;
constexpr int32_t kConfirmW = 556, kConfirmH = 240;
constexpr int32_t kConfirmModeY = 240, kConfirmQuestionY = 300, kConfirmChoiceY = 400;
constexpr int32_t kConfirmSpriteX = 520, kConfirmIconX = 624, kConfirmNameX = 670;

// The band.
constexpr int32_t kBandLayer = 400;
constexpr int32_t kBandW = 1280, kBandH = 260;
// The band's top edge is 360 - 260 / 2 = 230, which puts the title at 251.
constexpr int32_t kBandTitleY = kModeCentreY - kBandH / 2 + 21;
constexpr int32_t kBandRowY = 290, kBandCursorDrop = 15, kBandBackDrop = 5;
constexpr int32_t kBandSpriteX = 550, kBandIconX = 650, kBandNameX = 700;
constexpr int32_t kBandHelpX = 190, kBandHelpY = 460;
constexpr int32_t kModeNameDrop = 6;

// Rows of the top menu's text table.
enum ModeText : int32_t {
    kTextTitle = 14,
    // The mode's index is added to this. Rows 15 to 17 come before kTextYes, so the table has room
    // for three modes.
    kTextFirstMode = 15,
    kTextYes = 18,
    kTextNo = 19,
    kTextQuestion = 20,
    kTextBack = 21,
    // The band's row is added to this, the back row included, so the help texts must follow the
    // order of the rows.
    kTextFirstHelp = 22,
};
constexpr int32_t kKeyGuideRow = 2;

enum ModeSound : int32_t { kSeMove = 150, kSeCancel = 143, kSeDecide = 156 };

void PlaySound(int32_t number) { SoundEffect_GetManager().Play("normal_se", number); }

const char* RootText(int32_t row) {
    const char* text = g_NetMenuRes.Text(kNetRootMenuText, row);
    return text ? text : "";
}

const char* KeyGuide() {
    const char* text = g_NetMenuRes.Text(kNetKeyText, kKeyGuideRow);
    return text ? text : "";
}

// A place that slides from the screen's middle to y as the window opens.
int32_t Slid(int32_t y, float open) { return int32_t(float(y) * open + (1.0f - open) * float(kModeCentreY)); }

// The alpha goes in the top byte: open 0.5 gives 127, so 0x7FFFFFFF. It needs open within 0 to 1,
// as a larger value would overflow the byte and come out nearly transparent.
uint32_t WhiteAt(float open) { return uint32_t(open * 255.0f) << 24 | 0xFFFFFFu; }

// One frame of fading in: true once fully open.
bool FadeIn(float& open) {
    // Sums of 0.1f are not exact, so the end is found by comparing with 1 and open is then set to
    // exactly 1.
    open += kModeFadeStep;
    if (open < 1.0f) return false;
    open = 1.0f;
    return true;
}

bool FadeOut(float& open) {
    // Stopping at 0 matters because the colours convert open to an unsigned number, which a
    // negative value does not survive.
    open -= kModeFadeStep;
    if (open > 0.0f) return false;
    open = 0.0f;
    return true;
}

// One frame of the pause that shows the cursor on the way out: true (and
// the counter cleared) on its last frame.
bool PauseEnds(int32_t& pause) {
    // With the counter starting at 0, four calls return false and the fifth returns true.
    if (++pause < kModeCancelPauseFrames) return false;
    pause = 0;
    return true;
}

// The pressed direction of the pads' own direction inputs (numpad), the
// decide and cancel presses, all pads merged. The keyboard's direction keys
// reach only the pad's main direction, so without a change on the pads' own
// inputs that one counts: a keyboard player moves the cursor too.
struct ModeInput {
    bool up = false, down = false, decide = false, cancel = false;
};

ModeInput ReadInput() {
    PadState view;
    PadState_GetAnyPad(view);
    ModeInput in;
    // When the pads' own direction changed, the main direction is ignored for this frame, even if
    // the change was a release.
    const uint8_t pressed = view.dpadDir.Changed() ? view.dpadDir.newDir : view.dir.newDir;
    // Only straight up and down count; a diagonal such as 7 or 9 moves nothing.
    in.up = pressed == 8;
    in.down = pressed == 2;
    in.decide = PadState_CheckDecide(view, kPadTestPressed) != 0;
    in.cancel = PadState_CheckCancel(view, kPadTestPressed) != 0;
    return in;
}

void PlaceCursor(SceneMenuCursor& cursor, int32_t y, float open, int32_t layer, bool visible) {
    cursor.x = kModeCentreX;
    cursor.y = y;
    // Runs from 127 at open 0 to 255 at open 1, so the cursor starts half visible while the texts
    // start from nothing.
    cursor.alpha = int32_t(128.0f * open) + 127;
    cursor.layer = layer;
    cursor.visible = visible ? 1 : 0;
    cursor.Update();
}

// The mode's picture of the system sheet, its icon and its name.
void DrawModeRow(int32_t mode, int32_t spriteX, int32_t iconX, int32_t nameX, int32_t y, uint32_t colour,
                 int32_t layer) {
    // Without the sheet's texture only the picture is left out; the icon and name are still drawn.
    // The pictures are stacked 32 apart from 112 down, so mode 2 is cut from 176.
    if (DxTexHandle sheet = SysSheetTexture())
        DrawList_AddTexRect(nullptr, sheet, spriteX, y, kModeSpriteW, kModeSpriteH, 0,
                            kModeSpriteTop + kModeSpriteH * mode, kModeSpriteW, kModeSpriteH, colour, 0, layer, 1);
    // The icon is looked up by the mode's value, not by its row index.
    NetMenu_DrawIconSprite(iconX, y, NetSearchMode_Value(mode), colour, layer);
    NetFont_SetColour(colour);
    NetFont_DrawTaggedText(nameX, y + kModeNameDrop, RootText(kTextFirstMode + mode), layer);
}

void DrawShade(float open, int32_t layer) {
    // Black at half the window's opacity: alpha 127 once fully open.
    const uint32_t c = uint32_t(open * 255.0f / 2.0f) << 24;
    DrawList_AddColorRect(nullptr, 0, 0, kModeScreenW, kModeScreenH, c, c, c, c, layer, 1);
}

// A window of the size centred on the screen, opened and faded by open.
SysWindowDesc ModeWindow(int32_t width, int32_t height, float open, int32_t layer) {
    SysWindowDesc window;
    window.x = kModeCentreX;
    window.y = kModeCentreY;
    window.width = width;
    window.height = height;
    window.openRatio = open;
    window.colour = WhiteAt(open);
    window.layer = layer;
    return window;
}

void DrawGuide(float open, int32_t layer) { SysWin_DrawCaptionBar(kModeGuideY, KeyGuide(), WhiteAt(open), layer); }

}  // namespace

// Rows 0, 1 and 2 give 0, 2 and 4. The setting stores this value, so the row index must not be
// compared with it.
int32_t NetSearchMode_Value(int32_t mode) { return mode * 2; }

// One setting for the whole program, made on the first call; it outlives the dialogs, so the last
// confirmed mode stays readable after they close.
NetSearchModeSetting& NetSearchModeSetting_Get() {
    static NetSearchModeSetting setting;
    return setting;
}

// --- yes/no window ---

NetSearchModeConfirm::NetSearchModeConfirm() {
    cursor.SetType(kCursorDialog);
    Reset();
}

void NetSearchModeConfirm::Reset() {
    state = kNetConfirmClosed;
    layer = 0;
    open = 0.0f;
    // Starting on no means that a decide press without moving first declines.
    choice = kNetConfirmNo;
    mode = finalResult = pendingResult = pause = 0;
}

void NetSearchModeConfirm::Open(int32_t shownMode) {
    Reset();
    state = kNetConfirmOpening;
    layer = kConfirmLayer;
    cursor.SetType(kCursorDialog);
    mode = shownMode;
}

int32_t NetSearchModeConfirm::Update() {
    switch (state) {
    case kNetConfirmOpening:
        if (FadeIn(open)) state = kNetConfirmChoosing;
        break;
    case kNetConfirmChoosing: StepChoosing(); break;
    case kNetConfirmCancelPause:
        if (PauseEnds(pause)) state = kNetConfirmClosing;
        break;
    case kNetConfirmClosing:
        if (FadeOut(open)) {
            state = kNetConfirmClosed;
            // The answer is held back until the window has faded out. Until then Update returns 0,
            // afterwards 1 for yes or -1 for no, until the next Reset or Open.
            if (pendingResult == 1 || pendingResult == -1) finalResult = pendingResult;
        }
        break;
    default: break;
    }
    // Draw puts yes at 400 and no 40 below it, so this needs the yes choice to be 0 and the no
    // choice to be 1.
    const int32_t cursorY = kConfirmChoiceY + kModeRowStep * choice + NetFont_GetLineHeight() / 2;
    PlaceCursor(cursor, Slid(cursorY, open), open, layer + 1, true);
    return finalResult;
}

void NetSearchModeConfirm::StepChoosing() {
    const ModeInput in = ReadInput();
    // One action a frame: a move wins over decide, and decide over cancel.
    if (in.up || in.down) {
        // Two rows: either way wraps to the other one.
        choice = choice == kNetConfirmYes ? kNetConfirmNo : kNetConfirmYes;
        PlaySound(kSeMove);
    } else if (in.decide) {
        pendingResult = choice == kNetConfirmYes ? 1 : -1;
        PlaySound(kSeDecide);
        state = kNetConfirmClosing;
    } else if (in.cancel) {
        pendingResult = -1;
        PlaySound(kSeCancel);
        // Cancelling from yes first moves the cursor to no and holds it there for five frames, so
        // the player sees which answer was given; from no the window closes at once.
        if (choice == kNetConfirmYes) {
            choice = kNetConfirmNo;
            pause = 0;
            state = kNetConfirmCancelPause;
        } else {
            state = kNetConfirmClosing;
        }
    }
}

void NetSearchModeConfirm::Draw() {
    if (state == kNetConfirmClosed) return;
    const uint32_t colour = WhiteAt(open);
    ModeWindow(kConfirmW, kConfirmH, open, kConfirmLayer).DrawTitled();
    DrawModeRow(mode, kConfirmSpriteX, kConfirmIconX, kConfirmNameX, Slid(kConfirmModeY, open), colour, layer + 1);
    NetFont_SetColour(colour);
    NetFont_DrawLinesCentred(kModeCentreX, Slid(kConfirmQuestionY, open), RootText(kTextQuestion), layer + 1);
    const int32_t choicesY = Slid(kConfirmChoiceY, open);
    NetFont_DrawTextCentred(kModeCentreX, choicesY, RootText(kTextYes), layer + 1);
    // Scaling the step by open keeps the text level with the cursor, which slides its whole place.
    // At half open the text is at 380 + 20 = 400, and sliding 440 also gives 400.
    NetFont_DrawTextCentred(kModeCentreX, choicesY + int32_t(float(kModeRowStep) * open), RootText(kTextNo),
                            layer + 1);
    // The font colour stays set between draws, so it is put back to opaque white lest later text
    // take on this window's fade.
    NetFont_SetColour(0xFFFFFFFFu);
    cursor.Draw();
    DrawGuide(open, layer + 1);
    // Layer 499 is still above the band's 399 to 401, so the shade covers the band as well.
    DrawShade(open, layer - 1);
}

// --- band ---

NetSearchModeDialog::NetSearchModeDialog() {
    cursor.SetType(kCursorItemPage);
    Reset();
}

void NetSearchModeDialog::Reset() {
    state = kNetModeClosed;
    layer = 0;
    open = 0.0f;
    // No row is chosen at first: the cursor stays hidden until a direction is pressed.
    choice = -1;
    chosen = result = pause = 0;
    confirm.Reset();
}

void NetSearchModeDialog::Open() {
    Reset();
    state = kNetModeOpening;
    layer = kBandLayer;
    cursor.SetType(kCursorItemPage);
}

void NetSearchModeDialog::Update() {
    switch (state) {
    case kNetModeOpening:
        if (FadeIn(open)) state = kNetModeChoosing;
        break;
    case kNetModeChoosing: StepChoosing(); break;
    case kNetModeConfirming: StepConfirming(); break;
    case kNetModeBackPause:
        if (PauseEnds(pause)) state = kNetModeClosing;
        break;
    case kNetModeClosing:
        if (FadeOut(open)) state = kNetModeClosed;
        break;
    default: break;
    }
    // The cursor is placed after the state step, so a move shows in the same frame. Row 2 fully
    // open gives 290 + 80 + 15 = 385.
    PlaceCursor(cursor, Slid(kBandRowY + kModeRowStep * choice + kBandCursorDrop, open), open, layer + 1,
                choice >= 0);
}

void NetSearchModeDialog::StepChoosing() {
    const ModeInput in = ReadInput();
    if (in.up || in.down) {
        // The first press lands on the top row whichever way it points. After that the rows wrap,
        // up from row 0 going to the back row.
        if (choice < 0) choice = 0;
        else if (in.up) choice = choice == 0 ? kNetSearchModeBackRow : choice - 1;
        else choice = choice == kNetSearchModeBackRow ? 0 : choice + 1;
        PlaySound(kSeMove);
        return;
    }
    // Decide and cancel do nothing until a row has been chosen.
    if (choice < 0) return;
    if (in.decide) {
        PlaySound(kSeDecide);
        if (choice == kNetSearchModeBackRow) {
            state = kNetModeClosing;
            return;
        }
        chosen = choice;
        confirm.Reset();
        confirm.Open(chosen);
        // The window reads no input until it is fully open, so the press that opened it cannot
        // also answer it.
        state = kNetModeConfirming;
    } else if (in.cancel) {
        PlaySound(kSeCancel);
        if (choice == kNetSearchModeBackRow) {
            state = kNetModeClosing;
            return;
        }
        // As in the yes/no window, the cursor jumps to the way out and rests there for five frames
        // before the band closes. The result stays 0.
        choice = kNetSearchModeBackRow;
        pause = 0;
        state = kNetModeBackPause;
    }
}

void NetSearchModeDialog::StepConfirming() {
    confirm.Update();
    // The window sets its final result in the same Update that closes it, so the result is ready
    // as soon as this test passes.
    if (!confirm.IsClosed()) return;
    // After a no the choice is untouched, so the cursor is still on the row that was picked.
    if (confirm.FinalResult() != 1) {
        result = 0;
        state = kNetModeChoosing;
        return;
    }
    // Written only after a yes; leaving by the back row or cancel keeps the earlier setting. The
    // result turns 1 here, while the band still has its fade out to run.
    NetSearchModeSetting& setting = NetSearchModeSetting_Get();
    setting.mode = uint8_t(NetSearchMode_Value(chosen));
    setting.followingWord = 0.0f;
    setting.chosen = true;
    result = 1;
    state = kNetModeClosing;
}

void NetSearchModeDialog::Draw() {
    if (state == kNetModeClosed) return;
    const uint32_t colour = WhiteAt(open);
    ModeWindow(kBandW, kBandH, open, kBandLayer).DrawCaption();
    NetFont_SetColour(colour);
    NetFont_DrawTextCentred(kModeCentreX, Slid(kBandTitleY, open), RootText(kTextTitle), layer + 1);
    const int32_t firstY = Slid(kBandRowY, open);
    // The back row is drawn as the last row of the same column, hence the inclusive bound.
    for (int32_t row = 0; row <= kNetSearchModeBackRow; ++row) {
        const int32_t y = firstY + int32_t(float(kModeRowStep * row) * open);
        if (row < kNetSearchModes) {
            DrawModeRow(row, kBandSpriteX, kBandIconX, kBandNameX, y, colour, layer + 1);
        } else {
            NetFont_SetColour(colour);
            NetFont_DrawTextCentred(kModeCentreX, y + kBandBackDrop, RootText(kTextBack), layer + 1);
        }
    }
    if (choice >= 0) cursor.Draw();
    NetFont_SetColour(colour);
    // With no row chosen yet, the first mode's help is shown.
    NetFont_DrawTaggedText(kBandHelpX, Slid(kBandHelpY, open), RootText(kTextFirstHelp + (choice < 0 ? 0 : choice)),
                           layer + 1);
    NetFont_SetColour(0xFFFFFFFFu);
    DrawGuide(open, layer + 1);
    if (state == kNetModeConfirming) confirm.Draw();
    DrawShade(open, layer - 1);
}
