#include "script/command_matcher.h"

#include <algorithm>
#include <bit>

#include "input/command_directions.h"

namespace {

// Two directions in a row of which one is neutral ("656") share the window:
// each gets half of it, 6 frames when the window is short.
constexpr int32_t kPairShortWindow = 12;
constexpr int32_t kPairShortHalf = 6;
// In such a pair, more than three frames in a row of some third direction
// break the motion; a neutral limit of 255 turns that test off.
constexpr int32_t kPairStrayFrames = 3;
constexpr int32_t kNeutralLimitOff = 255;
// Two buttons given together may come up to two frames apart.
constexpr int32_t kButtonSpreadMax = 2;
// The stick-hold allowance: neutral frames before a direction that cost
// nothing, and what the frame after them costs.
constexpr int32_t kStickHoldFreeFrames = 6;
// A tolerant charge survives gaps of up to 10 frames, and the charge may
// resume after at most 4 of them.
constexpr int32_t kChargeGapMax = 10;
constexpr int32_t kChargeResumeMax = 4;
constexpr int32_t kChargeRunAfterMax = 11;

uint32_t DirectionsOf(uint32_t word) { return (word >> kHistoryDirShift) & kDirBitsAll; }

enum Presence : uint32_t {
    kHasButtons = 0x1,
    kHasDirections = 0x2,
    kHasNeutral = 0x4,
};

// A step as the plain-input test reads it: buttons as history bits, the
// directions turned for the facing.
struct Descriptor {
    uint32_t buttons = 0;
    uint32_t directions = 0;
    uint32_t directions2 = 0;
    uint32_t presence = 0;
    bool stickHold = false;

    bool DirectionOnly() const { return (presence & (kHasButtons | kHasDirections)) == kHasDirections; }
    bool ButtonOnly() const { return (presence & (kHasButtons | kHasDirections)) == kHasButtons; }
    // The bits of the step in a history word.
    uint32_t HistoryBits() const { return buttons | directions << kHistoryDirShift; }
};

Descriptor Describe(const CmdStep& step, bool mirror) {
    Descriptor d;
    d.buttons = step.Buttons() & kHistoryButtonMask;
    d.directions = mirror ? CommandDirection_Mirror(step.Directions()) : step.Directions();
    const uint32_t second = step.bits2 & kCmdDirectionMask;
    d.directions2 = mirror ? CommandDirection_Mirror(second) : second;
    if (d.buttons) d.presence |= kHasButtons;
    if (d.directions) d.presence |= kHasDirections;
    if (d.directions & kDirBitNeutral) d.presence |= kHasNeutral;
    return d;
}

bool Consumes(int32_t kind) {
    switch (kind) {
        case kCmdStepNeutralLimit:
        case kCmdStepDefaultWindow:
        case kCmdStepHoldTolerance:
        case kCmdStepMinHalfWindow:
        case kCmdStepDirectionStart:
        case kCmdStepTimedGroup:
        case kCmdStepAlways:
            return false;
        default:
            return true;
    }
}

// The stick rotations of "@R,n@": quarter, three-quarter and full circles
// from any start, either way round.
constexpr int32_t kRotationSets = 3;
constexpr int32_t kRotationsPerSet = 8;
constexpr const char* kRotationText[kRotationSets][kRotationsPerSet] = {
    {"6248", "2486", "4862", "8624", "6842", "8426", "4268", "2684"},
    {"6248624", "2486248", "4862486", "8624862", "6842684", "8426842", "4268426", "2684268"},
    {"62486248624", "24862486248", "48624862486", "86248624862", "68426842684", "84268426842", "42684268426",
     "26842684268"},
};

struct RotationCommands {
    CmdCommand commands[kRotationSets][kRotationsPerSet];

    RotationCommands() {
        for (int32_t set = 0; set < kRotationSets; ++set)
            for (int32_t i = 0; i < kRotationsPerSet; ++i)
                CommandNotation_Compile(kRotationText[set][i], commands[set][i]);
    }
};

const RotationCommands& Rotations() {
    static const RotationCommands rotations;
    return rotations;
}

enum class Outcome { kFail, kPass, kMatchNow };

Outcome PassIf(bool pass) { return pass ? Outcome::kPass : Outcome::kFail; }

// One walk of MatchSteps over a step list, with the state the steps change.
class StepWalk {
public:
    StepWalk(const CmdMatcher& matcher, std::span<const CmdStep> steps, CmdCursor& cursor,
             const CmdMatchContext& context)
        : matcher_(matcher), steps_(steps), cursor_(cursor), context_(context) {}

    int32_t Run() {
        const int32_t count = int32_t(steps_.size());
        if (count == 0) return 0;
        explicit_ = context_.explicitWindow != 0;
        window_ = explicit_ ? context_.firstWindow : CmdMatcher::kDefaultWindow;
        window2_ = explicit_ ? context_.firstBudget : CmdMatcher::kDefaultWindow;
        defaultWindow_ = matcher_.Scale(CmdMatcher::kDefaultWindow);
        window_ = window_ > 0 ? matcher_.Scale(window_) : 0;
        window2_ = window2_ > 0 ? matcher_.Scale(window2_) : 0;
        for (int32_t i = 0; i < count; ++i) {
            const CmdStep& step = steps_[i];
            Descriptor d = Describe(step, context_.mirror != 0);
            firstInput_ = i == count - 1 || (i == count - 2 && steps_[count - 1].kind == kCmdStepTimedGroup);
            pairMode_ = false;
            steppedForward_ = false;
            const Outcome outcome = RunStep(i, step, d);
            if (outcome == Outcome::kFail) return 0;
            if (outcome == Outcome::kMatchNow) return 1;
            const bool consumes = Consumes(step.kind);
            if (consumes || step.kind == kCmdStepHoldTolerance) previous_ = step.kind == kCmdStepPlain ? d : Descriptor{};
            if (consumes) {
                // The next input lies before this one.
                if (!cursor_.StepBack() && i + 1 < count) return 0;
                explicit_ = false;
            } else if (explicit_) {
                continue;
            }
            window_ = defaultWindow_ > 0 ? defaultWindow_ : matcher_.Scale(CmdMatcher::kDefaultWindow);
            window2_ = 0;
        }
        return 1;
    }

private:
    Outcome RunStep(int32_t i, const CmdStep& step, Descriptor& d) {
        switch (step.kind) {
            case kCmdStepPlain: return Plain(i, d);
            case kCmdStepTolerantCharge: return Charge(step, d, true);
            case kCmdStepCharge: return Charge(step, d, false);
            case kCmdStepRotation: return Rotation(step);
            case kCmdStepHold: return Hold(d);
            case kCmdStepRelease: return Release(d);
            case kCmdStepButtonHoldTime: return ButtonHoldTime(step, d);
            case kCmdStepTimedGroup: return TimedGroup(i, step);
            case kCmdStepAlways: return Outcome::kMatchNow;
            case kCmdStepNeutralLimit: neutralLimit_ = step.param; return Outcome::kPass;
            case kCmdStepDefaultWindow: defaultWindow_ = std::max(step.param - 1, 1); return Outcome::kPass;
            case kCmdStepHoldTolerance:
                holdTolerance_ = (step.param >> 8) & 0xFF;
                window_ = (step.param & 0xFF) ? (step.param & 0xFF) : 1;
                return Outcome::kPass;
            case kCmdStepMinHalfWindow: halfWindowMin_ = step.param; return Outcome::kPass;
            case kCmdStepDirectionStart: startFlag_ = step.param != 0; return Outcome::kPass;
            default: return Outcome::kPass;  // a frame that tests nothing
        }
    }

    // The budget of the holds, charges and releases.
    int32_t Budget() const { return window2_ >= 1 ? window2_ : window_; }

    // Looks at the current frame and at most `budget` frames before it for
    // one that `found` accepts; the cursor stays on it.
    template <typename Found>
    bool Find(int32_t budget, Found&& found) {
        for (int32_t looked = 0;; ++looked) {
            if (found(cursor_.Entry())) return true;
            if (looked >= budget || !cursor_.StepBack()) return false;
        }
    }

    Outcome Plain(int32_t i, Descriptor& d) {
        ApplyOverlap(i, d);
        if ((context_.flags & kCmdFlagStickHoldEx) && (previous_.presence & kHasButtons) &&
            !(previous_.presence & kHasDirections) && !d.buttons)
            d.stickHold = d.directions != 0;

        int32_t window = window2_ > 0 ? window2_ : window_;
        if (pairMode_ && !startFlag_) {
            int32_t half = window / 2;
            if (!explicit_) {
                if (window < kPairShortWindow && halfWindowMin_ == 0)
                    half = kPairShortHalf;
                else if (halfWindowMin_ > 0)
                    half = std::max(half, halfWindowMin_);
            }
            window = matcher_.Scale(half);
        }
        const int32_t buttonCount = std::min(std::popcount(d.buttons), 2);
        int32_t budget = window + (steppedForward_ ? 1 : 0);
        int32_t tolerance = std::min(window_, kButtonSpreadMax);
        if (holdTolerance_) {
            tolerance = holdTolerance_;
            if (buttonCount >= 2) budget += holdTolerance_;
        }
        if (buttonCount >= 2) {
            const int32_t reach = window2_ > 0 ? window2_ : budget;
            if (!Find(reach, [&](const InputHistoryEntry& e) { return (e.pressed & d.buttons) != 0; }))
                return Outcome::kFail;
            budget = window_;
        }
        int32_t spent = 0;
        int32_t freeFrames = 0;
        if (!FindPlain(d, buttonCount, budget, tolerance, spent, freeFrames)) return Outcome::kFail;
        if (d.directions && (!firstInput_ || startFlag_)) return PassIf(DirectionBeganInTime(d, budget, spent, freeFrames));
        return Outcome::kPass;
    }

    // A direction and a button of neighbouring steps may come from the same
    // frame; two directions around a neutral share their window.
    void ApplyOverlap(int32_t i, const Descriptor& d) {
        if (explicit_ || i == 0) return;
        if (previous_.DirectionOnly() && d.ButtonOnly()) {
            cursor_.StepForward();
        } else if (previous_.ButtonOnly() && d.DirectionOnly()) {
            cursor_.StepForward();
            steppedForward_ = true;
        } else if (previous_.DirectionOnly() && d.DirectionOnly() &&
                   ((previous_.presence | d.presence) & kHasNeutral)) {
            pairMode_ = true;
        }
    }

    bool FindPlain(const Descriptor& d, int32_t buttonCount, int32_t budget, int32_t tolerance, int32_t& spent,
                   int32_t& freeFrames) {
        // One button with directions, or directions while the first window
        // is in force: both must come in one frame.
        const bool sameFrame = d.directions && (buttonCount == 1 || explicit_);
        const bool readHeld = steps_.size() == 1 || !explicit_ || d.buttons;
        uint32_t needed = d.buttons;
        bool anyButton = false;
        bool directionFound = d.directions == 0;
        int32_t toleranceLeft = tolerance;
        int32_t strayRun = 0;
        int32_t neutralRun = 0;
        int32_t stickNeutral = 0;
        bool stickStillNeutral = d.stickHold;
        for (;;) {
            const InputHistoryEntry& e = cursor_.Entry();
            if (buttonCount >= 2 && anyButton && --toleranceLeft < 0) return false;
            const uint32_t got = e.pressed & needed;
            const bool directionHere = (DirectionsOf(readHeld ? e.state : e.pressed) & d.directions) != 0;
            bool complete;
            if (!sameFrame) {
                needed &= ~got;
                anyButton = anyButton || got;
                directionFound = directionFound || directionHere;
                complete = !needed && directionFound;
            } else if (buttonCount <= 1) {
                complete = directionHere && (buttonCount == 0 || got);
            } else if (got && !directionHere) {
                // Part of the step only: start over for the whole step.
                needed = d.buttons;
                anyButton = false;
                toleranceLeft = tolerance;
                complete = false;
            } else {
                needed &= ~got;
                anyButton = anyButton || got;
                complete = !needed && directionHere;
            }
            if (complete) return true;

            const uint32_t held = DirectionsOf(e.state);
            if (pairMode_ && neutralLimit_ != kNeutralLimitOff) {
                strayRun = (held & (d.directions | previous_.directions)) ? 0 : strayRun + 1;
                if (strayRun > kPairStrayFrames) return false;
            }
            if (neutralLimit_ > 0 && (!d.buttons || !previous_.buttons)) {
                neutralRun = (held & kDirBitNeutral) ? neutralRun + 1 : 0;
                if (neutralRun >= neutralLimit_) return false;
            }
            int32_t cost = 1;
            if (stickStillNeutral && (held & kDirBitNeutral)) {
                ++stickNeutral;
                if (stickNeutral <= kStickHoldFreeFrames) {
                    cost = 0;
                    ++freeFrames;
                } else if (stickNeutral == kStickHoldFreeFrames + 1) {
                    cost = kStickHoldFreeFrames;
                    freeFrames = 0;
                }
            } else {
                stickStillNeutral = false;
            }
            spent += cost;
            if (spent > budget || !cursor_.StepBack()) return false;
        }
    }

    // The direction must have begun within the budget: walks back over the
    // frames it was held and stands on the first of them.
    bool DirectionBeganInTime(const Descriptor& d, int32_t budget, int32_t spent, int32_t freeFrames) {
        int32_t walked = 0;
        while (cursor_.StepBack() && (DirectionsOf(cursor_.Entry().state) & d.directions)) ++walked;
        if (!(DirectionsOf(cursor_.Entry().state) & d.directions)) cursor_.StepForward();
        return spent + walked <= budget + freeFrames;
    }

    bool IsHeld(const InputHistoryEntry& e, const Descriptor& d) const {
        return (e.state & d.buttons) || (DirectionsOf(e.state) & d.directions);
    }

    // A charge: the input held for more than the step's parameter frames,
    // begun within the budget. The tolerant form lets the charge break off
    // and resume.
    Outcome Charge(const CmdStep& step, const Descriptor& d, bool tolerant) {
        const int32_t budget = Budget();
        int32_t count = 0;
        int32_t gapRun = 0;
        int32_t resumes = 0;
        bool toleratedGap = false;
        for (int32_t looked = 0;; ++looked) {
            const bool budgetLeft = looked < budget;
            if (IsHeld(cursor_.Entry(), d)) {
                if (gapRun > 0 && ++resumes > kChargeResumeMax) return Outcome::kFail;
                gapRun = 0;
                if (++count > step.param) return PassIf(!toleratedGap || NoChargeBefore(step, d));
            } else if (budgetLeft) {
                count = 0;
            } else if (!tolerant || ++gapRun > kChargeGapMax) {
                return Outcome::kFail;
            } else {
                toleratedGap = true;
            }
            if (!cursor_.StepBack()) return Outcome::kFail;
        }
    }

    // After a charge completed across gaps: one frame back, the input must
    // not be held for more than 11 frames in a row, nor again for more than
    // the parameter after a gap of at most 10 frames.
    bool NoChargeBefore(const CmdStep& step, const Descriptor& d) {
        if (!cursor_.StepBack()) return true;
        CmdCursor look = cursor_;
        int32_t run = 0;
        while (IsHeld(look.Entry(), d)) {
            if (++run > kChargeRunAfterMax) return false;
            if (!look.StepBack()) return true;
        }
        int32_t gap = 0;
        while (!IsHeld(look.Entry(), d)) {
            if (++gap > kChargeGapMax || !look.StepBack()) return true;
        }
        int32_t again = 0;
        while (IsHeld(look.Entry(), d)) {
            if (++again > step.param) return false;
            if (!look.StepBack()) return true;
        }
        return true;
    }

    Outcome Rotation(const CmdStep& step) {
        if (step.param < 1 || step.param > kRotationSets) return Outcome::kFail;
        int32_t retries = window2_ >= 1 ? window2_ : window_;
        if (cursor_.passed > 0) {
            cursor_.StepForward();
            ++retries;
        }
        const CmdMatchContext trial{0, 0, 1, retries, 0};
        for (int32_t attempt = 0;; ++attempt) {
            for (const CmdCommand& rotation : Rotations().commands[step.param - 1]) {
                CmdCursor copy = cursor_;
                if (matcher_.MatchSteps(rotation.steps, copy, trial)) return Outcome::kPass;
            }
            if (attempt >= retries || !cursor_.StepBack()) return Outcome::kFail;
        }
    }

    Outcome Hold(const Descriptor& d) {
        return PassIf(Find(Budget(), [&](const InputHistoryEntry& e) {
            return (e.state & d.buttons) == d.buttons && (!d.directions || (DirectionsOf(e.state) & d.directions));
        }));
    }

    Outcome Release(const Descriptor& d) {
        return PassIf(Find(Budget(), [&](const InputHistoryEntry& e) {
            return (e.released & d.buttons) == d.buttons &&
                   (!d.directions || (DirectionsOf(e.released) & d.directions)) &&
                   (!d.directions2 || (DirectionsOf(e.state) & d.directions2));
        }));
    }

    Outcome ButtonHoldTime(const CmdStep& step, const Descriptor& d) {
        const uint32_t counted = d.buttons & 0xFF;
        if (!counted) return Outcome::kFail;
        if (!Find(Budget(), [&](const InputHistoryEntry& e) { return (e.state & d.buttons) == d.buttons; }))
            return Outcome::kFail;
        int32_t shortest = INT32_MAX;
        for (int32_t bit = 0; bit < kHistoryHoldCounters; ++bit)
            if (counted & (1u << bit)) shortest = std::min<int32_t>(shortest, cursor_.Entry().holdCounters[bit]);
        cursor_.ToOlderEntry();
        return PassIf(shortest > step.param);
    }

    // "_..._n:". At its end marker (met first) the walk remembers where the
    // group's newest input is looked for; at its start marker the entries
    // from that input's press back to where the group began must last no
    // more than n frames in all.
    Outcome TimedGroup(int32_t i, const CmdStep& step) {
        if (step.param != 0) {
            groupLimit_ = step.param;
            groupEntry_ = cursor_.index;
            groupEndStep_ = i;
            return Outcome::kPass;
        }
        if (groupEndStep_ < 0 || groupEndStep_ + 1 >= i) return Outcome::kPass;
        const bool mirror = context_.mirror != 0;
        const uint32_t newest = Describe(steps_[groupEndStep_ + 1], mirror).HistoryBits();
        const uint32_t oldest = Describe(steps_[i - 1], mirror).HistoryBits();
        const bool opensCommand = i + 1 >= int32_t(steps_.size());
        const uint32_t before = opensCommand ? 0 : Describe(steps_[i + 1], mirror).HistoryBits();
        const InputHistory& history = *cursor_.history;

        // Both searches give up once they went round the whole ring.
        int32_t boundary = cursor_.index;
        for (int32_t walked = 0;; ++walked) {
            const InputHistoryEntry& e = history.entries[boundary];
            if (opensCommand ? !(e.state & oldest) : (e.state & before)) break;
            if (walked >= kInputHistoryLength) return Outcome::kFail;
            boundary = InputHistory_Older(boundary);
        }
        int32_t pressedAt = groupEntry_;
        for (int32_t walked = 0;; ++walked) {
            if (history.entries[pressedAt].pressed & newest) break;
            if (walked >= kInputHistoryLength) return Outcome::kFail;
            pressedAt = InputHistory_Older(pressedAt);
        }
        int32_t sum = 0;
        for (int32_t k = pressedAt, walked = 0; k != boundary; k = InputHistory_Older(k), ++walked) {
            sum += history.entries[k].duration;
            if (sum > groupLimit_ || walked >= kInputHistoryLength) return Outcome::kFail;
        }
        return Outcome::kPass;
    }

    const CmdMatcher& matcher_;
    std::span<const CmdStep> steps_;
    CmdCursor& cursor_;
    const CmdMatchContext& context_;

    bool explicit_ = false;
    int32_t window_ = 0;
    int32_t window2_ = 0;
    int32_t defaultWindow_ = 0;
    int32_t neutralLimit_ = 0;
    int32_t holdTolerance_ = 0;
    int32_t halfWindowMin_ = 0;
    bool startFlag_ = false;
    bool firstInput_ = false;
    bool pairMode_ = false;
    bool steppedForward_ = false;
    Descriptor previous_;
    int32_t groupLimit_ = 0;
    int32_t groupEntry_ = 0;
    int32_t groupEndStep_ = -1;
};

}  // namespace

CmdCursor CmdCursor::AtNewest(const InputHistory& history) {
    CmdCursor cursor;
    cursor.history = &history;
    cursor.index = history.cursor;
    cursor.duration = history.entries[history.cursor].duration;
    return cursor;
}

bool CmdCursor::StepBack() {
    ++consumed;
    ++total;
    if (consumed < duration) return true;
    if (passed >= kMaxEntriesBack) {
        consumed = 0;
        return false;
    }
    index = InputHistory_Older(index);
    ++passed;
    duration = Entry().duration;
    consumed = 0;
    return true;
}

void CmdCursor::StepForward() {
    if (total <= 0) return;
    --consumed;
    --total;
    if (consumed >= 0) return;
    if (passed > 0) {
        index = InputHistory_Newer(index);
        --passed;
        duration = Entry().duration;
    }
    consumed = std::max(duration - 1, 0);
}

void CmdCursor::ToOlderEntry() {
    if (passed >= kMaxEntriesBack) return;
    index = InputHistory_Older(index);
    ++passed;
    duration = Entry().duration;
}

int32_t CmdMatcher::Scale(int32_t window) const {
    if (timePercent == 100) return window;
    if (window <= 0) return 0;
    return std::max<int32_t>(int32_t(int64_t(window) * timePercent / 100), 1);
}

int32_t CmdMatcher::MatchSteps(std::span<const CmdStep> steps, CmdCursor& cursor,
                               const CmdMatchContext& context) const {
    if (!cursor.history) return 0;
    return StepWalk(*this, steps, cursor, context).Run();
}
