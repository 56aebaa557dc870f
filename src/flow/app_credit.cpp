/*
 * Runs a small state machine for each of the two sides in one shared credit object and draws the
 * text that goes with it. On a stepped frame InputStep reads each side's pad and moves an idle,
 * counting or restarted side on, while an entered side waits for another method to change it.
 * Callers drive the rest through the setters and through the done flag of the countdown that
 * Countdown hands out. Update turns the step counter into the blink phase Draw reads, so it
 * belongs after InputStep and before Draw.
 */
#include "flow/app_credit.h"

#include <algorithm>
#include <cstdio>

#include "chara/state/battle_side_record.h"
#include "flow/play_records.h"
#include "flow/points_notice.h"
#include "input/pad_state.h"
#include "scene/sys_window.h"
#include "shell/hook_call.h"
#include "shell/play_time.h"
#include "systext/number_text.h"
#include "systext/tagged_text.h"

ArcadePlayState g_ArcadePlayState;
int32_t CreditDisplayFlag = 0;

namespace {
CAppCredit g_credit;

constexpr int32_t kCreditLineY = 688;
constexpr int32_t kCreditLayer = 3;
constexpr int32_t kCreditSideX[2] = {200, 1080};
constexpr uint32_t kCreditWhite = 0xFFFFFFFFu;
// The points gained show at the top right.
constexpr int32_t kPointsX = 1260;
constexpr int32_t kPointsY = 16;
constexpr int64_t kMostPointsShown = 999999999;
// "PRESS START" shows for 40 of every 60 frames.
constexpr int32_t kBlinkPeriod = 60;
constexpr int32_t kBlinkShown = 40;

bool ValidSide(int32_t side) { return side == 0 || side == 1; }

// Free play: decide or start on the side's pad.
bool EntryPressed(int32_t side) {
    PadState view;
    PadState_GetPad(view, side, 0);
    return PadState_CheckDecide(view, kPadTestPressed) != 0 || PadState_CheckSubButton(view, kPadTestPressed) != 0;
}

// A record value as the tables keep it: a negative or oversized value is
// clamped into 32 unsigned bits.
uint32_t RecordValue(int64_t value) { return uint32_t(std::clamp<int64_t>(value, 0, UINT32_MAX)); }
}  // namespace

CAppCredit& AppCredit() { return g_credit; }

bool CAppCredit::EntriesOpen() const {
    return displayMode == kCreditDisplayTitle || displayMode == kCreditDisplayAttract;
}

void CAppCredit::StepCountdown(int32_t side, bool pressed) {
    CreditEntry& e = entries[side];
    CreditCountdown& c = e.countdown;
    // Tested first, so the scene's answer settles the side even when a press arrives in the same
    // frame.
    if (c.doneFlag) {
        // The scene is done with the countdown: a chosen continue puts the
        // side back in play, anything else ended the count.
        e.state = e.continueChosen ? kCreditEntered : kCreditIdle;
        if (e.continueChosen) ++e.continues;
        e.continueChosen = 0;
        c = CreditCountdown{};
        return;
    }
    // After a choice the counters stand still: the side stays in counting, deaf to further
    // presses, until the done flag comes.
    if (e.continueChosen) return;
    if (pressed) {
        ChooseContinue(side);
        return;
    }
    // The lock stops only the counting; a press has already been taken above.
    if (g_ArcadePlayState.entryLock) return;
    c.counter1 = std::max(c.counter1 - 1, 0);
    c.counter2 = std::max(c.counter2 - 1, 0);
    // Whichever counter reaches 0 first ends the count. From 600 and 600 the side goes idle on the
    // 600th unlocked step.
    if (c.counter1 == 0 || c.counter2 == 0) e.state = kCreditIdle;
}

void CAppCredit::ChooseContinue(int32_t side) {
    if (!ValidSide(side)) return;
    CreditEntry& e = entries[side];
    if (e.state != kCreditCounting || e.continueChosen || e.countdown.doneFlag) return;
    // Both marks are set before the handler is called, so a handler that looks at the entry
    // already finds the choice. The continueChosen test above keeps a second call from telling the
    // handler twice.
    e.continueChosen = 1;
    e.pendingInput = 1;
    Hook_Call(continueHandler);
}

void CAppCredit::InputStep(bool stepped) {
    // An unstepped frame leaves pendingInput alone, so the pending queries repeat the last step's
    // answer.
    if (!stepped) return;
    ++frameCounter;
    for (int32_t side = 0; side < 2; ++side) {
        CreditEntry& e = entries[side];
        // Cleared before the switch, because the idle and counting cases may set it again for this
        // step.
        e.pendingInput = 0;
        const bool pressed = EntryPressed(side);
        switch (e.state) {
        case kCreditIdle:
            if (pressed && EntriesOpen()) {
                e.state = kCreditEntered;
                e.pendingInput = 1;
            }
            break;
        case kCreditCounting: StepCountdown(side, pressed); break;
        // Only counter1 matters in this hold; neither a press nor the entry lock changes it.
        case kCreditRestarted:
            e.countdown.counter1 = std::max(e.countdown.counter1 - 1, 0);
            if (e.countdown.counter1 == 0) e.state = kCreditIdle;
            break;
        default: break;
        }
    }
}

void CAppCredit::SetEntryMode(int32_t mode) {
    for (CreditEntry& e : entries) {
        e.state = mode != 0 ? kCreditEntered : kCreditIdle;
        e.countdown = CreditCountdown{};
        e.continueChosen = 0;
    }
}

// The continue record and the last single-play result survive this; AppCredit_ResetPlayState
// empties those too.
void CAppCredit::ClearPlayerEntry(int32_t side) {
    if (!ValidSide(side)) return;
    CreditEntry& e = entries[side];
    e.state = kCreditIdle;
    e.countdown = CreditCountdown{};
    e.continueChosen = 0;
    e.pendingInput = 0;
    e.continues = 0;
    e.name.clear();
    PlayTimeStop stop;
    (side == 0 ? stop.stopSide0 : stop.stopSide1) = 1;
    // Set on each call for a valid side, even one that was idle already.
    stop.playCountAdd = 1;
    PlayTime_Update(stop);
}

void CAppCredit::MarkEntered(int32_t side) {
    if (!ValidSide(side)) return;
    CreditEntry& e = entries[side];
    e.state = kCreditEntered;
    e.countdown = CreditCountdown{};
    e.continueChosen = 0;
    e.name.clear();
}

void CAppCredit::ContinueStart(int32_t side) {
    if (!ValidSide(side)) return;
    CreditEntry& e = entries[side];
    e.state = kCreditCounting;
    e.countdown = CreditCountdown{kCreditCountFrames, kCreditCountFrames, 0, 0};
    e.continueChosen = 0;
}

void CAppCredit::RestartContinue(int32_t side) {
    if (!ValidSide(side)) return;
    CreditEntry& e = entries[side];
    e.state = kCreditRestarted;
    e.countdown = CreditCountdown{kCreditRestartFrames, 0, 0, 0};
    e.continueChosen = 0;
}

void CAppCredit::ClampContinues(int32_t side) {
    if (!ValidSide(side)) return;
    CreditCountdown& c = entries[side].countdown;
    // Takes effect at the next step: a hold with 150 frames left drops to 1, the step brings it to
    // 0 and the side goes idle. A counter already at 0 stays there.
    c.counter1 = std::min(c.counter1, 1);
}

void CAppCredit::EndPlay(int32_t draw) {
    lastEndWasDraw = draw != 0 ? 1 : 0;
    pointsShown = 0;
    // A side that is counting or restarted is left alone, so its countdown outlives the end of the
    // match.
    for (CreditEntry& e : entries)
        if (e.state == kCreditEntered) e.state = kCreditIdle;
}

void CAppCredit::Advance() { ++g_ArcadePlayState.route; }

void CAppCredit::StartPoints() {
    pointsShown = 1;
    pointsBase = PointsGained_Get();
}

// The gain is a difference of totals: with a base of 1200 and a total of 1450 it is 250. A total
// below the base gives 0 instead of a negative gain.
int64_t CAppCredit::PointsGain() const { return pointsShown ? std::max<int64_t>(PointsGained_Get() - pointsBase, 0) : 0; }

void CAppCredit::SetContinueRecord(int32_t side, const CreditContinueRecord& record) {
    if (ValidSide(side)) entries[side].continueRecord = record;
}

void CAppCredit::CarryContinueRecord(int32_t side) {
    if (!ValidSide(side)) return;
    CreditContinueRecord& record = entries[side].continueRecord;
    if (record.kind == 1 || record.kind == 3) ++record.counters[0];
}

void CAppCredit::ReportSingleResult(int32_t side, int32_t kind) {
    if (!ValidSide(side)) return;
    entries[side].singleResult = kind;
    const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
    // A kind other than score or time takes the survival wins.
    const int64_t value = kind == kSingleResultScore  ? record.totalScore
                          : kind == kSingleResultTime ? record.totalTime
                                                      : record.survivalWins;
    // The value is clamped on the way: -5 is offered as 0 and 5,000,000,000 as 4,294,967,295,
    // where a plain cast would wrap.
    SinglePlayRecords_Offer(kind, record.chara, RecordValue(value));
}

// Step 100 gives 40, which hides "PRESS START"; phases 0 to 39 show it.
void CAppCredit::Update() { blink = frameCounter % kBlinkPeriod; }

void CAppCredit::Draw() const {
    if (hidden || !drawList) return;
    SysText_SetDrawList(drawList);
    if (EntriesOpen()) {
        SysWin_DrawFont3Text(640, kCreditLineY, "FREE PLAY", kCreditWhite, kCreditLayer, 1);
        for (int32_t side = 0; side < 2; ++side)
            if (entries[side].state == kCreditIdle && blink < kBlinkShown)
                SysWin_DrawFont3Text(kCreditSideX[side], kCreditLineY, "PRESS START", kCreditWhite, kCreditLayer, 1);
    } else if (const int64_t gain = PointsGain(); gain > 0) {
        // The cap keeps the number to 11 characters with its commas (999,999,999), which fits both
        // buffers, "IP +" included.
        char number[16], text[32];
        FormatNumberWithCommas(uint32_t(std::min<int64_t>(gain, kMostPointsShown)), number, sizeof number);
        std::snprintf(text, sizeof text, "IP +%s", number);
        SysWin_DrawFont3Text(kPointsX, kPointsY, text, kCreditWhite, kCreditLayer, 2);
    }
    // Without this the system text would keep the overlay's list after the call.
    SysText_SetDrawList(nullptr);
}

int32_t CAppCredit::EntryState(int32_t side) const { return ValidSide(side) ? entries[side].state : kCreditIdle; }

CreditCountdown* CAppCredit::Countdown(int32_t side) {
    return ValidSide(side) ? &entries[side].countdown : nullptr;
}

// The display mode, hidden flag, step counter, draw list and handler stay, so a new play can begin
// without setting up the overlay again.
void AppCredit_ResetPlayState() {
    for (CreditEntry& e : g_credit.entries) e = CreditEntry{};
    g_credit.lastEndWasDraw = 0;
    g_credit.pointsShown = 0;
    g_credit.pointsBase = 0;
    g_ArcadePlayState = ArcadePlayState{};
}

void AppCredit_Reset() {
    AppCredit_ResetPlayState();
    g_credit.displayMode = kCreditDisplayBoot;
    g_credit.hidden = 0;
    g_credit.frameCounter = 0;
    g_credit.blink = 0;
    g_credit.drawList = nullptr;
    g_credit.continueHandler = nullptr;
    CreditDisplayFlag = 0;
}
