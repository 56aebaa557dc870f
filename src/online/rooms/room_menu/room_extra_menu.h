// The room menu that a held button opens over a player-match room, its
// character select and its battles: up to twelve rows (the member list,
// player cards, training while waiting, the room's rules, the owner's
// change of them, inviting a friend, removing a member, the select window,
// pad and keyboard settings, asking to watch, leaving). The room hides rows
// that do not apply; the cursor never rests on a hidden row and the window
// is as high as the rows it shows.
//
// Row 1 lists the members and opens one's player data; row 7 is the online
// menus' music window.
// Row 6's list also offers the owner's role: button 0 on another member's
// row (kind 123).
//
// Row 4 acts only for the room's owner: its change goes to every member
// (kind 114) and is applied from there, never by a guest alone. Row 10 asks
// the owner to let this member watch (kind 155). Row 11 leaves the room.
//
// The overlay (online/rooms/overlay_menu.h) opens, steps and draws it and
// takes its result: the chosen row's entry kind, 4 to leave. Game thread
// only.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "online/dialogs/music_select_window.h"
#include "online/dialogs/room_setting_dialog.h"
#include "online/rooms/overlay_menu.h"
#include "online/rooms/room_menu/extra_menu_frame.h"
#include "online/rooms/room_menu/member_window.h"
#include "online/rooms/room_menu/room_menu_room.h"
#include "online/rooms/room_menu/room_setting_window.h"
#include "online/rooms/room_menu/start_training_wait.h"
#include "online/screens/room_setting_list_window.h"
#include "online/ui/net_list_cursor.h"
#include "scene/pad_set_screen.h"
#include "scene/scene_menu_cursor.h"

constexpr int32_t kRoomMenuRows = 12;
constexpr int32_t kRoomMenuRowPitch = 32;

enum NetRoomMenuRow : int32_t {
    kRowMembers = 0,
    kRowCards = 1,
    kRowTraining = 2,
    kRowRules = 3,
    kRowChangeRules = 4,
    kRowInvite = 5,
    kRowRemove = 6,
    kRowSelect = 7,
    kRowPadSettings = 8,
    kRowKeySettings = 9,
    kRowWatch = 10,
    kRowLeave = 11,
};

enum NetRoomMenuResult : int32_t { kRoomMenuRunning = 0, kRoomMenuEntry = 1, kRoomMenuCancelled = 2 };

// Common dialog rows: leaving as the owner or a guest, asking to watch.
constexpr int32_t kRoomMenuRowLeaveOwner = 73;
constexpr int32_t kRoomMenuRowLeaveGuest = 74;
constexpr int32_t kRoomMenuRowWatch = 165;
// The online mode kind in which training while waiting is offered.
constexpr int32_t kRoomMenuTrainingMode = 19;
// Room flag bit that keeps the owner's rows 4 and 6 hidden after a watch
// request.
constexpr uint32_t kRoomFlagNoOwnerRows = 0x20;

class PlayerMatchExtraMenu : public NetRoomExtraMenu {
public:
    explicit PlayerMatchExtraMenu(NetRoomMenuRoom room);
    ~PlayerMatchExtraMenu() override;
    PlayerMatchExtraMenu(const PlayerMatchExtraMenu&) = delete;
    PlayerMatchExtraMenu& operator=(const PlayerMatchExtraMenu&) = delete;

    void SetRoom(NetRoomMenuRoom room) { room_ = std::move(room); }

    // NetRoomExtraMenu.
    bool IsOpen() const override { return !frame.IsClosed(); }
    // Kept open while anything it opened runs, so that the open button
    // (also the setting list's apply) does not close it.
    bool Locked() const override;
    void Open() override;
    void Close() override;
    void Reset() override;
    void Step() override { Update(); }
    void Draw() override;
    int32_t TakeResult() override;
    uint64_t MemberShown() const override { return memberWindow.CardAccount(); }
    void CloseMemberWindow() override { memberWindow.Close(); }
    uint16_t DialogSerial() const override { return dialogSerial; }
    void SetPanels(int32_t menuLayer, int32_t windowLayer) override;

    void Release();
    void ShowAllRows() override { hidden.fill(0); }
    int32_t CountHiddenRows() const;
    void CloseAll();
    void Hide();
    void DeleteConfigScreens();
    void CheckScene();
    void SettleCursor();
    // -1 unless an entry was completed; then the entry kind of its row.
    int32_t GetResult() const;
    void ForgetDialog();
    bool IsBusy() const;
    void Update();
    // The entry kind a row reports.
    static int32_t EntryKind(int32_t row);
    // Whether a row's text is grey (its action is refused).
    bool RowGrey(int32_t row) const;
    // The screen row (after the hidden rows above it) of a row.
    int32_t ShownIndex(int32_t row) const;
    // The hidden rows after an accepted watch request.
    void HideAfterWatchRequest();

    CPlayerMatchExtraMenuBase frame;
    int32_t result = kRoomMenuRunning;
    NetListCursor cursor;
    SceneMenuCursor cursorDisplay;
    bool cursorBuilt = false;
    bool closingLatch = false;
    bool invitePending = false;
    bool settingPending = false;
    bool watchPending = false;
    bool trainingPending = false;
    int32_t selectedEntry = -1;
    int32_t sceneAtOpen = 0;
    uint16_t dialogSerial = 0;
    PlayerMatchMemberWindow memberWindow;
    CPlayerMatchRoomSetingWindow settingWindow;
    NetSettingListWindow settingList;
    CNetworkRoomSettingChangeDialog settingDialog;
    CPlayerMatchStartTrainingWait trainingWait;
    NetSelectWindow selectWindow;
    std::unique_ptr<CPadSetCS> padScreen;
    std::unique_ptr<CKeyboardSetCS> keyboardScreen;
    std::array<uint8_t, kRoomMenuRows> hidden{};
    int32_t context = 0;

private:
    void DecideRow(int32_t row, bool* stopped);
    bool RulesMayChange() const;
    void FinishSettingChange();
    void FinishWatchRequest();
    void ReadInput();
    void StepCursorOffHidden(int32_t remembered);
    void ResetSettingChange();
    bool SelectWindowShown() const;

    NetRoomMenuRoom room_;
    bool resultTaken_ = false;
};

// The room menu the running game's overlay opens: one for the whole run,
// over the lobby session's room.
PlayerMatchExtraMenu& PlayerMatchExtraMenu_Get();
// Hands it to the overlay.
void PlayerMatchExtraMenu_Install();
