// The room's chat message picker, the picker inside the room's stamp menu
// (online/rooms/stamp_menu.h, which opens and closes the window with its
// movers and caption and sends the chosen message to every member): one tab
// per message category, switched with the shoulder buttons (4 the next, 5
// the previous; held, a tab moves at once and then every 4 frames from the
// 21st), and the category's messages in a list of 12 rows with a sound mark
// beside each message that has a chat sound.
//
// Decide chooses the message under the cursor, unless another member of
// the room is busy: then a network dialog says so and the picker stays.
// Cancel or the first button close it without a choice. With no categories
// (no message table) it shows no tabs and no rows, and decide does nothing.
// The tab it was on when it closed is the one it opens on next time.
#pragma once
#include <cstdint>
#include <functional>

#include "online/rooms/stamp_menu.h"
#include "online/ui/net_list_cursor.h"
#include "scene/scene_menu_cursor.h"

constexpr int32_t kNetChatPickerLayer = 1106;
constexpr int32_t kNetChatPickerRows = 12;

class NetChatMessagePicker : public NetStampPicker {
public:
    NetChatMessagePicker();

    // Cursor on the first message, no choice waiting; the tab stays.
    void Reset() override;
    // One frame of choosing; true once the window is to close.
    bool Step() override;
    bool TakeChosen(int32_t* category, int32_t* message) override;
    // The window of the stamp menu: its frame while it opens and closes,
    // the tabs, the rows, the cursor and the caption while it runs.
    void Draw(const NetRoomStampMenu& menu);

    // Whether another member of the room is busy (the room's members'
    // busy words); none when unset.
    std::function<bool()> othersBusy;

    bool resultReady = false;
    int32_t layer = kNetChatPickerLayer;
    int32_t category = 0;
    int32_t tabCounter = 0;
    int32_t chosenCategory = 0;
    int32_t chosenMessage = 0;
    bool dialogOpen = false;
    NetListCursor cursor;
    SceneMenuCursor cursorDisplay;

private:
    void StepTabs(bool next, bool previous);
    // The cursor display on the cursor's row, stepped one frame (the window
    // is opaque whenever the list is shown).
    void PlaceCursor();
};
