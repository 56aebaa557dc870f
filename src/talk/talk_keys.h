// The talk keys: once a frame the pad of the talk side becomes sixteen key
// entries, each a pressed word and a count of the frames it has held. The
// engine reads a key as pressed while its word is exactly 1 and uses a
// press up by setting bit 31, so one press acts once however many states
// run in the frame.
#pragma once
#include <cstdint>

struct PadState;

enum TalkKey : int32_t {
    kTalkKeyDecide = 0,
    kTalkKeyDecideHeld = 1,
    kTalkKeySub = 2,
    kTalkKeySubHeld = 3,
    kTalkKeyMenuDecide = 4,
    kTalkKeyCancel = 5,
    kTalkKeyUp = 6,
    kTalkKeyDown = 7,
    kTalkKeyLeft = 8,
    kTalkKeyRight = 9,
    kTalkKeyButton0 = 10,
    kTalkKeyCancelAgain = 11,
    kTalkKeyHeldUp = 12,
    kTalkKeyHeldDown = 13,
    kTalkKeyButton0Held = 14,
    kTalkKeyButton4 = 15,
    kTalkKeyCount = 16,
};

// The roles the engine gives the keys.
constexpr int32_t kTalkKeyAdvance = kTalkKeyDecide;
constexpr int32_t kTalkKeyMenu = kTalkKeySub;
constexpr int32_t kTalkKeyBackLog = kTalkKeyButton0;
constexpr int32_t kTalkKeySkip = kTalkKeyButton4;

constexpr int32_t kTalkKeyUsed = int32_t(0x80000000u);

struct TalkKeyRecord {
    int32_t pressed[kTalkKeyCount] = {};
    int32_t count[kTalkKeyCount] = {};

    bool Pressed(int32_t key) const { return pressed[key] == 1; }
    // Pressed, and used up.
    bool Take(int32_t key) {
        if (!Pressed(key)) return false;
        pressed[key] |= kTalkKeyUsed;
        return true;
    }
};

// Fills the record from the talk side's pad view. While the file-use
// recorder records (recording), decide reads as pressed and held and the
// sub buttons as up, so that a recording run walks through every message.
void TalkKeys_Update(TalkKeyRecord& record, const PadState& view, bool recording);
void TalkKeys_Clear(TalkKeyRecord& record);

// The talk's own scene: the menu key skips its talks, no pause menu is
// built there, and advance ignores the timed key wait.
constexpr int32_t kTalkOwnScene = 43;

// Whether the scene is a talk scene: 1 for scenes above 55 and for 43, 47
// and 48, -1 for scene 20, 0 otherwise. Callers pass it to Talk_Start.
int32_t Talk_IsTalkScene(int32_t scene);
