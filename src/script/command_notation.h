// The command notation of the characters' command scripts, and its compiled
// form: a list of command steps that the command matcher walks.
//
// A command is written oldest input first: "236A" is down, down-forward,
// forward, then A. Digits are numpad directions for a fighter facing right
// (5 and 0 are neutral), "<" ">" "v" "^" any back, forward, down or up
// direction, capital letters the buttons ("A" is button 0). "+" joins inputs
// given together ("2+A"). "!..." matches at once. Directives "@<letter>...@"
// ask for holds, charges, rotations, releases and change the windows of the
// steps after them; "_<inputs>_<n>:" asks the inputs in between to fit into n
// frames. Unknown characters are skipped.
//
// Steps are stored in reverse input order: the first step is the command's
// last input, the one the matcher finds first when it walks back in time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Step kinds. Kinds 1-9 and 22-254 consume a frame and test nothing.
enum CmdStepKind : int16_t {
    kCmdStepPlain = 0,
    kCmdStepTolerantCharge = 10,  // "@T,bits,n@": held more than n frames, gaps tolerated
    kCmdStepRotation = 11,        // "@R,n@": a stick rotation of set n (1-3)
    kCmdStepHold = 12,            // "@H,bits@": held now
    kCmdStepNeutralLimit = 13,    // "@Nn@"
    kCmdStepDefaultWindow = 14,   // "@Dn@"
    kCmdStepRelease = 15,         // "@X,bits,bits2@": released, bits2 held
    kCmdStepButtonHoldTime = 16,  // "@B,bits,n@": the buttons held more than n frames
    kCmdStepCharge = 17,          // "@C,bits,n@": held more than n frames
    kCmdStepHoldTolerance = 18,   // "@L,n,m@": n frames of tolerance, window m
    kCmdStepMinHalfWindow = 19,   // "@Mn@"
    kCmdStepDirectionStart = 20,  // "@Fn@"
    kCmdStepTimedGroup = 21,      // the two ends of "_..._n:"
    kCmdStepAlways = 255,         // "!..."
};

// Input bits of a step: directions in bits 0-11 (see command_directions.h),
// buttons from bit 12 on ("A" 0x1000).
constexpr int32_t kCmdButtonShift = 12;
constexpr uint32_t kCmdDirectionMask = 0xFFF;

struct CmdStep {
    uint32_t bits = 0;
    uint32_t bits2 = 0;  // the held directions of a release
    int16_t kind = kCmdStepPlain;
    int16_t param = 0;

    uint32_t Buttons() const { return bits >> kCmdButtonShift; }
    uint32_t Directions() const { return bits & kCmdDirectionMask; }
    bool operator==(const CmdStep&) const = default;
};

// One compiled command of a skill.
struct CmdCommand {
    std::string source;          // as written
    int32_t valid = 0;           // 1 when it compiled to at least one step
    std::vector<CmdStep> steps;  // the last input first
    uint32_t lastButtons = 0;    // buttons (bit 0 = "A") of the final input group
    int32_t windowMark = -1;     // position of the opening "_" of a timed group, -1 none
};

// The input bits of one notation character; 0 when it is no input.
uint32_t CommandNotation_InputBits(char c);
// Compiles `text` (null counts as empty). Returns the command's valid word.
int32_t CommandNotation_Compile(const char* text, CmdCommand& command);
