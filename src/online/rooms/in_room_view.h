// The player-match room's view while the player is in it: the member lines
// and the two fighters kept current with the room, the fighters' ready
// cues, and the way out of the room screen before the visit leaves it.
//
// States: 0 idle, 1 opening (until the room screen takes input), 2 in the
// room, 4 leaving (the room screen closing), 6 finished. Set up and
// entered once the controller is in the room; a leave begun while opening
// waits for the screen all the same, so a message only shows once the room
// screen has gone.
//
// Ready cues ("normal_se"): a fighter place that becomes ready plays 151;
// one that stops being ready plays 143, except for the first change seen
// after entering (the marks start as ready, so a room entered with a side
// not ready says nothing until a change has been seen).
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "online/rooms/room_member_lines.h"

enum NetInRoomViewState : int32_t {
    kInRoomIdle = 0,
    kInRoomOpening = 1,
    kInRoomShown = 2,
    kInRoomLeaving = 4,
    kInRoomFinished = 6,
};

constexpr int32_t kInRoomReadyCue = 151;
constexpr int32_t kInRoomUnreadyCue = 143;

struct NetInRoomServices {
    std::function<void(int32_t cue)> cue;
    // The room screen is up and takes input.
    std::function<bool()> screenShown;
    // The room screen has closed (or is not there).
    std::function<bool()> screenClosed;
    // Asks the room screen to close.
    std::function<void()> closeScreen;
};

class NetInRoomView {
public:
    void SetServices(NetInRoomServices services) { services_ = std::move(services); }

    void Setup();
    // One frame: the room's lines and fighters (built from source), the
    // cues and the leave.
    void Step(const NetRoomLinesSource& source);
    // Leaves the room screen; Finished once it has closed.
    void BeginLeave();
    void Clear();

    int32_t State() const { return state_; }
    bool Leaving() const { return state_ == kInRoomLeaving || state_ == kInRoomFinished; }
    bool Finished() const { return state_ == kInRoomFinished; }
    const NetRoomLines& Lines() const { return lines_; }
    const std::array<uint8_t, 2>& ReadyMarks() const { return readyMarks_; }

private:
    void PlayReadyCues(const std::array<uint8_t, 2>& ready);
    void Cue(int32_t cue) const;

    NetInRoomServices services_;
    int32_t state_ = kInRoomIdle;
    bool readySilent_ = true;
    std::array<uint8_t, 2> readyMarks_{1, 1};
    std::array<NetRoomBlink, 2> blinks_{};
    NetRoomLines lines_;
};
