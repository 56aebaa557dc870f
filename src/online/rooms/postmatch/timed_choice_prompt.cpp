/*
 * Asks a two-answer question with a time limit inside an animated window. Open stores the texts
 * and starts the window; Update then moves the state on once a frame, through opening, choosing
 * and closing, with a short stop in between when the time has run out. Choose, which Update calls,
 * counts down and reads the pad. The answer waits in `pendingResult` until the window has closed,
 * so `result` stays pending through the closing animation. Draw uses the same state to decide what
 * shows.
 */
#include "online/rooms/postmatch/timed_choice_prompt.h"

#include <cstdio>

#include "input/numpad_direction.h"
#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"
#include "online/ui/net_font.h"
#include "sound/sound_effect_manager.h"

namespace {

constexpr int32_t kCueCursor = 150;
constexpr int32_t kCueDecide = 156;
constexpr int32_t kCueCancel = 143;
constexpr int32_t kBoxWidth = 400;
constexpr int32_t kBoxHeight = 192;
constexpr int32_t kQuestionY = 280;
constexpr int32_t kAnswerY = 379;
constexpr int32_t kAnswerPitch = 32;
constexpr int32_t kCountdownLabelX = 740;
constexpr int32_t kCountdownNumberX = 840;
constexpr int32_t kCountdownY = 339;
constexpr int32_t kPulseFrames = 300;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGrey = 0xFF969696u;

void Cue(int32_t cue) { SoundEffect_GetManager().PlayNormalSe(cue); }

}  // namespace

NetTimedChoicePrompt::NetTimedChoicePrompt() { Reset(); }

void NetTimedChoicePrompt::Reset() {
    cursor.animations.Release();
    cursor.type = -1;
    window.Shut();
    state = kTimedChoiceIdle;
    result = kTimedChoiceNone;
    pendingResult = kTimedChoiceNone;
    choice = 0;
    countdown = 0;
    timeoutWait = 0;
    texts = NetTimedChoiceTexts{};
}

void NetTimedChoicePrompt::Open(const NetTimedChoiceTexts& withTexts) {
    Reset();
    texts = withTexts;
    window.layer = kTimedChoiceOpenLayer;
    result = kTimedChoicePending;
    pendingResult = kTimedChoicePending;
    cursor.SetType(kCursorDialog);
    window.Open();
    state = kTimedChoiceOpening;
}

void NetTimedChoicePrompt::StartClosing() { window.Close(); }

void NetTimedChoicePrompt::Choose() {
    window.Step();
    // The time is counted before the pad is read, so a press on the frame it runs out is ignored.
    // Starting from 900, the 900th call reaches 0 and picks the second answer.
    if (--countdown <= 0) {
        countdown = 0;
        choice = 1;
        pendingResult = kTimedChoiceSecond;
        timeoutWait = kTimedChoiceTimeoutWait;
        state = kTimedChoiceTimedOut;
        Cue(kCueDecide);
        return;
    }
    PadState pad;
    PadState_GetPad(pad, NetMenuInput_OwnerPad(), 0);
    if (pad.dir.newDir == kDirUp) {
        Cue(kCueCursor);
        choice = choice - 1 < 0 ? 1 : choice - 1;
    } else if (pad.dir.newDir == kDirDown) {
        Cue(kCueCursor);
        choice = choice + 1 > 1 ? 0 : choice + 1;
    }
    // A direction on the same frame has already moved `choice`, so decide takes the new answer.
    // Decide wins over cancel when both are pressed.
    if (PadState_CheckDecide(pad, kPadTestPressed)) {
        pendingResult = choice == 0 ? kTimedChoiceFirst : kTimedChoiceSecond;
        StartClosing();
        Cue(kCueDecide);
        state = kTimedChoiceClosing;
    } else if (PadState_CheckCancel(pad, kPadTestPressed)) {
        pendingResult = kTimedChoiceSecond;
        StartClosing();
        Cue(kCueCancel);
        state = kTimedChoiceClosing;
    }
}

bool NetTimedChoicePrompt::Update() {
    cursor.Update();
    switch (state) {
    case kTimedChoiceOpening:
        window.Step();
        // The countdown is set only once the window is open, so the opening animation costs the
        // player no time.
        if (window.IsOpen()) {
            countdown = kTimedChoiceFrames;
            state = kTimedChoiceChoosing;
        }
        return true;
    case kTimedChoiceChoosing: Choose(); return true;
    case kTimedChoiceTimedOut:
        if (--timeoutWait <= 0) {
            StartClosing();
            state = kTimedChoiceClosing;
        }
        return true;
    case kTimedChoiceClosing:
        window.Step();
        if (window.IsClosed()) {
            result = pendingResult;
            state = kTimedChoiceFinished;
        }
        return true;
    default: return false;
    }
}

uint32_t NetTimedChoicePrompt::CountdownColour() const {
    if (countdown >= kPulseFrames) return kWhite;
    // Green and blue share one value from 0 to 248. At 299 frames left, 299 % 32 is 11, which
    // gives 88 and a light red; at 288 the remainder is 0 and the number is pure red.
    const uint32_t gb = uint32_t(8 * (countdown % 32));
    return 0xFFFF0000u | gb << 8 | gb;
}

void NetTimedChoicePrompt::Draw() {
    if (state < kTimedChoiceOpening || state > kTimedChoiceClosing) return;
    window.Draw(nullptr, texts.caption, kExtraStyleBoxed, kBoxWidth, kBoxHeight);
    // Question and answers wait until the box has its full size and go again as soon as it starts
    // to close.
    if (state != kTimedChoiceChoosing && state != kTimedChoiceTimedOut) return;
    const int32_t layer = window.layer + 2;
    if (texts.question) NetFont_DrawTaggedText(640 - NetFont_MeasureText(texts.question) / 2, kQuestionY, texts.question, layer);
    NetFont_SetAlign(kNetAlignCentre);
    NetFont_SetColour(state == kTimedChoiceChoosing ? kWhite : kGrey);
    for (int32_t answer = 0; answer < 2; ++answer)
        if (texts.answers[answer]) NetFont_DrawTaggedText(640, kAnswerY + kAnswerPitch * answer, texts.answers[answer], layer);
    NetFont_SetColour(kWhite);
    NetFont_SetAlign(kNetAlignLeft);
    cursor.x = 640;
    cursor.y = kAnswerY + kAnswerPitch * choice + NetFont_GetLineHeight() / 2;
    cursor.layer = window.layer + 1;
    cursor.visible = 1;
    cursor.Update();
    cursor.Draw();
    // After a time-out the answers stay, in grey, but the countdown is no longer drawn.
    if (state != kTimedChoiceChoosing) return;
    if (texts.countdownLabel) NetFont_DrawTaggedText(kCountdownLabelX, kCountdownY, texts.countdownLabel, layer);
    char seconds[8];
    std::snprintf(seconds, sizeof seconds, "%d", SecondsShown());
    NetFont_SetColour(CountdownColour());
    NetFont_DrawNumberText(kCountdownNumberX, kCountdownY, seconds, layer);
    // The colour set for the number would carry over to text drawn later, so white is put back.
    NetFont_SetColour(kWhite);
}
