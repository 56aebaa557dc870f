// Scripted input: key and pad input read from a text file and fed, frame by
// frame, into the same keyboard poll and pad snapshot a person's keyboard and
// pads fill. Tests and CI play matches through it without a display.
//
// The file holds one change per line; a line says what a device holds from
// its frame on (frames are counted from 1, as --frames counts them):
//
//     # frame  device  inputs held
//     120  key   D J          the keyboard: D and J held
//     128  key   -            nothing held
//     300  pad1  right a      scripted pad 1: d-pad right and A
//
// A line "battle" alone splits the script: the lines after it count their
// frames from the frame the game's first battle began (frame 1 is the
// battle's first), so their presses land inside the battle however long the
// way to it took (an online room's wait, say); they wait until the battle
// begins. The lines before it play the way there: once the battle begins,
// those still to come are dropped and nothing is held. A script without the
// line plays by the process's frames throughout.
//
//     battle
//     30   pad1  rb           the battle's 30th frame: right shoulder
//
// Devices: "key" (keys by SDL's key names, "_" standing for a blank, such as
// "Keypad_6" or "Left") and "pad1" to "pad4" (XInput-style pads: up, down,
// left, right, a, b, x, y, lb, rb, lt, rt, start, back, ls, rs). "#" starts a
// comment. A scripted pad exists from the start, so character select and the
// battle see it as a plugged-in controller; the scripted pads take the place
// of real ones.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/keyboard_state.h"
#include "platform/input/pad_backend.h"

constexpr int32_t kScriptedPadCount = 4;

// What every device holds on one frame.
struct ScriptedInputFrame {
    uint8_t keys[kVirtualKeyCount] = {};  // virtual-key codes, 0x80 held
    uint16_t padButtons[kScriptedPadCount] = {};
    uint8_t padTriggers[kScriptedPadCount] = {};  // bit 0 left, bit 1 right
};

struct ScriptedInputChange {
    int64_t frame = 0;
    bool inBattle = false;  // frame counts from the battle's start
    int32_t device = 0;  // 0 the keyboard, 1-4 the pads
    std::vector<uint8_t> keys;
    uint16_t padButtons = 0;
    uint8_t padTriggers = 0;
};

struct ScriptedInput {
    std::vector<ScriptedInputChange> changes;  // in frame order
    int32_t padCount = 0;                      // the highest pad named
};

// Reads a script. False with a message naming the line when a line is not
// understood or a frame goes back.
bool ScriptedInput_Parse(const std::string& text, ScriptedInput* out, std::string* error);
// What the devices hold on `frame` (1 and up), before any battle began.
ScriptedInputFrame ScriptedInput_At(const ScriptedInput& script, int64_t frame);

// The running game's script. Load before the input devices start; false
// with a message when the file cannot be read or understood.
bool ScriptedInput_Load(const std::string& path, std::string* error);
// Starts a script whose frame 1 is the next frame; a running one ends.
void ScriptedInput_Start(ScriptedInput script);
bool ScriptedInput_Active();
// The game's battle begins: the running script's battle lines count from
// the next frame, its lines before them are over and nothing is held (once;
// a later battle changes nothing).
void ScriptedInput_BattleBegins();
// The number of pads the running script names (0 without a script).
int32_t ScriptedInput_PadCount();
// Main thread, once before each frame: advances to the next frame and ORs
// the keys held into a keyboard poll.
void ScriptedInput_StepFrame(uint8_t keys[kVirtualKeyCount]);
// The scripted pads as XInput-style controllers, in place of the real pads.
PadBackend& PadBackend_Scripted();
