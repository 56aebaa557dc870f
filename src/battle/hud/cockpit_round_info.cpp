/*
 * Draws the round timer and the round label at the top of the cockpit and runs the low-time pulse.
 * SetTimer decides whether the warning is on, Update moves its level up and down once per call,
 * and DrawTimer hands that level to the digits as a grey. SetRoundLabel wipes the warning when the
 * label changes, so the next SetTimer below the limit starts the pulse afresh from level 0.
 */
#include "battle/hud/cockpit_round_info.h"

#include <algorithm>
#include <cstdio>

#include "files/det_math.h"
#include "files/snapshot_archive.h"
#include "gfx/draw_list.h"
#include "gfx/dx_prim.h"

namespace {

constexpr int32_t kWarningStep = 16;
constexpr int32_t kTimerDigitY = 208;
// Three digits at three quarters of a digit's 32 x 40, centred where two
// full digits stand (610 to 670).
constexpr int32_t kSmallDigitW = 24;
constexpr int32_t kSmallDigitH = 30;
constexpr int32_t kSmallDigitStep = 21;
constexpr int32_t kSmallDigitX = 607;
constexpr int32_t kSmallDigitDrop = 5;

}  // namespace

void CBCockpit_Info::SetRoundLabel(int32_t label) {
    if (label == roundLabel) return;
    warning = warningLevel = warningStep = spare = 0;
    request = 0;
    requestState = requestCounter = 0;
    unsaved = -1;
    roundLabel = label;
}

void CBCockpit_Info::SetTimer(float seconds) {
    timer = seconds;
    // A negative time means no limit and leaves the warning state as it stands; DrawTimer then
    // shows the no-limit picture instead of digits.
    if (seconds < 0.0f) return;
    if (warning && seconds >= float(kTimerWarningSeconds)) {
        warning = 0;
        warningLevel = 0;
    } else if (!warning && seconds < float(kTimerWarningSeconds)) {
        // Runs only on the crossing below the limit. Repeating it on later calls would set the
        // level back to 0 each time and the pulse would never build up.
        warning = 1;
        warningStep = kWarningStep;
        warningLevel = 0;
    }
}

void CBCockpit_Info::Update() {
    ++requestCounter;
    if (!warning) return;
    // The level climbs 16, 32 ... 240, then 256 is held to 255 and the step turns negative. It
    // falls 239 ... 15, then -1 is held to 0 and the step turns again, so a full pulse takes 32
    // updates.
    warningLevel += warningStep;
    if (warningLevel >= 255) {
        warningLevel = 255;
        warningStep = -warningStep;
    } else if (warningLevel <= 0) {
        warningLevel = 0;
        warningStep = -warningStep;
    }
}

void CBCockpit_Info::Draw() {
    if (cockpit_.kind == kCockpitSkillTraining) return;
    const int32_t o = cockpit_.SlideOffset();
    DrawRect(kCockpitTexGauge, 624, 36 - o, 384, 232, 32, 16, 1);
    DrawTimer(48 - o);
    DrawRoundLabel(88 - o);
}

void CBCockpit_Info::DrawTimer(int32_t y) const {
    if (timer < 0.0f) {
        DrawRect(kCockpitTexGauge, 608, y, 320, kTimerDigitY, 64, 40, 1);
        return;
    }
    // The time is truncated, so 10.9 shows as 10, the first number to pulse. The cap at 999 keeps
    // the value within three digits.
    const int32_t n = std::min(Trunc_ToInt32(timer), 999);
    // Copies the level into all three colour bytes. As the level stays within 0 to 255, no byte
    // carries into the next: 255 gives 0xFFFFFF.
    const uint32_t grey = uint32_t(warningLevel) * 0x010101u;
    if (n < 100) {
        DrawRectFaded(kCockpitTexGauge, 610, y, 32 * (n / 10), kTimerDigitY, 32, 40, grey, 1);
        DrawRectFaded(kCockpitTexGauge, 638, y, 32 * (n % 10), kTimerDigitY, 32, 40, grey, 1);
        return;
    }
    // Three digits (arcade training's play time) are drawn additively and
    // without the fade, at three quarters of the size, so that they stay
    // inside the timer's frame as two digits do.
    const int32_t digits[3] = {n / 100, n / 10 % 10, n % 10};
    // The previous blend mode is kept and put back after the loop, so later drawing is not
    // affected.
    const uint8_t blend = Dx_SetCurrentBlendMode(2);
    for (int32_t i = 0; i < 3; ++i)
        cockpit_.QueueRect(cockpit_.textures[kCockpitTexGauge], kSmallDigitX + kSmallDigitStep * i, y + kSmallDigitDrop,
                           kSmallDigitW, kSmallDigitH, 32 * digits[i], kTimerDigitY, 32, 40, 0xFFFFFFFFu, grey,
                           cockpit_.baseLayer + 1);
    Dx_SetCurrentBlendMode(blend);
}

void CBCockpit_Info::DrawRoundLabel(int32_t y) const {
    if (roundLabel == kRoundLabelFinal) {
        DrawRect(kCockpitTexGauge, 583, y, 352, 176, 114, 16, 1);
        return;
    }
    // Labels count from 0: label 0 draws the first numeral with "st", label 4 the fifth with "th".
    // -1 and 9 draw nothing.
    if (roundLabel < 0 || roundLabel > 8) return;
    const int32_t suffix = roundLabel < 3 ? roundLabel : 3;  // "st", "nd", "rd", "th"
    DrawRect(kCockpitTexGauge, 600, y, 16 * (roundLabel + 17), 304, 16, 16, 1);
    DrawRect(kCockpitTexGauge, 610, y, 32 * (11 + suffix), 192, 32, 16, 1);
    DrawRect(kCockpitTexGauge, 626, y, 192, 304, 64, 16, 1);
}

// The order of these calls is the record's layout. `unsaved` is not in it, so a load leaves that
// field untouched.
template <class Ar, class Self>
void CBCockpit_Info::VisitFields(Ar& ar, Self& self) {
    ar.Int(self.timerMode);
    ar.Int(self.roundLabel);
    ar.Float(self.timer);
    ar.Fields(self.frameWord, self.warning, self.warningLevel, self.warningStep, self.spare);
    ar.Flag(self.request);
    ar.Fields(self.requestCounter, self.requestState, self.side_);
}

void CBCockpit_Info::VisitState(SnapWriter& ar) const { VisitFields(ar, *this); }
void CBCockpit_Info::VisitState(SnapReader& ar) { VisitFields(ar, *this); }
