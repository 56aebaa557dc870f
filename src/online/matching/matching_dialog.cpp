/*
 * Shows two matched players side by side, lets the local one accept or decline and keeps the
 * outcome for the owner. All of it lives in one global dialog: an open call resets and fills it,
 * and Update then steps the card panel, the confirm window and the waiting window by its state.
 * The confirm window turns pad input into a choice and the dialog turns that into a result, while
 * the opponent's answer is set from outside. An accept leads to a wait that the owner ends or
 * cancels; a refusal closes the panel, and its result is stored once the panel has closed.
 */
#include "online/matching/matching_dialog.h"

#include "online/matching/window_motion.h"
#include <algorithm>

#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "net/net_line_grade.h"
#include "net/net_ping.h"
#include "online/dialogs/menu_input.h"
#include "online/dialogs/online_level_setting.h"
#include "online/res/board_loader.h"
#include "online/res/resource_record.h"
#include "online/res/sprite_drawers.h"
#include "online/ui/net_font.h"
#include "scene/sys_window.h"
#include "sound/se_list_script.h"
#include "sound/sound_effect_manager.h"

NetMatchingDialog g_NetMatchingDialog;

namespace {

constexpr int32_t kLineHeight = 32;
constexpr int32_t kLineCount = 11;
constexpr int32_t kPreviewFrames = 60;
constexpr int32_t kEffectTimeout = 300;
constexpr int32_t kEffectSettle = 10;
constexpr int32_t kChoiceRows = 2;

// Window geometry around the centre.
constexpr int32_t kWindowWidth = 1280, kWindowHeight = 480;
constexpr int32_t kWindowTitlePicture = 13;
// With the centre at 640 the left card spans x 80 to 592 and the right one 688 to 1200.
constexpr int32_t kCardY = 263, kCardGap = 48, kCardWidth = 512;
constexpr int32_t kPlateY = 227, kPlateGap = 200;
constexpr int32_t kEffectOffset = 296, kEffectY = 252;
constexpr int32_t kMarkerY = 437, kMarkerHeight = 32, kOwnLetterHeight = 18;
constexpr int32_t kVsMarkY = 323 + 40;  // the 92 x 80 mark's centre
constexpr int32_t kVsLetterHeight = 44;
constexpr int32_t kBannerY = 205;
constexpr int32_t kLineX = 109, kLineY = 439;
constexpr int32_t kChoiceX = 640, kFirstChoiceY = 507, kSecondChoiceY = 539;
// Each highlight y lies 11 below the y of its choice's text (507 and 518, 539 and 550), so the two
// pairs have to be moved together.
constexpr int32_t kHighlightFirstY = 518, kHighlightSecondY = 550;
constexpr uint32_t kGreyText = 0xFF646464u;

// Texts of the online tables.
constexpr int32_t kTitleRow = 2;          // rank_match.csv: "An opponent was found."
// The choices come from the dialog's own table, which stays loaded through
// a battle: the dialog also asks after a room battle, when the top menu's
// tables have been let go of.
constexpr int32_t kAcceptRow = 49;        // rank_match.csv
constexpr int32_t kDeclineRow = 50;

void PlayCue(int32_t cue) { SoundEffect_GetManager().Play(kNormalSeListName, cue); }

// Replaces the colour's top byte, so a colour that already carries alpha can be passed too:
// 0xFF646464 with alpha 128 gives 0x80646464. Alphas outside 0 to 255 are clamped and cannot spill
// into other bits.
uint32_t WithAlpha(uint32_t rgb, int32_t alpha) {
    return (rgb & 0x00FFFFFFu) | uint32_t(std::clamp(alpha, 0, 255)) << 24;
}

// A missing text becomes an empty one, so callers can hand the result straight to the font.
const char* TableText(NetCsvTableId table, int32_t row) {
    const char* text = g_NetMenuRes.Text(table, row);
    return text ? text : "";
}

void DrawCentred(int32_t x, int32_t y, const char* text, uint32_t colour, int32_t layer) {
    NetFont_SetColour(colour);
    NetFont_DrawTextCentred(x, y, text, layer);
    // The font's colour is shared state; it goes back to opaque white so that later texts do not
    // inherit this one.
    NetFont_SetColour(0xFFFFFFFFu);
}

// Letters of the given height centred on (x, y); the font's scale is put
// back for the texts after them.
void DrawMarkLetters(int32_t x, int32_t y, const char* letters, int32_t height, uint32_t colour, int32_t layer) {
    NetFont_SetDrawSize(height);
    DrawCentred(x, y - NetFont_GetLineHeight() / 2, letters, colour, layer);
    NetFont_SetScale(100, 100);
}

// A search always offers both rows. In a room the second row needs a third member: with 2 members
// the choice is held on accept, with 3 it is free.
bool AllowChoice(const NetMatchingDialog& d) { return d.roomMode == 0 || d.roomMembers > 2; }

// The two sides' accept marks as the window shows them: the local side's
// from its own answer, the opponent's from the match session.
std::array<uint8_t, 2> ShownMarks(const NetMatchingDialog& d) {
    // A local side other than 0 or 1 has no answer of its own here, and both marks then come from
    // the dialog's array.
    std::array<uint8_t, 2> marks = d.accepted;
    if (d.localSide == 0 || d.localSide == 1) marks[size_t(d.localSide)] = d.confirm.accepted;
    return marks;
}

void StoreAndOpen(const NetMatchingPlayer& first, const NetMatchingPlayer& second, int32_t localSide) {
    NetMatchingDialog& d = g_NetMatchingDialog;
    d.players = {first, second};
    // The local side has to be stored before FillCards runs, which reads it to tell each card
    // whether it is the local player's.
    d.localSide = localSide;
    NetMenu_SetStatusAnimeValue(kNetStatusAnimeLayer);
    d.state = kNetMatchingOpening;
}

void FillCards(const NetPlayerSlot& firstSlot, const int32_t* firstParts, const NetPlayerSlot& secondSlot,
               const int32_t* secondParts) {
    NetMatchingDialog& d = g_NetMatchingDialog;
    const NetMatchingCardSource first{firstParts, &firstSlot, d.localSide == 0};
    const NetMatchingCardSource second{secondParts, &secondSlot, d.localSide == 1};
    d.vsPanel.SetPlayers(first, second, g_NetBoardLoader);
}

void CloseAll(int32_t withPending) {
    NetMatchingDialog& d = g_NetMatchingDialog;
    // Only the pending result is written here. The real one follows when the card panel has
    // closed, so an owner should wait for the finished state before reading it.
    d.pendingResult = withPending;
    d.vsPanel.RequestClose();
    d.confirm.RequestClose();
    d.state = kNetMatchingClosing;
}

// The opponent's accept mark compared with the one last seen: a rise plays
// cue 151, a fall cue 143, once per change.
void WatchOpponent() {
    NetMatchingDialog& d = g_NetMatchingDialog;
    if (d.localSide != 0 && d.localSide != 1) return;
    // With local side 1 the opponent is index 0, and the other way round. The last seen mark
    // starts at 0, so an opponent who has accepted before the first drawn frame still gets the
    // cue.
    const uint8_t now = d.accepted[size_t(1 - d.localSide)];
    if (now == d.lastSeenAccept) return;
    d.lastSeenAccept = now;
    PlayCue(now ? kNetCueReady : kNetCueBack);
}

void DrawVsPanel(const NetMatchingDialog& d, int32_t layer) {
    const NetMatchingVsPanel& panel = d.vsPanel;
    const int32_t cx = panel.header.centreX;
    // The x positions below follow the header's centre, but most y positions are fixed on the
    // screen: another centre y would move only the frame and its title picture. At centre y 360
    // the top is 120 and the title picture sits at 104.
    const int32_t top = panel.header.centreY - kWindowHeight / 2;
    const int32_t alpha = int32_t(panel.header.alpha.pos);
    // The header has two movers: this one runs on a scale of 100 for the frame, while the alpha
    // above is a 0 to 255 value for the pieces on it.
    const float opacity = std::clamp(panel.header.opacity.pos / 100.0f, 0.0f, 1.0f);
    const uint32_t white = WithAlpha(0xFFFFFF, alpha);
    SysWin_DrawFrame(cx, panel.header.centreY, kWindowWidth, kWindowHeight, SysWin_FadeColour(0xFFFFFFFFu, opacity),
                     layer);
    SysWin_DrawTitlePicture(kWindowTitlePicture, cx, top - kLineHeight / 2, white, layer + 1);
    NetMenu_DrawStageSample(cx, kBannerY, d.banner, white, layer + 1);
    const std::array<uint8_t, 2> marks = ShownMarks(d);
    NetMenu_DrawPanelLeft(cx - kPlateGap, kPlateY, marks[0] != 0, white, layer + 2);
    NetMenu_DrawPanelRight(cx + kPlateGap, kPlateY, marks[1] != 0, white, layer + 2);
    const int32_t cardX[2] = {cx - kCardGap - kCardWidth, cx + kCardGap};
    for (int32_t side = 0; side < 2; ++side) {
        NetBoardSlot& shown = const_cast<NetBoardSlot&>(panel.cards[size_t(side)].main);
        // A card that is not ready yet is left out, and the rest of the panel shows without it.
        if (shown.IsReady()) shown.Draw(cardX[side], kCardY, alpha, layer + 3);
    }
    // The sheet's mark cell and tab are plain plates: the window letters
    // them, "VS" between the cards and "YOU" on the local player's side.
    NetMenu_DrawFrameCell(cx, kVsMarkY, white, layer + 5);
    DrawMarkLetters(cx, kVsMarkY, "VS", kVsLetterHeight, WithAlpha(0xFFD040, alpha), layer + 6);
    if (d.localSide == 0 || d.localSide == 1) {
        const int32_t markX = cardX[d.localSide] + kCardWidth / 2;
        NetMenu_DrawTab(markX, kMarkerY, white, layer + 5);
        DrawMarkLetters(markX, kMarkerY + kMarkerHeight / 2, "YOU", kOwnLetterHeight, WithAlpha(0x102030, alpha),
                        layer + 6);
    }
    auto& effects = const_cast<std::array<NetReadyEffect, 2>&>(panel.readyEffects);
    effects[0].DrawIfPlaying(cx - kEffectOffset, kEffectY, layer + 6);
    effects[1].DrawIfPlaying(cx + kEffectOffset, kEffectY, layer + 6);
    // The line stands alone here: plain, without the padding of a list.
    NetMenu_DrawPingStatus(cx - kLineX, kLineY, d.line.icon, true, d.line.roundTrip, d.line.jitter, d.line.loss, white,
                           layer + 5, kNetPingPlain);
}

}  // namespace

NetMatchingLine NetMatchingLine_FromPing(const NetPingHistory& history) {
    NetMatchingLine line;
    line.roundTrip = history.Average();
    line.jitter = uint32_t(history.Jitter());
    line.loss = uint32_t(history.Loss());
    // The grade reads a one-way latency.
    line.icon.level = line.roundTrip < 0 ? kNetGradeNone : NetLine_ToGrade(line.roundTrip / 2 / kNetLineGradeDivisor);
    line.icon.status = line.icon.level;
    return line;
}

// --- the confirm window ---

NetMatchingConfirm::NetMatchingConfirm() { Clear(); }

void NetMatchingConfirm::Clear() {
    state = 0;
    kind = 0;
    result = choice = kNetChoiceNone;
    closeRequested = false;
    accepted = 0;
    caption = nullptr;
    ownCaption.Reset();
    panel = nullptr;
    cursor.Reset(kNetCursorVertical);
    cursor.SetRow(0);
    slide.Reset();
    alpha.Reset();
    fade.Clear();
    backdrop = 0;
}

// Starts a new choice with the old answer wiped, which also takes back the local accept mark. The
// backdrop is left as it is: when the window opens again after a cancelled wait, the screen is
// already dim and does not start from clear.
void NetMatchingConfirm::Open(int32_t withKind, NetCaption* lentCaption, NetCharaPairPanel* lentPanel) {
    kind = withKind;
    caption = lentCaption;
    panel = lentPanel;
    result = choice = kNetChoiceNone;
    closeRequested = false;
    accepted = 0;
    cursor.Reset(kNetCursorVertical);
    cursor.SetRow(0);
    slide.StartInt(kNetWindowSlideFrom, 0, kNetWindowSteps, kNetWindowEase);
    alpha.StartInt(0, 255, kNetWindowSteps, kNetWindowLinear);
    fade.Open();
    if (highlight.type != kCursorDialog) highlight.SetType(kCursorDialog);
    NetCaption* shown = Caption();
    // A caption that is already on screen swaps its message in place; otherwise it is opened from
    // the start.
    if (shown->state == kNetCaptionShown)
        shown->ChangeMessage(kNetMatchingCaption, shown->layer);
    else
        shown->Show(kNetMatchingCaption, 0, true, 3);
    if (panel) panel->Open();
    state = 1;
}

void NetMatchingConfirm::StepLent() {
    Caption()->Update();
    if (panel) panel->Update();
}

// Turns one frame of input into a choice. An accept sets the local mark at once, but the result
// stays empty until the window has slid away, so the dialog does not go on to the wait before
// that. A decline gets its result on the next update, with the window still up.
void NetMatchingConfirm::ReadChoice(bool allowChoice) {
    if (allowChoice) {
        // The position from before the move is kept because the clamp takes it along with the new
        // one.
        const int32_t oldRow = cursor.row, oldTop = cursor.top;
        cursor.ReadInput(kChoiceRows, kChoiceRows);
        cursor.Clamp(kChoiceRows, kChoiceRows, oldRow, oldTop, cursor.playSound);
    } else {
        cursor.SetRow(0);
    }
    PadState view;
    // Directions 4 and 6 step the five-level setting and leave the choice open; a decide or cancel
    // in the same frame is still read below.
    NetMenuInput_Read(view);
    if (view.dir.Changed() && (view.dir.newDir == 4 || view.dir.newDir == 6))
        NetSetting_StepFiveLevelByDirection(view.dir.newDir);
    if (PadState_CheckDecide(view, kPadTestPressed)) {
        // With no free choice a decide accepts whatever the cursor says.
        if (!allowChoice || cursor.row + cursor.top == 0) {
            choice = kNetChoiceAccept;
            accepted = 1;
            PlayCue(kNetCueReady);
        } else {
            choice = kNetChoiceDecline;
            accepted = 0;
            PlayCue(kNetCueBack);
        }
        state = 3;
    } else if (PadState_CheckCancel(view, kPadTestPressed)) {
        choice = kNetChoiceCancel;
        PlayCue(kNetCueBack);
        // In a room a cancel is final at once and leaves the cursor alone. In a search it moves
        // the cursor to the second row and passes through state 3 like a decline.
        if (kind == 1) {
            result = choice;
            state = 4;
        } else {
            cursor.SetRow(1);
            accepted = 0;
            state = 3;
        }
    }
}

void NetMatchingConfirm::StartClosing() {
    // Both movers run back from where they stand, so a close does not jump.
    slide.PlayBackFrom(slide.pos);
    alpha.PlayBackFrom(alpha.pos);
    fade.BeginClose();
    NetCaption* shown = Caption();
    if (caption)
        shown->Reset();
    else
        shown->Finish();
    state = 5;
}

void NetMatchingConfirm::PlaceHighlight() {
    highlight.x = kChoiceX;
    highlight.y = (cursor.row + cursor.top == 0 ? kHighlightFirstY : kHighlightSecondY) + int32_t(slide.pos);
    // The lower of the two alphas wins, so the highlight is never stronger than the text or the
    // fade. It is visible only while input is read.
    highlight.alpha = std::min(int32_t(alpha.pos), fade.Alpha());
    highlight.visible = state == 2;
}

// Answers true while the window is busy and false when it is idle or its result can be read.
// States run 1 opening, 2 choosing, 3 chosen, 4 refused and holding, 5 sliding out, 6 gone.
bool NetMatchingConfirm::Update(bool allowChoice) {
    PlaceHighlight();
    highlight.Update();
    fade.Update();
    switch (state) {
    case 1:
        StepLent();
        slide.Update();
        alpha.Update();
        backdrop = std::min(backdrop + kNetBackdropStep, kNetBackdropTop);
        // Input starts only when every part stands still. A lent panel needs its animation set
        // loaded for this, because without it the panel stays in its opening state.
        if (NetMover_AtRest(slide) && NetMover_AtRest(alpha) && Caption()->state != kNetCaptionOpening &&
            (!panel || !panel->Moving()))
            state = 2;
        return true;
    case 2:
        StepLent();
        ReadChoice(allowChoice);
        return true;
    case 3:
        StepLent();
        // An accept closes the window by itself; a refusal keeps it up in state 4 until the dialog
        // requests the close, so that it leaves together with the cards.
        if (choice == kNetChoiceAccept) {
            StartClosing();
        } else {
            result = choice;
            state = 4;
        }
        return true;
    case 4:
        StepLent();
        if (closeRequested) {
            StartClosing();
            return true;
        }
        return false;
    case 5: {
        StepLent();
        slide.Update();
        alpha.Update();
        // The backdrop lifts only when the whole dialog closes. After an accept it stays, and the
        // wait runs over a dimmed screen.
        if (closeRequested) backdrop = std::max(backdrop - kNetBackdropStep, 0);
        const int32_t captionState = Caption()->state;
        // The caption may end idle or closed, since a lent one is reset and the window's own one
        // is finished.
        if (NetMover_AtRest(slide) && NetMover_AtRest(alpha) && (captionState == kNetCaptionIdle || captionState == kNetCaptionClosed)) {
            result = choice;
            state = 6;
        }
        return true;
    }
    case 6:
        // The lent panel outlives the window and is still stepped through the wait; the caption is
        // not.
        if (panel) panel->Update();
        return false;
    default: return false;
    }
}

void NetMatchingConfirm::Draw(int32_t layer, bool allowChoice) {
    if (state < 1 || state > 6) return;
    DrawList_AddSolidRect(nullptr, 0, 0, 1280, 720, WithAlpha(0, backdrop), layer, 1);
    // Once the window is gone only the dimming is left to draw.
    if (state == 6) return;
    const int32_t a = int32_t(alpha.pos);
    const int32_t y = int32_t(slide.pos);
    DrawCentred(kChoiceX, kFirstChoiceY + y, TableText(kNetRankMatchText, kAcceptRow), WithAlpha(0xFFFFFF, a),
                layer + 10);
    // The second row is greyed when a room leaves no choice, matching the cursor held on the first
    // row.
    const uint32_t second = kind == 1 && !allowChoice ? kGreyText : 0xFFFFFFFFu;
    DrawCentred(kChoiceX, kSecondChoiceY + y, TableText(kNetRankMatchText, kDeclineRow), WithAlpha(second, a),
                layer + 10);
    // Placed and stepped by the update; drawn on this draw's layer.
    for (auto& anime : highlight.animations.animations) anime->priority = layer + 9;
    highlight.Draw();
    Caption()->Draw();
}

// --- the module ---

void NetMatchingDialog_Clear() {
    NetMatchingDialog& d = g_NetMatchingDialog;
    // Lent objects are only forgotten, never reset, since they belong to the caller; the captions
    // reset here are the dialog's own.
    d.lentCaption = nullptr;
    d.lentPanel = nullptr;
    d.infoPanel.captionA.Reset();
    d.infoPanel.captionB.Reset();
    d.vsPanel.Reset();
    d.confirm.Clear();
}

void NetMatchingDialog_Reset() {
    NetMatchingDialog_Clear();
    NetMatchingDialog& d = g_NetMatchingDialog;
    d.state = kNetMatchingIdle;
    d.roomMode = 0;
    d.result = d.pendingResult = kNetMatchingCancelled;
    d.centreX = 640;
    d.centreY = 360;
    d.players = {};
    d.accepted = {};
    d.lastSeenAccept = 0;
    d.localSide = 0;
    d.previewFrames = d.effectFrames = d.effectEndedFrames = 0;
    d.banner = 0;
    d.roomMembers = 2;
    d.line = NetMatchingLine();
    d.infoPanel.Reset();
}

void NetMatchingDialog_OpenRoom(const NetMatchingPlayer& first, const NetMatchingPlayer& second, int32_t localSide,
                                int32_t roomMembers) {
    // The reset comes first because it puts the mode and member count back to their defaults; the
    // values set after it would otherwise be lost.
    NetMatchingDialog_Reset();
    NetMatchingDialog& d = g_NetMatchingDialog;
    d.roomMode = 1;
    d.roomMembers = roomMembers;
    d.banner = 0;
    StoreAndOpen(first, second, localSide);
    FillCards(first.roomSlot.slot, first.roomSlot.slot.header, second.roomSlot.slot, second.roomSlot.slot.header);
}

void NetMatchingDialog_OpenSearch(const NetMatchingPlayer& first, const NetMatchingPlayer& second, int32_t localSide,
                                  int32_t banner, NetCaption* caption, NetCharaPairPanel* panel) {
    // The reset drops whatever was lent, so the caption and panel are stored after it.
    NetMatchingDialog_Reset();
    NetMatchingDialog& d = g_NetMatchingDialog;
    d.lentCaption = caption;
    d.lentPanel = panel;
    d.roomMode = 0;
    d.banner = banner;
    StoreAndOpen(first, second, localSide);
    FillCards(first.searchSlot.slot, first.searchSlot.header, second.searchSlot.slot, second.searchSlot.header);
}

void NetMatchingDialog_SetLine(const NetMatchingLine& line) { g_NetMatchingDialog.line = line; }

// Sides other than 0 and 1 are ignored. A value for the local side is kept but not shown, as the
// confirm window's own answer takes its place.
void NetMatchingDialog_SetAccepted(int32_t side, bool value) {
    if (side == 0 || side == 1) g_NetMatchingDialog.accepted[size_t(side)] = value ? 1 : 0;
}

void NetMatchingDialog_Update() {
    NetMatchingDialog& d = g_NetMatchingDialog;
    // The confirm window steps what it was lent while it runs; before it
    // opens and while the waiting window closes the dialog does.
    if (d.state == kNetMatchingOpening || d.state == kNetMatchingPreview || d.state == kNetMatchingWaitClosing) {
        if (d.lentCaption) d.lentCaption->Update();
        if (d.lentPanel) d.lentPanel->Update();
    }
    // Taken before the confirm window steps: an accept pressed in this update reaches the card
    // panel in the next one, while the drawing, which asks again, shows it at once.
    const std::array<uint8_t, 2> marks = ShownMarks(d);
    switch (d.state) {
    case kNetMatchingOpening:
        NetMenu_UpdateStatusAnime();
        // The card panel starts only here, one update after the open call; until then the drawing
        // shows the now-loading cover alone.
        d.vsPanel.Start(d.centreX, d.centreY, kLineHeight, kLineCount, &g_NetMenuRes.patWindow.data);
        d.confirm.Open(d.roomMode, d.lentCaption, d.lentPanel);
        d.state = kNetMatchingStartBoth;
        break;
    case kNetMatchingPreview:
        d.vsPanel.Update(marks);
        if (++d.previewFrames >= kPreviewFrames) {
            d.confirm.Open(d.roomMode, d.lentCaption, d.lentPanel);
            d.state = kNetMatchingStartChoice;
        }
        break;
    case kNetMatchingStartChoice:
    case kNetMatchingStartBoth:
        d.confirm.Update(AllowChoice(d));
        d.vsPanel.Update(marks);
        d.effectFrames = d.effectEndedFrames = 0;
        d.state = kNetMatchingChoosing;
        break;
    case kNetMatchingChoosing: {
        d.vsPanel.Update(marks);
        // A true answer means the player is still choosing or the window is still moving. An empty
        // result matches none of the branches below and the state stays.
        if (d.confirm.Update(AllowChoice(d))) break;
        const int32_t answer = d.confirm.result;
        if (answer == kNetChoiceAccept) {
            d.pendingResult = d.result = kNetMatchingAccepted;
            const bool spare = d.lentCaption != nullptr;
            d.infoPanel.Open(!spare, spare ? 3 : 0);
            d.state = kNetMatchingWaiting;
        } else if (answer == kNetChoiceDecline) {
            CloseAll(kNetMatchingDeclined);
        } else if (answer == kNetChoiceCancel) {
            // A cancel in a room keeps a result of its own, while in a search it counts as a
            // decline.
            CloseAll(d.roomMode ? kNetMatchingRoomCancelled : kNetMatchingDeclined);
        }
        break;
    }
    case kNetMatchingWaiting:
        d.confirm.Update(AllowChoice(d));
        d.vsPanel.Update(marks);
        d.infoPanel.Update();
        break;
    case kNetMatchingWaitClosing:
        d.vsPanel.Update(marks);
        d.infoPanel.Update();
        if (d.infoPanel.state == kNetPanelClosed) {
            // The choice is asked again only after the waiting window has closed. The local mark
            // stays lit until this open clears it.
            d.confirm.Open(d.roomMode, d.lentCaption, d.lentPanel);
            d.state = kNetMatchingChoosing;
        }
        break;
    case kNetMatchingClosing:
        d.confirm.Update(AllowChoice(d));
        d.vsPanel.Update(marks);
        // The card panel alone decides when the dialog is finished. The lent pointers are then
        // dropped in both places that hold them, so the caller's objects are not reached through
        // the dialog afterwards.
        if (d.vsPanel.state == kNetPanelClosed) {
            d.result = d.pendingResult;
            d.lentCaption = nullptr;
            d.lentPanel = nullptr;
            d.confirm.caption = nullptr;
            d.confirm.panel = nullptr;
            d.state = kNetMatchingFinished;
        }
        break;
    default: break;
    }
}

void NetMatchingDialog_Draw(int32_t layer) {
    NetMatchingDialog& d = g_NetMatchingDialog;
    if (d.state == kNetMatchingIdle || d.state == kNetMatchingFinished) return;
    if (d.state == kNetMatchingOpening) {
        NetMenu_DrawStatusAnime();
        return;
    }
    WatchOpponent();
    const bool allow = AllowChoice(d);
    // Layers from the base up: the backdrop at 0, the card panel from 1 to 7, the title at 8, the
    // highlight at 9, the choices and the waiting window at 10. A piece added to the card panel
    // has to stay below the title.
    d.confirm.Draw(layer, allow);
    if (d.vsPanel.Showing()) {
        DrawVsPanel(d, layer + 1);
        const int32_t titleAlpha = int32_t(d.vsPanel.header.alpha.pos);
        // The title's line ends at the header's title y, above the banner.
        DrawCentred(d.vsPanel.header.centreX, d.vsPanel.header.TitleY() - NetFont_GetLineHeight(),
                    TableText(kNetRankMatchText, kTitleRow),
                    WithAlpha(0xFFFFFF, titleAlpha), layer + 8);
    }
    if (d.infoPanel.Showing()) d.infoPanel.Draw(layer + 10);
}

bool NetMatchingDialog_Cancel() {
    NetMatchingDialog& d = g_NetMatchingDialog;
    // Only an accept that is waiting can be taken back; in other states nothing changes and the
    // answer is false. The dialog does not end here but returns to the choice.
    if (d.state != kNetMatchingWaiting) return false;
    d.result = d.pendingResult = kNetMatchingCancelled;
    PlayCue(kNetCueBack);
    d.effectFrames = d.effectEndedFrames = 0;
    d.infoPanel.RequestClose();
    d.state = kNetMatchingWaitClosing;
    return true;
}

void NetMatchingDialog_End(int32_t withResult) {
    // Any result other than the room's cancel ends as declined, whatever was passed.
    CloseAll(withResult == kNetMatchingRoomCancelled ? kNetMatchingRoomCancelled : kNetMatchingDeclined);
}

// Keeps the result already pending: closed from the wait after an accept, the dialog finishes as
// accepted.
void NetMatchingDialog_Close() { CloseAll(g_NetMatchingDialog.pendingResult); }

bool NetMatchingDialog_Finished() { return g_NetMatchingDialog.state == kNetMatchingFinished; }

// Counts its own calls, so it should be asked once a frame. It turns true on the 11th call that
// finds both effects ended, or on the 300th call if they do not end. Both counts restart when a
// choice begins or a wait is cancelled.
bool NetMatchingDialog_EffectTimeout() {
    NetMatchingDialog& d = g_NetMatchingDialog;
    if (d.effectFrames < kEffectTimeout) ++d.effectFrames;
    if (d.vsPanel.EffectEnded(0) && d.vsPanel.EffectEnded(1)) ++d.effectEndedFrames;
    return d.effectEndedFrames > kEffectSettle || d.effectFrames >= kEffectTimeout;
}

void NetMatchingDialog_ReleaseCards(bool keepSecond) { g_NetMatchingDialog.vsPanel.ReleaseCards(keepSecond); }
