// A small modal prompt over the winner demo of a room battle: a question,
// two answers and a countdown of 15 seconds. The first answer gives result
// 2; the second answer, cancel or letting the time run out gives result 3.
// A time-out picks the second answer where the player can see it, plays the
// decide sound and closes the window 120 frames later.
//
// The owner opens it, calls Update and Draw once a frame and reads `result`
// once the state is finished; the texts are the owner's (any may be null
// and then draws as empty).
//
// States: 0 idle, 1 opening, 2 choosing, 3 timed out, 4 closing, 5 finished.
// Game thread only.
#pragma once
#include <cstdint>

#include "online/rooms/room_menu/extra_menu_frame.h"
#include "scene/scene_menu_cursor.h"

enum NetTimedChoiceState : int32_t {
    kTimedChoiceIdle = 0,
    kTimedChoiceOpening = 1,
    kTimedChoiceChoosing = 2,
    kTimedChoiceTimedOut = 3,
    kTimedChoiceClosing = 4,
    kTimedChoiceFinished = 5,
};

enum NetTimedChoiceResult : int32_t {
    kTimedChoiceNone = 0,
    kTimedChoicePending = 1,
    kTimedChoiceFirst = 2,
    kTimedChoiceSecond = 3,  // also cancel and the time-out
};

constexpr int32_t kTimedChoiceFrames = 900;
constexpr int32_t kTimedChoiceTimeoutWait = 120;
constexpr int32_t kTimedChoiceOpenLayer = 930;

struct NetTimedChoiceTexts {
    const char* caption = nullptr;
    const char* question = nullptr;
    const char* countdownLabel = nullptr;
    const char* answers[2] = {};
};

class NetTimedChoicePrompt {
public:
    NetTimedChoicePrompt();

    void Reset();
    void Open(const NetTimedChoiceTexts& withTexts);
    // One frame; false while idle or finished.
    bool Update();
    void Draw();
    // The seconds shown: 16 on the frame the window has opened, then 15
    // down to 1.
    int32_t SecondsShown() const { return countdown / 60 + 1; }
    // The countdown number's colour: white, and under 300 frames left a red
    // that whitens over every 32 frames.
    uint32_t CountdownColour() const;

    int32_t state = kTimedChoiceIdle;
    int32_t result = kTimedChoiceNone;
    int32_t pendingResult = kTimedChoiceNone;
    CPlayerMatchExtraMenuBase window;
    SceneMenuCursor cursor;
    int32_t choice = 0;
    int32_t countdown = 0;
    int32_t timeoutWait = 0;
    NetTimedChoiceTexts texts;

private:
    void Choose();
    void StartClosing();
};
