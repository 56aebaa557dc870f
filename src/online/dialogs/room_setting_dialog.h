// The room setting change dialog: the owner of an open player-match room
// changes its rules. The dialog shows the room menus' settings list; once
// the player confirms, it turns the list's values into a new search entry
// and room setting, sends them to the lobby service as the room update of
// the session steps (online/rooms/room_search.h), shows the waiting row 152
// for at least 30 frames while the update runs, and ends succeeded, failed
// (row 155 when the attributes failed, 154 when a property block did, 153
// otherwise, each offering a retry) or cancelled.
//
// The dialog tells the room's members nothing itself: on success its owner
// (the room menu) hands the new setting to NetLobbyState::SendRoomSetting,
// which sends it to every member, this machine included. On failure or
// cancel nothing is sent and the room stays as it was.
//
// A retry sends only the parts that failed; the first send after Open sends
// all three.
//
// States: 0 idle, 1 list shown, 2 update running, 3 failure row shown, 4
// finished. Game thread only.
#pragma once
#include <cstdint>

#include "net/rooms/room_setting.h"
#include "online/rooms/room_search.h"

// The settings list the dialog shows (the room menus own its items, labels
// and drawing); items are read by position as their raw values.
class NetRoomSettingList {
public:
    virtual ~NetRoomSettingList() = default;
    virtual void Open(int32_t owner) = 0;
    // Closes the list and resets it.
    virtual void Close() = 0;
    // One frame: 0 while it runs, 1 confirmed, 2 cancelled.
    virtual int32_t Update() = 0;
    virtual void Draw() const = 0;
    // 0 the create menu's layout, 1 the room menu's; anything else: no list.
    virtual int32_t Layout() const = 0;
    // Some rules come from the alternative item list.
    virtual bool UsesAlternative() const = 0;
    virtual int32_t Item(int32_t position) const = 0;
    virtual int32_t AlternativeItem(int32_t position) const = 0;
};

enum NetRoomSettingDialogState : int32_t {
    kRoomSettingIdle = 0,
    kRoomSettingList = 1,
    kRoomSettingUpdating = 2,
    kRoomSettingFailureShown = 3,
    kRoomSettingFinished = 4,
};

constexpr int32_t kRoomSettingRowWaiting = 152;
constexpr int32_t kRoomSettingRowFailed = 153;
constexpr int32_t kRoomSettingRowPropertiesFailed = 154;
constexpr int32_t kRoomSettingRowAttributesFailed = 155;
constexpr int32_t kRoomSettingWaitFrames = 30;

// The room rules the list's values give (setting words 14 and 16 are mapped
// here from their items' raw values), over the session's current setting
// and search entry.
void NetRoomSettingChange_Build(const NetRoomSettingList* list, const NetRoomSetting& current,
                                const NetRoomSearchCond& currentEntry, NetRoomSetting* setting,
                                NetRoomSearchCond* entry);

class CNetworkRoomSettingChangeDialog {
public:
    explicit CNetworkRoomSettingChangeDialog(NetRoomSettingList& list);
    virtual ~CNetworkRoomSettingChangeDialog();
    CNetworkRoomSettingChangeDialog(const CNetworkRoomSettingChangeDialog&) = delete;
    CNetworkRoomSettingChangeDialog& operator=(const CNetworkRoomSettingChangeDialog&) = delete;

    void Open(int32_t owner);
    void Reopen();
    void Reset();
    void Close();
    // false while idle or finished.
    bool Update();
    void Draw() const;
    // Bit n: part n of the update failed (0 the attributes, 1 and 2 the
    // property blocks).
    int32_t FailureBits() const;

    int32_t state = kRoomSettingIdle;
    int32_t owner = 0;
    uint8_t failed = 0;
    uint8_t cancelled = 0;
    uint8_t succeeded = 0;
    uint8_t fullUpdate = 1;
    NetRoomSearchCond entry;
    NetRoomSetting setting;
    NetRoomUpdateStep update;

private:
    void Apply();
    void Finish(uint8_t& outcome);

    NetRoomSettingList& list_;
};
