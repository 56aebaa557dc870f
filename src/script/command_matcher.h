// The command matcher: whether a fighter's recent input, as its input
// history holds it, completes a compiled command.
//
// The matcher walks the command's steps from its last input to its first and
// looks for each one further back in time, through a cursor over the history,
// within a window of frames. Plain inputs must follow each other within 7
// frames unless a directive says otherwise; every window is scaled by the
// matcher's time percentage. The first step's window comes from the caller.
//
// The matcher only reads the history and the steps; it allocates nothing.
#pragma once
#include <cstdint>
#include <span>

#include "input/input_history.h"
#include "script/command_notation.h"

// A position in the history, one frame at a time. Copied freely for trial
// matches.
struct CmdCursor {
    static constexpr int32_t kMaxEntriesBack = kInputHistoryLength - 1;

    const InputHistory* history = nullptr;
    int32_t index = 0;     // entry it stands in
    int32_t passed = 0;    // entries stepped back from the newest, at most 119
    int32_t consumed = 0;  // frames stepped back inside the entry
    int32_t duration = 0;  // the entry's duration
    int32_t total = 0;     // frames stepped back in all

    // On the newest frame of the history.
    static CmdCursor AtNewest(const InputHistory& history);

    const InputHistoryEntry& Entry() const { return history->entries[index]; }
    // One frame older. False, with the cursor on the same entry, once 119
    // entries have been passed.
    bool StepBack();
    // One frame newer; nothing on the newest frame.
    void StepForward();
    // Straight to the next older entry, keeping the frames consumed.
    void ToOlderEntry();
};

// What the caller knows of the command being matched.
struct CmdMatchContext {
    uint32_t flags = 0;           // skill flags; kCmdFlagStickHoldEx is read
    int32_t mirror = 0;           // 1: the fighter faces left, directions swap
    int32_t explicitWindow = 0;   // 1: the first step uses the two windows below
    int32_t firstWindow = 0;
    int32_t firstBudget = 0;
};

// Skill flag the matcher reads: after a button-only input, a direction-only
// input before it may wait through six neutral frames.
constexpr uint32_t kCmdFlagStickHoldEx = 0x400;

class CmdMatcher {
public:
    static constexpr int32_t kDefaultWindow = 7;

    // A window scaled by the time percentage: unchanged at 100, 0 for a
    // window of 0 or less, otherwise at least 1.
    int32_t Scale(int32_t window) const;
    // 1 when the history at the cursor completes the steps, else 0. The
    // cursor is left where the match ended.
    int32_t MatchSteps(std::span<const CmdStep> steps, CmdCursor& cursor, const CmdMatchContext& context) const;

    int32_t timePercent = 100;
};
