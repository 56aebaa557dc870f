// The room screen's stamp menu: between battles the first button opens it
// over the room (with its caption and two sliding movers), the stamp picker
// inside it chooses a stamp, and each choice goes once to every member whose
// channel has nothing pending (kind 101). It stays shut while the room
// starts a battle, in sub-kinds 2 and 3, while an entry offer is open, and
// while any other window of the room is up (NetRoom_AnySubMenuBusy).
//
// The picker (its categories, items and pictures) and the room's other
// windows are the room screens'; they hand them over.
#pragma once
#include <cstdint>
#include <functional>

#include "online/res/caption.h"
#include "online/ui/pos_movers.h"

enum NetStampMenuState : int32_t {
    kStampClosedAtRest = 0,
    kStampOpening = 1,
    kStampRunning = 2,
    kStampClosing = 3,
    kStampClosed = 4,
};
constexpr int32_t kStampCaptionRow = 23;
constexpr int32_t kStampMoverSteps = 7;
constexpr float kStampMoverCurve = 0.9f;
constexpr float kStampMoverTargets[2] = {255.0f, 572.0f};

// The stamp picker inside the menu (the room screens').
class NetStampPicker {
public:
    virtual ~NetStampPicker() = default;
    virtual void Reset() = 0;
    // One frame; true once the picker asks to close the menu.
    virtual bool Step() = 0;
    // The stamp chosen since the last call (its mark cleared): its category
    // and item (item base + offset).
    virtual bool TakeChosen(int32_t* category, int32_t* item) = 0;
};

// The room this frame, as the room screen's process sees it.
struct NetStampMenuInput {
    bool pressed = false;       // the pad's first button, this frame
    int32_t battlePhase = 0;    // the room's match sub-state
    int32_t subKind = 0;
    bool entryOffer = false;
    bool othersBusy = false;    // NetRoom_AnySubMenuBusy without this menu
};

struct NetRoomStampMenu {
    bool open = false;
    int32_t state = kStampClosedAtRest;
    CPowPosMover movers[2];
    NetCaption* caption = nullptr;
    NetStampPicker* picker = nullptr;
    int32_t captionVariant = 0;
    // Sends a chosen stamp (the lobby's SendStamp).
    std::function<void(int32_t category, int32_t item)> send;
    std::function<void(int32_t cue)> cue;
};

// One frame; returns the state it left the menu in.
int32_t NetRoomStampMenu_Update(NetRoomStampMenu& menu, const NetStampMenuInput& input);

// The room screens' other windows: the room overlay window, the member
// pop-ups, the room's wait notice and the common dialog inside the room
// menu (whether any is up, and closing them all).
struct NetRoomWindows {
    std::function<bool()> busy;
    std::function<void()> close;
};
// Whether any window over the room is up: the stamp menu, the room screens'
// windows, or the menu over the battle.
bool NetRoom_AnySubMenuBusy(const NetRoomStampMenu& stamp, const NetRoomWindows& windows);
// All of them closed at once, with the common dialog, when the room flow
// leaves the room screen or starts a battle.
void NetRoom_CloseSubMenus(NetRoomStampMenu& stamp, const NetRoomWindows& windows);
// Closed at once: movers reset, picker reset, open byte and state 0.
void NetRoomStampMenu_Close(NetRoomStampMenu& menu);
