/*
 * Parses a text script into an ordered list of changes and plays it back one frame at a time. A
 * change replaces everything its device holds, so a device keeps its inputs until its next line.
 * Playback lives in one Running object under a mutex: starting a script resets it, a step advances
 * the frame, applies the changes now due and merges the keys into the caller's array, and the pad
 * backend answers from the same current state. When the battle begins, playback jumps to the first
 * battle line and counts from there.
 */
#include "platform/input/scripted_input.h"

#include "platform/os/file_io.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sstream>

namespace {

constexpr uint8_t kKeyHeld = 0x80;
constexpr uint8_t kTriggerLeft = 1, kTriggerRight = 2;
constexpr uint8_t kTriggerPulled = 255;
constexpr const char* kBattleWord = "battle";
constexpr int64_t kNoBattle = -1;

// An entry fills either button or trigger and leaves the other 0, so ReadInputs can OR in both.
struct PadName {
    const char* name;
    uint16_t button;
    uint8_t trigger;
};
constexpr PadName kPadNames[] = {
    {"up", kXInputDpadUp, 0},          {"down", kXInputDpadDown, 0},
    {"left", kXInputDpadLeft, 0},      {"right", kXInputDpadRight, 0},
    {"a", kXInputA, 0},                {"b", kXInputB, 0},
    {"x", kXInputX, 0},                {"y", kXInputY, 0},
    {"lb", kXInputLeftShoulder, 0},    {"rb", kXInputRightShoulder, 0},
    {"lt", 0, kTriggerLeft},           {"rt", 0, kTriggerRight},
    {"start", kXInputStart, 0},        {"back", kXInputBack, 0},
    {"ls", kXInputLeftThumb, 0},       {"rs", kXInputRightThumb, 0},
};

// A device word: 0 the keyboard, 1-4 a pad, -1 none.
int32_t DeviceOf(const std::string& word) {
    if (word == "key") return 0;
    if (word.size() == 4 && word.compare(0, 3, "pad") == 0 && word[3] >= '1' && word[3] < '1' + kScriptedPadCount)
        return word[3] - '0';
    return -1;
}

// SDL's name of a key with "_" for its blanks, as a virtual-key code.
uint8_t KeyOf(std::string word) {
    std::replace(word.begin(), word.end(), '_', ' ');
    // "Keypad_6" becomes "Keypad 6" and then 0x66. A name SDL does not know gives scancode 0,
    // which maps to 0, so unknown names and keys without a virtual-key code both come back as 0.
    return Keyboard_ScancodeToVirtualKey(SDL_GetScancodeFromName(word.c_str()));
}

// change.device must be set before the call, since it decides whether the words are keys or pad
// inputs. A line with no inputs passes and releases everything, as "-" does.
bool ReadInputs(std::istringstream& words, ScriptedInputChange& change, std::string* bad) {
    std::string word;
    while (words >> word) {
        if (word == "-") continue;
        if (change.device == 0) {
            const uint8_t key = KeyOf(word);
            if (!key) return *bad = word, false;
            change.keys.push_back(key);
            continue;
        }
        std::string lower = word;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        const auto name = std::find_if(std::begin(kPadNames), std::end(kPadNames),
                                       [&](const PadName& entry) { return lower == entry.name; });
        if (name == std::end(kPadNames)) return *bad = word, false;
        // "right a" gives 0x0008 | 0x1000 = 0x1008; a repeated name changes nothing.
        change.padButtons |= name->button;
        change.padTriggers |= name->trigger;
    }
    return true;
}

bool ReadFrame(const std::string& word, int64_t* frame) {
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(word.c_str(), &end, 10);
    // Refuses trailing characters ("12x"), overflow, which strtoll reports through errno, and
    // values below 1. errno is cleared beforehand because strtoll does not reset it on success.
    if (word.empty() || *end != '\0' || errno != 0 || value < 1) return false;
    *frame = value;
    return true;
}

void Apply(const ScriptedInputChange& change, ScriptedInputFrame& frame) {
    if (change.device == 0) {
        // Without this, keys from the keyboard's earlier line would stay held.
        std::fill(std::begin(frame.keys), std::end(frame.keys), 0);
        for (uint8_t key : change.keys) frame.keys[key] = kKeyHeld;
        return;
    }
    frame.padButtons[change.device - 1] = change.padButtons;
    frame.padTriggers[change.device - 1] = change.padTriggers;
}

// The running game's script: the main thread advances it, the game thread
// reads the pads of the current frame.
struct Running {
    std::mutex lock;
    bool active = false;
    ScriptedInput script;
    // The last frame stepped to; 0 before the first step.
    int64_t frame = 0;
    // The frame before the battle's first, or kNoBattle.
    int64_t battleBase = kNoBattle;
    // Index of the first change neither applied nor dropped.
    size_t next = 0;
    ScriptedInputFrame now;
};

// The frame of the process a change lands on; none for a battle line
// before the battle began.
bool Due(const Running& run, const ScriptedInputChange& change) {
    if (!change.inBattle) return change.frame <= run.frame;
    // If the battle begins after frame 500, battleBase is 500 and a battle line for frame 30 lands
    // on frame 530.
    return run.battleBase != kNoBattle && run.battleBase + change.frame <= run.frame;
}
Running& Run() {
    static Running running;
    return running;
}

class ScriptedPadBackend final : public PadBackend {
public:
    bool ReadXInput(int32_t user, XInputPadState& state) override {
        Running& run = Run();
        std::lock_guard<std::mutex> lock(run.lock);
        // padCount is the highest pad named, so a script using only pad3 has users 0 to 2, the
        // first two with nothing held.
        if (user < 0 || user >= run.script.padCount) return false;
        state = XInputPadState{};
        state.buttons = run.now.padButtons[user];
        if (run.now.padTriggers[user] & kTriggerLeft) state.leftTrigger = kTriggerPulled;
        if (run.now.padTriggers[user] & kTriggerRight) state.rightTrigger = kTriggerPulled;
        return true;
    }
    std::vector<PadDeviceInfo> Devices() override {
        std::lock_guard<std::mutex> lock(Run().lock);
        std::vector<PadDeviceInfo> devices;
        for (int32_t pad = 0; pad < Run().script.padCount; ++pad) {
            PadDeviceInfo info;
            info.id = pad;
            info.xinputUser = pad;
            info.name = "xinput";
            devices.push_back(info);
        }
        return devices;
    }
    bool ReadJoystick(int32_t, JoystickPadState&) override { return false; }
};

}  // namespace

bool ScriptedInput_Parse(const std::string& text, ScriptedInput* out, std::string* error) {
    // Filled locally so that out is unchanged when a line is refused.
    ScriptedInput script;
    std::istringstream lines(text);
    std::string line;
    bool inBattle = false;
    for (int32_t number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string frameWord, deviceWord, bad;
        // Blank and comment-only lines are skipped but still counted, so messages give the file's
        // own line numbers.
        if (!(words >> frameWord)) continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (frameWord == kBattleWord) {
            if (inBattle) return *error = where + "a script has one \"battle\" line", false;
            if (words >> bad) return *error = where + "nothing follows \"battle\" on its line", false;
            inBattle = true;
            continue;
        }
        ScriptedInputChange change;
        change.inBattle = inBattle;
        if (!ReadFrame(frameWord, &change.frame))
            return *error = where + "\"" + frameWord + "\" is not a frame number (1 and up)", false;
        // Frames are compared only within one section, since battle lines count afresh: 300,
        // "battle", 30 is accepted, and so are equal frames. Stepping stops at the first change
        // that is not due, so it relies on this order.
        if (!script.changes.empty() && script.changes.back().inBattle == inBattle &&
            change.frame < script.changes.back().frame)
            return *error = where + "frame " + frameWord + " comes before the line above it", false;
        if (!(words >> deviceWord) || (change.device = DeviceOf(deviceWord)) < 0)
            return *error = where + "a device (key, pad1 to pad4) follows the frame", false;
        if (!ReadInputs(words, change, &bad))
            return *error = where + "\"" + bad + "\" is not " +
                            (change.device == 0 ? "a key name" : "a pad input (up, down, left, right, a, b, x, y, "
                                                                 "lb, rb, lt, rt, start, back, ls, rs)"),
                   false;
        script.padCount = std::max(script.padCount, change.device);
        script.changes.push_back(std::move(change));
    }
    *out = std::move(script);
    return true;
}

ScriptedInputFrame ScriptedInput_At(const ScriptedInput& script, int64_t frame) {
    ScriptedInputFrame state;
    for (const ScriptedInputChange& change : script.changes) {
        // Parsing puts battle lines last, so the first one ends the walk.
        if (change.inBattle || change.frame > frame) break;
        Apply(change, state);
    }
    return state;
}

bool ScriptedInput_Load(const std::string& path, std::string* error) {
    std::string text;
    if (!Os_ReadWhole(path, text)) return *error = "cannot read the input script \"" + path + "\"", false;
    ScriptedInput script;
    if (!ScriptedInput_Parse(text, &script, error)) {
        *error = "input script \"" + path + "\", " + *error;
        return false;
    }
    // Reached only after a full parse, so a bad file leaves a running script playing.
    ScriptedInput_Start(std::move(script));
    return true;
}

void ScriptedInput_Start(ScriptedInput script) {
    Running& run = Run();
    std::lock_guard<std::mutex> lock(run.lock);
    run.script = std::move(script);
    run.active = true;
    // The first step raises this to 1, so lines for frame 1 apply on that step.
    run.frame = 0;
    run.battleBase = kNoBattle;
    run.next = 0;
    run.now = ScriptedInputFrame{};
}

bool ScriptedInput_Active() {
    std::lock_guard<std::mutex> lock(Run().lock);
    return Run().active;
}

void ScriptedInput_BattleBegins() {
    Running& run = Run();
    std::lock_guard<std::mutex> lock(run.lock);
    // Later calls leave the base alone until a new script is started.
    if (run.battleBase != kNoBattle) return;
    run.battleBase = run.frame;
    // A script with battle lines: the way to the battle is over, what it
    // still had is dropped, and the battle starts with nothing held. One
    // without plays on by the process's frames.
    const std::vector<ScriptedInputChange>& changes = run.script.changes;
    const auto battle = std::find_if(changes.begin(), changes.end(),
                                     [](const ScriptedInputChange& change) { return change.inBattle; });
    if (battle == changes.end()) return;
    // Due has held battle lines back until now, so next cannot already be beyond this one.
    run.next = size_t(battle - changes.begin());
    run.now = ScriptedInputFrame{};
}

int32_t ScriptedInput_PadCount() {
    std::lock_guard<std::mutex> lock(Run().lock);
    return Run().script.padCount;
}

void ScriptedInput_StepFrame(uint8_t keys[kVirtualKeyCount]) {
    Running& run = Run();
    std::lock_guard<std::mutex> lock(run.lock);
    if (!run.active) return;
    ++run.frame;
    // Several changes can fall on one frame; they apply in list order, and the last one for a
    // device wins.
    while (run.next < run.script.changes.size() && Due(run, run.script.changes[run.next]))
        Apply(run.script.changes[run.next++], run.now);
    // ORing keeps the keys already set by the caller; a script can add held keys but not release
    // those.
    for (int32_t key = 0; key < kVirtualKeyCount; ++key) keys[key] |= run.now.keys[key];
    // A scripted left or right Shift is a held Shift too, as a person's is.
    Keyboard_HoldGenericKeys(keys);
}

PadBackend& PadBackend_Scripted() {
    static ScriptedPadBackend backend;
    return backend;
}
