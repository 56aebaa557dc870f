// The list in which the owner of a player-match room changes its rules:
// twelve setting rows, each stepping through its options with left and
// right, then "apply" and "cancel". Opened by the room-setting change
// dialog with the room's current setting; the dialog reads the rows' raw
// option values back once the player applied.
//
// Rules between rows: the lower bound (row 2) never goes above the upper
// (row 3), and while the room's hidden word A is set row 7 offers at most 9.
// Pad button 8 applies at once; the owner's close request closes with no
// result.
//
// States: 0 idle, 1 opening, 2 input, 5 closing with a result, 6 closing on
// request, 7 closed (result 0 none, 1 apply, 2 cancel).
#pragma once
#include <cstdint>
#include <functional>

#include "net/rooms/room_setting.h"
#include "online/dialogs/room_setting_dialog.h"
#include "online/res/item_list_panel.h"
#include "online/res/setting_item_list.h"

enum NetSettingListState : int32_t {
    kSettingListIdle = 0,
    kSettingListOpening = 1,
    kSettingListInput = 2,
    kSettingListClosingResult = 5,
    kSettingListClosingRequest = 6,
    kSettingListClosed = 7,
};

enum NetSettingListResult : int32_t { kSettingListNone = 0, kSettingListApply = 1, kSettingListCancel = 2 };

constexpr int32_t kSettingListRows = 14;
constexpr int32_t kSettingListSettingRows = 12;
constexpr int32_t kSettingListApplyRow = 12;
constexpr int32_t kSettingListCancelRow = 13;

class NetSettingListWindow : public NetRoomSettingList {
public:
    NetSettingListWindow();
    ~NetSettingListWindow() override;

    // The rows from the setting, sliding in on the layer.
    void OpenWith(const NetRoomSetting& setting, int32_t layer);
    // NetRoomSettingList: the current room's setting.
    void Open(int32_t layer) override;
    void Close() override;
    void Reset();
    // One frame: 0 running, 1 applied, 2 cancelled (also the close request's
    // end, which the dialog treats as a cancel).
    int32_t Update() override;
    void Draw() const override;
    int32_t Layout() const override { return 1; }
    bool UsesAlternative() const override { return false; }
    int32_t Item(int32_t position) const override;
    int32_t AlternativeItem(int32_t) const override { return 0; }
    void RequestClose() { closeRequest = true; }

    // The option a row shows for a room setting, and the word a row's option
    // stands for where the two differ.
    static int32_t LoadRow(int32_t row, const NetRoomSetting& setting);
    static int32_t RowWord(int32_t row, int32_t option);

    int32_t state = kSettingListIdle;
    int32_t mode = 0;
    bool closeRequest = false;
    int32_t result = kSettingListNone;
    int32_t pendingResult = kSettingListNone;
    bool hiddenWordA = false;
    int32_t layer = 0;
    // Where Open takes the room's setting from (empty: the current room's).
    std::function<NetRoomSetting()> source;
    NetItemList list;
    mutable NetItemListPanel panel;

private:
    NetItemListEntry* Entry(int32_t row);
    const NetItemListEntry* Entry(int32_t row) const;
    void ApplyRules();
    void StartClosing(int32_t withResult);
};

// The current room's setting as the list opens with it.
NetRoomSetting NetSettingListWindow_CurrentSetting();
