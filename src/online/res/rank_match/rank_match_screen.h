// The rank-match screen of the online menus: a menu of three items beside
// the rank setting panel, the player list, the menu music's load and a
// leave step that ends the screen with or without a screen fade. The online
// sub-screen host opens it with an entry mode (0 or 1, the setting panel's
// record) and an entry kind that picks the piece that runs first:
//   1 the setting panel alone, 2 the menu with the panel (after loading the
//   menu music when another screen's music plays), 3 the leave step, 4 the
//   player list; any other kind opens nothing.
// The room battle start drives the leave step through its two request bytes
// and waits for it to have left (state 4) or faded out (state 6).
//
// The menu's items: Search closes the menu and the panel and finishes the
// screen with the search result (the owner then starts the rank room visit
// with the panel's answers); Settings hands the input to the panel, whose
// start does the same and whose cancel brings the menu back; Back, like the
// cancel key, closes both and finishes the screen with result 0.
//
// Screen states: 0 idle, 1 loading music, 2 setting panel alone, 3 menu,
// 4 setting panel input, 5 leave step, 6 matching (set by the owner), 7 list,
// 8 backing out, 9 finished.
#pragma once
#include <cstdint>

#include "online/flow/menu_bgm_loader.h"
#include "online/res/help_boxes.h"
#include "online/res/item_list_panel.h"
#include "online/res/list_menu/list_menu.h"
#include "online/res/list_menu/root_menu_visual.h"
#include "online/res/rank_settings/rank_setting_panel.h"
#include "online/res/screen_fade_steps.h"
#include "online/res/setting_item_list.h"
#include "online/ui/net_list_cursor.h"

class NetCharaPairPanel;
struct NetCaption;

enum NetRankMatchScreenState : int32_t {
    kNetRankScreenIdle = 0,
    kNetRankScreenMusic = 1,
    kNetRankScreenPanelOnly = 2,
    kNetRankScreenMenu = 3,
    kNetRankScreenPanelInput = 4,
    kNetRankScreenLeave = 5,
    kNetRankScreenMatching = 6,
    kNetRankScreenList = 7,
    kNetRankScreenBackingOut = 8,
    kNetRankScreenFinished = 9,
};

enum NetRankMatchEntryKind : int32_t {
    kNetRankEntryPanel = 1,
    kNetRankEntryMenu = 2,
    kNetRankEntryLeave = 3,
    kNetRankEntryList = 4,
};

// The menu's results: the item chosen (1-3), backed out, aborted.
constexpr int32_t kNetRankMenuItems = 3;
constexpr int32_t kNetRankItemSearch = 1;
constexpr int32_t kNetRankItemSettings = 2;
constexpr int32_t kNetRankItemBack = 3;
constexpr int32_t kNetRankMenuBack = 4;
constexpr int32_t kNetRankMenuAborted = 5;
// The exit code after the player backed out of the menu.
constexpr int32_t kNetRankExitBackedOut = 4;
// The screen's result once finished: 0 left (back to the owner's menu), 2
// the search asked for, with the panel's answers in its outcome.
constexpr int32_t kNetRankResultSearch = 2;

enum NetRankStepState : int32_t {
    kNetRankStepIdle = 0,
    kNetRankStepStarting = 1,
    kNetRankStepWaiting = 2,
    kNetRankStepLeaving = 3,
    kNetRankStepLeft = 4,
    kNetRankStepFading = 5,
    kNetRankStepFaded = 6,
};

// The leave step: it waits for a leave request (the screen goes at once) or
// a fade request (the screen fades to black over 12 frames and stays black).
struct NetRankMatchStep {
    void Clear() { *this = NetRankMatchStep{}; }
    void Start();
    void RequestLeave() { leaveRequest = true; }
    void RequestFade() { fadeRequest = true; }
    void Update();
    void Draw() const;

    int32_t state = kNetRankStepIdle;
    bool leaveRequest = false;
    bool fadeRequest = false;
    NetFadeStep fade;
};

// The menu of three items: the first-page visual with the rank-match texts,
// an item list on its panel that takes decide and cancel, and the help box.
// States: 0 idle, 1 opening, 2 shown, 3 input, 8 closing, 10 chosen (the
// owner reads the result), 11 closed.
class NetRankMatchMenu {
public:
    NetRankMatchMenu() { Reset(); }
    NetRankMatchMenu(const NetRankMatchMenu&) = delete;
    NetRankMatchMenu& operator=(const NetRankMatchMenu&) = delete;

    void Clear();
    void Reset();
    // Again: the items kept, the cursor and caption aimed again, input anew.
    void Open(bool again, NetCaption* withCaption, NetCharaPairPanel* withPanel);
    // False while the owner has the result to read (10) and once closed.
    bool Update();
    void Draw();
    void Close();
    void Rearm(bool resetItems);
    void SelectOnly(int32_t item) { visual.SelectOnly(item); }
    void UndimAll() { visual.UndimAll(); }
    // The item's help texts hidden while another line stands in their place.
    void HideHelp(bool hidden) {
        visual.help.SetHidden(hidden);
        help.box.layer.SetHidden(hidden);
    }
    void RequestAbort() { abortRequest = abortRequest2 = true; }
    bool IsShown() const { return state == 2; }

    int32_t state = 0;
    int32_t result = 0;
    int32_t pending = 0;
    bool abortRequest = false;
    bool abortRequest2 = false;
    bool keepPicturePanel = false;
    NetCaption* caption = nullptr;
    NetCharaPairPanel* picturePanel = nullptr;
    NetListCursor cursor;
    NetRootMenuVisual visual;
    NetItemListPanel itemPanel;
    NetHelpBox<NetRoomHelpBox> help;
    NetItemList items;

private:
    bool PicturePanelReady() const;
    bool Aborting() const { return abortRequest || abortRequest2; }
    void Abort();
    void StepParts();
    void ReadInput();
};

class NetRankMatchScreen {
public:
    NetRankMatchScreen() { Reset(); }
    ~NetRankMatchScreen() { loader.Release(); }
    NetRankMatchScreen(const NetRankMatchScreen&) = delete;
    NetRankMatchScreen& operator=(const NetRankMatchScreen&) = delete;

    // Everything back to the start, the entry mode -1.
    void Reset();
    void Open(int32_t mode, int32_t kind, NetCaption* withCaption, NetCharaPairPanel* withPanel);
    void Update();
    void Draw();
    // The lent caption and picture panel let go of by every part.
    void DetachCaptions();
    void DetachPanels();
    void StartLeaveStep();
    void BackOut();
    // Menu and panel closed together, then finished with the search result.
    void CloseForSearch();
    bool SearchAsked() const { return finished && result == kNetRankResultSearch; }
    void Finish();
    bool InLeaveStep() const { return state == kNetRankScreenLeave; }
    void OpenList();
    void ReopenMenu(bool again);

    int32_t entryMode = -1;
    int32_t result = 0;
    int32_t state = kNetRankScreenIdle;
    int32_t restartFlag = 0;
    bool finished = false;
    NetRoomPanel panel;
    NetRankMatchMenu menu;
    NetRankMatchStep leave;
    NetListMenu list;
    NetMenuBgmLoader loader;
    int32_t exitCode = 0;
    // The result Finish leaves once the menu and the panel have closed.
    int32_t closeResult = 0;
    NetCaption* caption = nullptr;
    NetCharaPairPanel* picturePanel = nullptr;

private:
    int32_t PanelMode() const { return entryMode == 1 ? 1 : 0; }
    void OpenMenuAndPanel();
    void RestartLeaveStep();
    void StepMenu();
    void CloseMenuAndPanel(int32_t withResult);
};
