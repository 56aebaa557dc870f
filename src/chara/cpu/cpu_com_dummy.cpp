/*
 * Carries the practice modes into the CPU reader. BtlCom_FillDummyBlock copies the training
 * settings into the controller's word block, which DummyStep then uses to override the stick,
 * buttons and guard decision the running skill left. LessonStep does the same from the current
 * lesson item and runs later in the reader's update, so its outputs win. The recovery settings
 * come in by another way: ApplyPracticeRecoveries replaces the choices when the reader rerolls
 * them.
 */
#include "chara/cpu/cpu_com_dummy.h"

#include <algorithm>
#include <iterator>

#include "chara/cpu/cpu_com.h"
#include "chara/cpu/cpu_com_status.h"
#include "chara/input/fighter_commands.h"
#include "chara/objects/battle_object.h"
#include "chara/state/battle_flow_state.h"
#include "sound/sync_rand.h"

BtlComTrainingSettings g_BtlComTraining;
BtlComLesson g_BtlComLesson;

namespace {

// The training dummy draws from numbered generator 1: its choices are the
// player's settings, not battle decisions, and stay out of the battle state.
constexpr int32_t kDummyRand = 1;
constexpr int32_t kTrackerHoldFrames = 60;
constexpr int32_t kDummyEscapeButtons = 1 | 8;  // A and D
constexpr int32_t kStanceStand = 0;
constexpr int32_t kStanceJump = 1;
constexpr int32_t kStanceCrouch = 2;
constexpr int32_t kStickUp = 8;
constexpr int32_t kStickDown = 2;
constexpr int32_t kDummyAirState = 1;
constexpr int32_t kLessonKeep = 255;

int32_t DummyDraw(int32_t range) { return SyncRand_NextOf(kDummyRand, range); }

bool IsDummyKindCommand(int32_t command) { return (command >= 11 && command <= 15) || command == 19; }

// The air timer a recovery setting gives: none unless it converts to a
// choice; setting 5 waits a drawn number of frames first.
int32_t AirTimerFor(int32_t setting) {
    // A setting of 4 or 5 is drawn anew here, so this kind decides the timer alone and need not
    // equal the airChoice drawn before it.
    const int32_t kind = BtlCom_DummyRecoveryKind(setting);
    if (kind < 1 || kind > 3) return 0;
    // Setting 5 gives 0 to -15. A negative timer is counted up to 0, where AirRecoverNow draws the
    // next one; 1 means recover now.
    return setting == 5 ? -DummyDraw(16) : 1;
}

}  // namespace

void BtlCom_FillDummyBlock(CBtlCom& controller) {
    int32_t* d = controller.dummy;
    // Zeroing comes first so that outside training kDummyActive is 0 and DummyStep returns at
    // once, whatever an earlier fight left here.
    std::fill(d, d + kComDummyWords, 0);
    if (!g_BtlModeInfo.IsTrainingBattle()) return;
    const BtlComTrainingSettings& t = g_BtlComTraining;
    d[kDummyActive] = 1;
    d[kDummyStance] = t.stance;
    d[kDummyWord] = t.dummyWord;
    d[kDummyGuardMode] = t.guardMode;
    d[kDummyGuardCondition] = t.guardCondition;
    d[kDummyExtra] = t.extraSetting;
    d[kDummyThrowEscape] = t.throwEscape;
    d[kDummyAirRecovery] = t.airRecovery;
    d[kDummyGroundRecovery] = t.groundRecovery;
    d[kDummyWakeRecovery] = t.wakeRecovery;
    // A common setting of 3 gives air 3 and ground 3 but wake 1; other values go to all three
    // unchanged.
    if (t.commonRecovery >= 0) {
        d[kDummyAirRecovery] = d[kDummyGroundRecovery] = t.commonRecovery;
        d[kDummyWakeRecovery] = t.commonRecovery == 3 ? 1 : t.commonRecovery;
    }
}

int32_t BtlCom_DummyRecoveryKind(int32_t setting) {
    if (setting >= 0 && setting <= 3) return setting;
    if (setting == 4) return 1 + DummyDraw(3);
    if (setting == 5) {
        const int32_t r = DummyDraw(6);
        // Draws 0, 1 and 2 give none; 3, 4 and 5 give the choices 1, 2 and 3.
        return r < 3 ? 0 : r - 2;
    }
    return 0;
}

bool BtlCom_DummySettingsOn(const CBtlCom& controller) {
    const int32_t stance = controller.dummy[kDummyStance];
    return controller.dummy[kDummyActive] && !(stance >= 3 && stance <= 5);
}

void BtlComPractice_Reset() {
    g_BtlComTraining = BtlComTrainingSettings{};
    g_BtlComLesson = BtlComLesson{};
}

// The practice modes' recovery settings replace the rolled choices.
void CBtlComDat_Reader::ApplyPracticeRecoveries() {
    // Runs after the reader's own roll, so that roll has already made its draws from the battle
    // generator whatever is set here. The lesson block comes second and overrides the training
    // one.
    if (owner && BtlCom_DummySettingsOn(*owner)) {
        const int32_t* d = owner->dummy;
        spareChoice = BtlCom_DummyRecoveryKind(d[kDummyGroundRecovery]);
        groundChoice = BtlCom_DummyRecoveryKind(d[kDummyGroundRecovery]);
        wakeChoice = BtlCom_DummyRecoveryKind(d[kDummyWakeRecovery]);
        airChoice = BtlCom_DummyRecoveryKind(d[kDummyAirRecovery]);
        airTimer = AirTimerFor(d[kDummyAirRecovery]);
    }
    if (g_BtlModeInfo.IsLessonKind() && g_BtlComLesson.hasItem) {
        const BtlComLessonItem& item = g_BtlComLesson.item;
        spareChoice = BtlCom_DummyRecoveryKind(item.groundRecovery);
        groundChoice = BtlCom_DummyRecoveryKind(item.groundRecovery);
        wakeChoice = BtlCom_DummyRecoveryKind(item.wakeRecovery);
        airChoice = BtlCom_DummyRecoveryKind(item.airRecovery);
        const int32_t again = BtlCom_DummyRecoveryKind(item.airRecovery);
        // Unlike the training settings, a lesson has no drawn wait for setting 5: the timer is 1,
        // or 0 to let AirRecoverNow draw it.
        airTimer = again >= 1 && again <= 3 ? 1 : 0;
    }
}

// Must run after ThrowEscapeStep, whose grabbedFrames and countdown it reads.
void CBtlComDat_Reader::DummyStep() {
    if (!owner || !owner->dummy[kDummyActive]) return;
    if (const CHARA_DATA* self = BtlCom_Character(st.character)) TrackHits(*self);
    const int32_t stance = owner->dummy[kDummyStance];
    // Stances 0 to 2 wipe what the running skill put out; with other stances the skill's outputs
    // stay.
    if (stance == kStanceStand || stance == kStanceJump || stance == kStanceCrouch) {
        spSkill = -1;
        stick = stance == kStanceJump ? kStickUp : stance == kStanceCrouch ? kStickDown : 0;
        buttons = 0;
        guardDecision = 0;
        // Already off the ground the dummy lets go of the stick, so a
        // jumping dummy jumps again only once it lands.
        const CHARA_DATA* own = BtlCom_Character(owner->character);
        if (stance != kStanceStand && own && Chara_PositionState(*own) == kDummyAirState && BtlCom_Height(*own) < 0)
            stick = 0;
    }
    if (BtlCom_DummySettingsOn(*owner)) {
        const int32_t mode = owner->dummy[kDummyGuardMode];
        if (mode == 1 || mode == 2) guardDecision = mode;
        const int32_t condition = owner->dummy[kDummyGuardCondition];
        // Condition 1 lets the guard stand only while hitTracker is 2, the time after a hit has
        // ended. Condition 3 drops it while guardTracker is 2, the time after a guard.
        if (guardDecision && condition == 1 && hitTracker != 2) guardDecision = 0;
        if (guardDecision && condition == 3 && guardTracker == 2) guardDecision = 0;
    }
    const int32_t escape = owner->dummy[kDummyThrowEscape];
    // The delay is drawn once, on the first frame of a grab, and 0 means no escape from this grab.
    // A delay of 1 presses now; a delay of 5 is counted down by ThrowEscapeStep and presses on the
    // fifth grabbed frame. Setting 3 gives 1 to 14, and setting 4 gives none half of the time.
    if (grabbedFrames == 1) {
        switch (escape) {
        case 1: throwEscapeDelay = 1; break;
        case 2: throwEscapeDelay = DummyDraw(2); break;
        case 3: throwEscapeDelay = 1 + DummyDraw(14); break;
        case 4: throwEscapeDelay = DummyDraw(2) == 0 ? 0 : 1 + DummyDraw(14); break;
        default: throwEscapeDelay = 0; break;
        }
    }
    if (throwEscapeDelay == 1) {
        // If the setting is turned to 0 while a delay is still counting, this takes back the press
        // ThrowEscapeStep has just made.
        if (escape == 0)
            buttons &= ~kDummyEscapeButtons;
        else
            buttons |= kDummyEscapeButtons;
    }
}

// The hit tracker runs while the dummy is hit or guards and for 60 frames
// after; the guard tracker the same for guarding alone. The guard
// conditions of the training menu read them.
void CBtlComDat_Reader::TrackHits(const CHARA_DATA& self) {
    const bool hit = BtlCom_InHitState(self);
    if (hit && !self.guardStatus)
        hitTrackerFrames = 0;
    else
        ++hitTrackerFrames;
    if (hit) {
        hitTracker = 1;
        // A hit that is not guarded clears the guard tracker at once, so condition 3 allows
        // guarding again without waiting out the hold.
        guardTracker = self.guardStatus ? 1 : 0;
        guardTrackerFrames = 0;
        return;
    }
    ++guardTrackerFrames;
    if (hitTracker == 1) {
        hitTracker = 2;
        hitTrackerFrames = 0;
    } else if (hitTracker == 2 && hitTrackerFrames > kTrackerHoldFrames) {
        hitTracker = 0;
    }
    if (guardTracker == 1) {
        guardTracker = 2;
        guardTrackerFrames = 0;
    } else if (guardTracker == 2 && guardTrackerFrames > kTrackerHoldFrames) {
        guardTracker = 0;
    }
}

void CBtlComDat_Reader::LessonStep() {
    BtlComLessonInput& r = lessonInput;
    if (g_BtlComLesson.hasItem) {
        const BtlComLessonItem& item = g_BtlComLesson.item;
        const int32_t command = item.stanceCommand;
        // These commands change the mode's dummy kind and leave the outputs alone: 11 to 15 give 0
        // to 4, and 19 also gives 4.
        if (IsDummyKindCommand(command)) {
            g_BtlComLesson.dummyKind = command == 19 ? 4 : command - 11;
            return;
        }
        // Any command but 255 starts from neutral, which also drops an earlier guard. Under 255 a
        // guard once set stays until another command comes.
        if (command != kLessonKeep) {
            r = BtlComLessonInput{};
            if (command == kStanceJump) r.stick = kStickUp;
            if (command == kStanceCrouch) r.stick = kStickDown;
        }
        if (item.guardKind != 0) r.guard = 1;
    }
    spSkill = r.spSkill;
    stick = r.stick;
    buttons = r.buttons;
    guardDecision = r.guard;
}

// Answers 0 outside lessons and 1 in a lesson without an item. With guardKind 2 the stance picks
// the bit to look for in either argument: 4 and 1 together make 5, which passes for stand and
// crouch but not for jump.
int32_t CBtlComDat_Reader::LessonGuardTest(const CHARA_DATA& fighter, int32_t attackBits, int32_t extraBits) const {
    if (!g_BtlModeInfo.IsLessonKind()) return 0;
    if (!g_BtlComLesson.hasItem) return 1;
    const BtlComLessonItem& item = g_BtlComLesson.item;
    // A fighter already guarding goes on guarding without a new draw; otherwise guardKind 3 guards
    // half of the time, drawn from the battle generator.
    if (item.guardKind == 3 && fighter.guardStatus) return 1;
    const int32_t bits = attackBits | extraBits;
    if (item.guardKind == 2) {
        switch (item.stanceCommand) {
        case kStanceStand: return bits & 1 ? 1 : 0;
        case kStanceJump: return bits & 2 ? 1 : 0;
        case kStanceCrouch: return bits & 4 ? 1 : 0;
        default: return 1;
        }
    }
    if (item.guardKind == 3) return SyncRand_Next(2) == 1 ? 1 : 0;
    return 1;
}

// Asking can change the timer: at 0 a new one is drawn, either 1 to 4, which counts down to 1 and
// recovers, or -2 to -11, which counts up to 0 and leads to another draw here.
bool CBtlComDat_Reader::AirRecoverNow() {
    if (!airChoice) return false;
    if (airTimer == 0) {
        const bool dummy = owner && owner->dummy[kDummyActive];
        const auto draw = [dummy](int32_t range) { return dummy ? DummyDraw(range) : SyncRand_Next(range); };
        airTimer = draw(2) == 0 ? 1 + draw(4) : -2 - draw(10);
    }
    return airTimer == 1;
}
