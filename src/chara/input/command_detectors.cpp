/*
 * Runs two latched input tests for a player against its input history. Each command text is
 * compiled once into steps, and each test then walks those steps with a fresh cursor set at the
 * newest history entry. The latches live in the player while the compiled detectors are shared
 * between players, and a latch decides which half of its detector the next call tests.
 */
#include "chara/input/command_detectors.h"

#include "chara/objects/battle_object.h"

namespace {

// The start command may spread over two frames; the holds are read on the
// newest frame only.
constexpr CmdMatchContext kStartOptions{0, 0, 1, 2, 0};
constexpr CmdMatchContext kHoldOptions{0, 0, 1, 0, 0};

struct Detector {
    CmdCommand start;
    CmdCommand holds[2];
};

Detector Compiled(const char* start, const char* holdA, const char* holdB) {
    Detector detector;
    CommandNotation_Compile(start, detector.start);
    CommandNotation_Compile(holdA, detector.holds[0]);
    CommandNotation_Compile(holdB, detector.holds[1]);
    return detector;
}

int32_t Matches(const InputHistory& history, const CmdCommand& command, const CmdMatchContext& options) {
    CmdCursor cursor = CmdCursor::AtNewest(history);
    return CmdMatcher().MatchSteps(command.steps, cursor, options);
}

// Returns the result of whichever test ran, not the latch. The call that sets the latch does not
// look at the holds, and the call that clears it does not retry the start.
int32_t Step(const InputHistory& history, int32_t& state, const Detector& detector) {
    if (state == 0) {
        const int32_t result = Matches(history, detector.start, kStartOptions);
        if (result) state = 1;
        return result;
    }
    int32_t result = Matches(history, detector.holds[0], kHoldOptions);
    if (!result) result = Matches(history, detector.holds[1], kHoldOptions);
    if (!result) state = 0;
    return result;
}

}  // namespace

int32_t CommandCheck(const InputHistory& history, const char* text, const CmdMatchContext& options) {
    CmdCommand command;
    if (!CommandNotation_Compile(text, command)) return 0;
    return Matches(history, command, options);
}

int32_t Player_CheckDetectors(PLAYER_DATA& player) {
    static const Detector kDetector1 = Compiled("2+A+B", "@H,A@", "@H,B@");
    static const Detector kDetector2 = Compiled("B+C", "@H,B@", "@H,C@");
    Step(player.inputHistory, player.detectState, kDetector1);
    return Step(player.inputHistory, player.detectState2, kDetector2);
}
