// The player-match root menu, the first screen of player matches: a column
// of choices on the left (search for a room, create a room and a third
// choice; or only the first two in two-choice mode) and on the right a live
// preview of the settings menu of the highlighted choice. Choosing search or
// create hands that menu the caption and the column's select cursor and
// starts it; the player goes on inside it. Cancelling inside it comes back
// to the choices with the same menu shown again.
//
// States: 0 idle, 1 opening, 2 returning from a settings menu, 3 choosing,
// 4 a settings menu active, 7 closing, 8 finished. Choice outcome: 1 search
// done, 2 create done, 3 the third choice, 4 cancelled, 5 closed by the
// owner; when closing ends the root menu's result record holds outcome + 1.
#pragma once
#include <array>
#include <cstdint>

#include "online/res/help_boxes_menus.h"
#include "online/res/item_list_panel.h"
#include "online/res/list_menu/root_menu_visual.h"
#include "online/res/setting_item_list.h"
#include "online/screens/player_match/create_menu.h"
#include "online/screens/player_match/search_menu.h"
#include "online/ui/net_list_cursor.h"

class NetCharaPairPanel;
struct NetCaption;

enum PmRootState : int32_t {
    kPmRootIdle = 0,
    kPmRootOpening = 1,
    kPmRootReturning = 2,
    kPmRootChoosing = 3,
    kPmRootMenuActive = 4,
    kPmRootClosing = 7,
    kPmRootFinished = 8,
};

enum PmRootOutcome : int32_t {
    kPmRootSearchDone = 1,
    kPmRootCreateDone = 2,
    kPmRootThirdChoice = 3,
    kPmRootCancelled = 4,
    kPmRootClosedByOwner = 5,
};

// The root menu's requests (bytes 1-4 of its config record after the
// two-choice mode byte), each cleared by the Open that uses it.
enum PmRootRequest : int32_t {
    kPmRootTwoChoiceMode = 0,
    kPmRootPreselectThird = 1,
    kPmRootPreselectCreateAltTitle = 2,
    kPmRootPreselectCreate = 3,
    kPmRootPreselectSearch = 4,
};

class NetPlayerMatchRootMenu {
public:
    NetPlayerMatchRootMenu();
    ~NetPlayerMatchRootMenu();
    NetPlayerMatchRootMenu(const NetPlayerMatchRootMenu&) = delete;
    NetPlayerMatchRootMenu& operator=(const NetPlayerMatchRootMenu&) = delete;

    void Open(NetCaption* withCaption, NetCharaPairPanel* withPairPanel);
    void Update();
    void Draw();
    void ResetVisuals();
    void ResetState();
    void RequestClose() { closeRequest = true; }
    int32_t ChoiceCount() const { return twoChoices ? 2 : 3; }

    int32_t state = kPmRootIdle;
    int32_t outcome = 0;
    int32_t choiceOutcome = 0;
    bool closeRequest = false;
    bool twoChoices = false;
    NetCaption* caption = nullptr;
    NetCharaPairPanel* pairPanel = nullptr;
    NetListCursor cursor;
    NetRootMenuVisual column;
    NetItemList choices;
    NetItemListPanel panel;
    CPlayerMatchRootSearchMenuProcess search;
    CPlayerMatchRootCreateMenuProcess create;
    CPlayerMatchRootConfigMenuProcessBase* activeMenu = nullptr;
    NetRoomSearchHelpBox<> help;

private:
    void BuildChoices();
    void StepAll();
    bool MenusSettled() const;
    void StartChoosing(bool reopen);
    void StepChoosing();
    void StepActiveMenu();
    void SwitchPreview(int32_t oldRow, int32_t newRow);
    void HidePreviewGuides();
    void Activate(int32_t row);
    void Close(bool withPairPanel);
};
