// The room's extra menu over a room battle, the character select, the
// pre-battle screen and the room screens: a button (pad button 8, or 9 in
// the other button variant) held for the hold length opens it, pressed
// again closes it unless the menu is locked open, and its leave item gives
// the battle the link-loss reason of a member who left by the menu (8 the
// host, 9 a guest). With a hold length of 2 or more a gauge shows the hold.
//
// The menu itself (its settings window, invitations, owner grant and leave
// item) is the room screens'; they hand it over with NetOverlayMenu_SetMenu.
// Until then nothing opens. Game thread only.
#pragma once
#include <cstdint>
#include <functional>

constexpr int32_t kOverlayResultNone = -1;
constexpr int32_t kOverlayResultLeave = 4;
constexpr int32_t kOverlayHoldLong = 20;
constexpr int32_t kOverlayGaugeLayer = 752;
constexpr int32_t kOverlayPanelX[2] = {1106, 1116};
// The link-loss reasons of a member who left by the menu.
constexpr int32_t kReasonHostLeftByMenu = 8;
constexpr int32_t kReasonGuestLeftByMenu = 9;

enum NetOverlayRequest : int32_t { kOverlayNone = 0, kOverlayOpen = 1, kOverlayClose = 2, kOverlayReset = 3 };

class NetRoomExtraMenu {
public:
    virtual ~NetRoomExtraMenu() = default;
    virtual bool IsOpen() const = 0;
    // Kept open: the open button does not close it.
    virtual bool Locked() const = 0;
    virtual void Open() = 0;
    // Closes it, with a common dialog shown inside it.
    virtual void Close() = 0;
    // Open flags cleared, member window reset, the menu back to its start.
    virtual void Reset() = 0;
    virtual void Step() = 0;
    virtual void Draw() = 0;
    // The chosen item (-1 none, else 0-11), taken once.
    virtual int32_t TakeResult() = 0;
    // The member its member window shows (0 while the window is not up),
    // and closing that window.
    virtual uint64_t MemberShown() const = 0;
    virtual void CloseMemberWindow() = 0;
    // The serial of the common dialog it opened (0 none).
    virtual uint16_t DialogSerial() const = 0;
    virtual void SetPanels(int32_t first, int32_t second) = 0;
    // Every row shown again: a room situation that hid rows (a watch ask
    // for the battle under way) is over.
    virtual void ShowAllRows() {}
};

// The open button (button 8 and button 9) this frame, and the direction.
struct NetOverlayPad {
    bool pressed[2] = {};
    bool held[2] = {};
    int32_t direction = 0;
};

// What the overlay asks of the screens and the room; empty entries answer
// false, 0 or nothing.
struct NetOverlayMenuServices {
    std::function<NetOverlayPad()> pad;
    // A match sub-state is set, the menu's own sub-menu is open or the
    // overlay screen is shown or busy.
    std::function<bool()> inputBlocked;
    std::function<bool()> trainingWait;
    // A common dialog, one of the room screen's windows or the matching
    // dialog shows.
    std::function<bool()> windowsOpen;
    // One of the battle's pause menus (while a training wait).
    std::function<bool()> pauseMenuOpen;
    std::function<bool()> ownerGrantOffer;
    std::function<bool(uint64_t account)> inQueue;
    std::function<bool()> isHost;
    std::function<int32_t()> linkLoss;
    std::function<void(int32_t reason)> setLinkLoss;
    // The training wait's leave flag, and the session's check of its state.
    std::function<void()> setLeaveFlag;
    std::function<void()> checkState;
    std::function<void(int32_t cue)> cue;
    // The hold gauge: frame, band and bar of the given alpha.
    std::function<void(int32_t held, int32_t total, uint32_t alpha)> drawGauge;
};

struct NetOverlayMenu {
    int32_t request = kOverlayNone;
    int32_t holdFrames = 0;
    int32_t buttonVariant = 0;  // 1: button 9 opens
};

void NetOverlayMenu_SetMenu(NetRoomExtraMenu* menu);
NetRoomExtraMenu* NetOverlayMenu_Menu();
// Every row of the installed menu shown again (nothing without one).
void NetOverlayMenu_ShowAllRows();
void NetOverlayMenu_SetServices(const NetOverlayMenuServices& services);
NetOverlayMenu& NetOverlayMenu_State();

// Once a frame from the screens that show it. Returns the menu's result
// for a hold length below 2, else whether the gauge is shown (1) or not (0).
int32_t NetOverlayMenu_Update(bool fromRoomScreen, bool allowOpen, int32_t holdLength, bool trainingRestriction);
// Closes the common dialog when the menu opened the one that shows, resets
// the menu and the request, hold and variant.
void NetOverlayMenu_Reset();
void NetOverlayMenu_SetButtonVariant(int32_t value);
void NetOverlayMenu_ResetPanels();
void NetOverlayMenu_Draw();
// The gauge's alpha for a hold of `held` of `total` frames.
uint32_t NetOverlayMenu_GaugeAlpha(int32_t held, int32_t total);
// The battle frame's step: in a room battle the menu with the hold length
// the settings choose (20 frames with hold-to-pause on, else 1), then drawn.
void NetOverlayMenu_BattleStep();
// A room battle's character select's step: the menu opens on a press of
// its button, as over the room screen, then is drawn.
void NetOverlayMenu_SelectStep();
// The menu shows (opening, open or closing).
bool NetOverlayMenu_Shown();
// A window of the room screen has the pad (its member list, a member's
// player data over the room): the room beneath it reads no keys and the
// menu does not open, so a decide or a cancel meant for the window does
// nothing else.
void NetOverlayMenu_SetScreenWindow(bool open);
bool NetOverlayMenu_ScreenWindowOpen();
