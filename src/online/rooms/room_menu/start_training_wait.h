// A member's request to wait for the next room battle in training: asked
// for first in mode 0 (common dialog row 107), then the entry request
// (message 5) to the room's owner, then, once the owner answered it, the
// training message (118, or 119 in mode 1) and the wait for the owner's
// answer. Both player places ready ends it at once, without success.
//
// States: 0 idle, 1 start, 2 confirmation, 3 sending, 4 waiting, 5 done.
#pragma once
#include <cstdint>

#include "online/rooms/room_menu/room_menu_room.h"
#include "scene/now_loading.h"

enum NetTrainingWaitState : int32_t {
    kTrainingWaitIdle = 0,
    kTrainingWaitStart = 1,
    kTrainingWaitConfirm = 2,
    kTrainingWaitSending = 3,
    kTrainingWaitAnswer = 4,
    kTrainingWaitDone = 5,
};

enum NetTrainingWaitMode : int32_t { kTrainingAsk = 0, kTrainingLeave = 1, kTrainingJoin = 2 };

constexpr int32_t kTrainingWaitFrames = 900;
constexpr int32_t kTrainingRowConfirm = 107;
constexpr int32_t kTrainingDialogLayer = 900;
constexpr uint16_t kMsgTrainingJoin = 118;
constexpr uint16_t kMsgTrainingLeave = 119;

class CPlayerMatchStartTrainingWait {
public:
    explicit CPlayerMatchStartTrainingWait(const NetRoomMenuRoom& room) : room_(room) {}
    virtual ~CPlayerMatchStartTrainingWait() = default;

    void Start(int32_t mode);
    void Cancel() { cancelRequest = true; }
    // One frame; false once done.
    bool Update();
    void Draw();
    void Reset();

    int32_t state = kTrainingWaitIdle;
    int32_t mode = 0;
    int32_t frames = 0;
    bool active = false;
    bool succeeded = false;
    bool cancelRequest = false;
    CNowLoading loading;

private:
    void SendEntryRequest();
    const NetRoomMenuRoom& room_;
};
