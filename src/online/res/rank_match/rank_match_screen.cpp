/*
 * Runs the rank-match screen: a three-item menu beside a settings panel, a music loader that may
 * come first, a list, and a fade step used when leaving. Open resets all parts and starts the one
 * asked for; each Update then steps the parts of the current state and moves on by their results.
 * The menu and the panel are stepped and closed together, and the result is published once both
 * have ended. One caption and one picture panel are shared by the parts, so their pointers are
 * detached before another part takes over.
 */
#include "online/res/rank_match/rank_match_screen.h"

#include "online/matching/chara_pair_panel.h"
#include "online/matching/matching_dialog.h"
#include "online/res/music_choice.h"
#include "online/res/resource_record.h"

namespace {

// Rank-match texts: the item list's title and the three items.
constexpr int32_t kTitleText = 4;
// Item i reads row 32 + i, so the item texts must stand in consecutive rows: 32, 33 and 34.
constexpr int32_t kFirstItemText = 32;
// The rank-match modes' descriptions and the item list's caption: select,
// decide and back (its three items have no values to change).
constexpr int32_t kHelpKind = 2;
constexpr int32_t kItemsCaption = 4;
constexpr int32_t kItemsLayer = 100;
constexpr int32_t kMatchingDialogLayer = 600;

// The screen compares the menu's state with a bare 2, which is kMenuShown, so these values cannot
// be renumbered freely.
enum MenuState : int32_t {
    kMenuIdle = 0,
    kMenuOpening = 1,
    kMenuShown = 2,
    kMenuInput = 3,
    kMenuClosing = 8,
    kMenuChosen = 10,
    kMenuClosed = 11,
};

// A missing row becomes an empty string, so the item list and the visual get a valid pointer.
const char* RankText(int32_t row) {
    const char* text = g_NetMenuRes.Text(kNetRankMatchText, row);
    return text ? text : "";
}

}  // namespace

// --- leave step ---

void NetRankMatchStep::Start() {
    leaveRequest = fadeRequest = false;
    fade.SetOpening();
    state = kNetRankStepStarting;
}

void NetRankMatchStep::Update() {
    // The fade steps first, so the tests below see where it stands in this frame.
    fade.Update();
    const bool fadeEnded = fade.state == kNetFadeClosed || fade.state == kNetFadeFaded;
    switch (state) {
    case kNetRankStepStarting:
        if (fade.state == kNetFadeShown) state = kNetRankStepWaiting;
        break;
    case kNetRankStepWaiting:
        // A request raised during the opening stays set until this state reads it. If both are
        // set, leaving wins over fading.
        if (leaveRequest) {
            fade.SetClosing();
            state = kNetRankStepLeaving;
        } else if (fadeRequest) {
            fade.RequestFade();
            state = kNetRankStepFading;
        }
        break;
    case kNetRankStepLeaving:
        if (fadeEnded) state = kNetRankStepLeft;
        break;
    case kNetRankStepFading:
        if (fadeEnded) state = kNetRankStepFaded;
        break;
    default: break;
    }
}

void NetRankMatchStep::Draw() const {
    // Once the fade has ended the black cover takes over, so the screen stays black after the fade
    // itself stops drawing.
    if (state == kNetRankStepFaded) NetMenu_DrawBlackCover();
    else if (fade.state == kNetFadeFading) NetMenu_DrawScreenFade();
}

// --- menu ---

void NetRankMatchMenu::Clear() {
    // Clear empties the parts that are drawn, while Reset returns the menu's own fields and cursor
    // to their start. A fresh Open needs both.
    items.Clear();
    itemPanel.Reset();
    help.Close();
    visual.Reset();
}

void NetRankMatchMenu::Reset() {
    state = result = pending = 0;
    abortRequest = abortRequest2 = keepPicturePanel = false;
    caption = nullptr;
    picturePanel = nullptr;
    cursor.Reset();
    cursor.SetRow(0);
}

void NetRankMatchMenu::Open(bool again, NetCaption* withCaption, NetCharaPairPanel* withPanel) {
    // Coming back from the settings keeps the built items and skips the opening: Rearm goes
    // straight to input. Clearing result here matters, since the screen would otherwise act on the
    // old choice again.
    if (again) {
        caption = withCaption;
        picturePanel = withPanel;
        state = result = pending = 0;
        visual.Refresh(kHelpKind, caption);
        if (picturePanel) picturePanel->RequestClose();
        Rearm(true);
        return;
    }
    Clear();
    Reset();
    caption = withCaption;
    picturePanel = withPanel;
    items.ResetPages();
    const char* texts[kNetRankMenuItems];
    for (int32_t i = 0; i < kNetRankMenuItems; ++i) {
        texts[i] = RankText(kFirstItemText + i);
        items.AddItem(texts[i], nullptr, nullptr, 0, 0, 0, true);
    }
    items.Open(0, &itemPanel, kItemsCaption, RankText(kTitleText), kItemsLayer);
    // The list decides the first row once it is open; the visual and the help line are then opened
    // on that same row.
    cursor.SetRow(items.Absolute());
    visual.Open(kHelpKind, caption, cursor.row, kNetRankMenuItems, texts);
    if (picturePanel) picturePanel->RequestClose();
    help.Open(cursor.row);
    state = kMenuOpening;
}

// Gives the menu the input. After a fresh opening the items are untouched and false is enough;
// after a choice, true also wipes the decision, which ReadInput would otherwise take as a new one
// in the next frame.
void NetRankMatchMenu::Rearm(bool resetItems) {
    if (resetItems) {
        items.decidedKind = 0;
        items.result = 0;
        items.state = kNetItemListRunning;
        itemPanel.ShowCaptionAgain();
        visual.UndimAll();
    }
    cursor.Reset(kNetCursorVertical);
    state = kMenuInput;
}

bool NetRankMatchMenu::PicturePanelReady() const {
    // Open, or closed (never opened, or slid out after the menu's close
    // request): not moving.
    return keepPicturePanel || !picturePanel || !picturePanel->Moving();
}

// Moves the parts along without reading input, for the opening and the closing.
void NetRankMatchMenu::StepParts() {
    visual.Update(cursor.row);
    itemPanel.Update();
    help.Update(items.Absolute());
}

void NetRankMatchMenu::Abort() {
    // Just pending is set: result follows when the closing has ended, so a caller does not see the
    // abort while parts are still moving.
    pending = kNetRankMenuAborted;
    Close();
}

void NetRankMatchMenu::ReadInput() {
    // The position before the input is kept because Clamp needs it beside the new one.
    const int32_t oldRow = cursor.row, oldTop = cursor.top;
    cursor.ReadInput(kNetRankMenuItems, kNetRankMenuItems);
    cursor.Clamp(kNetRankMenuItems, kNetRankMenuItems, oldRow, oldTop, false);
    visual.Update(cursor.row);
    if (items.state == kNetItemListRunning) items.Update();
    itemPanel.Update();
    if (items.decidedKind == kNetItemListDecided) {
        // The list counts from 0 and the result from 1, so the first item gives 1. The screen
        // undoes this with result - 1 when it marks the chosen item.
        result = pending = items.Absolute() + 1;
        state = kMenuChosen;
    } else if (items.decidedKind == kNetItemListCancelled) {
        result = pending = kNetRankMenuBack;
        state = kMenuChosen;
    }
    help.Update(items.Absolute());
}

bool NetRankMatchMenu::Update() {
    // With keepPicturePanel set the menu neither steps the picture panel nor waits for it.
    if (!keepPicturePanel && picturePanel) picturePanel->Update();
    switch (state) {
    case kMenuOpening:
        StepParts();
        // The slowest part sets the pace: the menu counts as shown when visual, item panel and
        // help are open and the picture panel stands still.
        if (visual.state == kNetRootVisualShown && itemPanel.state == 2 && help.state == kNetFadeShown &&
            PicturePanelReady())
            state = kMenuShown;
        break;
    // Waits for the screen to call Rearm, which it does once the settings panel is open as well.
    case kMenuShown:
        if (Aborting()) Abort();
        break;
    case kMenuInput:
        if (Aborting()) Abort();
        else ReadInput();
        break;
    case kMenuClosing:
        StepParts();
        if (itemPanel.state == 4 && (help.state == kNetFadeClosed || help.state == kNetFadeFaded) &&
            (visual.state == kNetRootVisualClosed || visual.state == kNetRootVisualFaded) && PicturePanelReady()) {
            // The result put aside by Abort becomes visible here, with all parts at rest.
            result = pending;
            state = kMenuClosed;
        }
        break;
    case kMenuChosen:
        // A chosen menu stays open and reports false in each frame, but an abort still closes it;
        // the screen relies on this when it closes for a search.
        if (!Aborting()) return false;
        Abort();
        break;
    case kMenuClosed: return false;
    default: break;
    }
    return true;
}

// Starts the close of each part and leaves pending alone, so the reason for closing has to be set
// beforehand.
void NetRankMatchMenu::Close() {
    visual.RequestClose();
    itemPanel.caption.Finish();
    itemPanel.StartClose();
    help.box.SetCloseFlag();
    help.StartClose();
    state = kMenuClosing;
}

void NetRankMatchMenu::Draw() {
    if (state != kMenuIdle) visual.Draw();
}

// --- screen ---

void NetRankMatchScreen::Reset() {
    loader.Release();
    entryMode = -1;
    result = state = restartFlag = exitCode = closeResult = 0;
    finished = false;
    panel.Clear();
    panel.Reset();
    menu.Clear();
    menu.Reset();
    leave.Clear();
    list.Reset();
    list.Clear();
    loader.state = kNetBgmLoaderIdle;
    loader.caption = nullptr;
    loader.panel = nullptr;
    caption = nullptr;
    picturePanel = nullptr;
}

void NetRankMatchScreen::Open(int32_t mode, int32_t kind, NetCaption* withCaption, NetCharaPairPanel* withPanel) {
    // Must come before the assignments below, since it clears the caption and the picture panel
    // too.
    Reset();
    entryMode = mode;
    caption = withCaption;
    picturePanel = withPanel;
    switch (kind) {
    case kNetRankEntryPanel:
        panel.guideOnInput = false;
        panel.Open(PanelMode(), nullptr, false);
        state = kNetRankScreenPanelOnly;
        break;
    case kNetRankEntryMenu:
        DetachCaptions();
        // With a last slot other than 0 the loader runs first, and Update opens the menu when it
        // is done; with 0 the menu opens at once.
        if (g_NetMenuBgm.lastSlot != 0) {
            loader.Start(caption, picturePanel);
            state = kNetRankScreenMusic;
        } else {
            OpenMenuAndPanel();
        }
        break;
    case kNetRankEntryLeave:
        leave.Start();
        state = kNetRankScreenLeave;
        restartFlag = 1;
        break;
    case kNetRankEntryList: OpenList(); break;
    default: break;
    }
}

void NetRankMatchScreen::OpenMenuAndPanel() {
    menu.Open(false, caption, picturePanel);
    // The menu's guide is the one shown until the panel takes the input.
    panel.guideOnInput = true;
    panel.Open(PanelMode(), nullptr, false);
    state = kNetRankScreenMenu;
}

// Drops the parts' pointers to the shared caption so that the next part can take it over. The
// screen keeps its own pointer and hands it out again. A list with an attached caption loses that
// one; otherwise the two pointers in its view are cleared.
void NetRankMatchScreen::DetachCaptions() {
    loader.caption = nullptr;
    menu.caption = nullptr;
    panel.caption = nullptr;
    if (list.attachedCaption) {
        list.attachedCaption = nullptr;
    } else {
        list.view.externalCaption = nullptr;
        list.view.currentCaption = nullptr;
    }
}

void NetRankMatchScreen::DetachPanels() {
    loader.panel = nullptr;
    menu.picturePanel = nullptr;
    list.picturePanel = nullptr;
}

void NetRankMatchScreen::StartLeaveStep() {
    leave.Start();
    state = kNetRankScreenLeave;
    restartFlag = 1;
}

// Unlike Start, this leaves fadeRequest as it is, so a fade already asked for is still taken up
// once the opening has ended.
void NetRankMatchScreen::RestartLeaveStep() {
    leave.leaveRequest = false;
    leave.fade.SetOpening();
    leave.state = kNetRankStepStarting;
    state = kNetRankScreenLeave;
}

// The result is kept in closeResult while the menu and the panel close; Finish publishes it when
// both are done.
void NetRankMatchScreen::CloseMenuAndPanel(int32_t withResult) {
    closeResult = withResult;
    menu.RequestAbort();
    panel.RequestAbort(1);
    state = kNetRankScreenBackingOut;
}

void NetRankMatchScreen::BackOut() {
    // A back-out ends with result 0, so the exit code is what tells the owner about it.
    exitCode = kNetRankExitBackedOut;
    CloseMenuAndPanel(0);
}

void NetRankMatchScreen::CloseForSearch() { CloseMenuAndPanel(kNetRankResultSearch); }

void NetRankMatchScreen::Finish() {
    finished = true;
    result = closeResult;
    state = kNetRankScreenFinished;
}

void NetRankMatchScreen::OpenList() {
    list.Reset();
    list.Clear();
    list.Attach(nullptr, caption, picturePanel);
    state = kNetRankScreenList;
}

// With again true the menu returns with its items as they were; with false, after the panel was
// shown alone, it is built and opened from the start. The help line hidden for the panel is shown
// again in both cases.
void NetRankMatchScreen::ReopenMenu(bool again) {
    DetachCaptions();
    menu.HideHelp(false);
    menu.Open(again, caption, picturePanel);
    panel.Open(PanelMode(), nullptr, again);
    state = kNetRankScreenMenu;
}

void NetRankMatchScreen::StepMenu() {
    menu.Update();
    panel.Update();
}

void NetRankMatchScreen::Update() {
    switch (state) {
    case kNetRankScreenMusic:
        // The loader's caption and picture panel are dropped before the menu opens, because the
        // menu is given the same two.
        if (loader.Update()) return;
        loader.Release();
        loader.state = kNetBgmLoaderIdle;
        loader.caption = nullptr;
        loader.panel = nullptr;
        DetachCaptions();
        OpenMenuAndPanel();
        break;
    case kNetRankScreenPanelOnly:
        panel.Update();
        if (panel.result == kNetRoomExitStart) ReopenMenu(false);
        else if (panel.result == kNetRoomExitCancelled) Finish();
        break;
    case kNetRankScreenMenu:
        // Input starts when both sides have opened, whichever was later. Rearm moves the menu to
        // state 3, so this happens once per opening.
        if (menu.state == 2 && panel.state == 2) menu.Rearm(false);
        StepMenu();
        if (menu.result == kNetRankItemSearch) {
            CloseForSearch();
        } else if (menu.result == kNetRankItemSettings) {
            DetachCaptions();
            // Marks the chosen item while the panel has the input; the menu stays in its chosen
            // state and reads no input of its own.
            menu.SelectOnly(menu.result - 1);
            // The panel's help line takes the menu's place; the menu's
            // cursor stays on its item (the panel marks its own row: the
            // select cursor, opened at the panel's origin, would stand
            // over the header band).
            menu.HideHelp(true);
            panel.caption = caption;
            panel.Prepare();
            state = kNetRankScreenPanelInput;
        } else if (menu.result == kNetRankItemBack || menu.result == kNetRankMenuBack) {
            BackOut();
        }
        break;
    case kNetRankScreenPanelInput:
        StepMenu();
        if (panel.finished && panel.result == kNetRoomExitCancelled) {
            // The cursor is released before the menu is reopened and takes the input back.
            panel.DetachCursor();
            ReopenMenu(true);
        } else if (panel.finished && panel.result == kNetRoomExitStart) {
            CloseForSearch();
        }
        break;
    case kNetRankScreenLeave: leave.Update(); break;
    case kNetRankScreenMatching:
        leave.Update();
        NetMatchingDialog_Update();
        // A declined match leads back to the leave step when restartFlag is 1; any other ending
        // leaves this state as it is.
        if (NetMatchingDialog_Finished() && g_NetMatchingDialog.result == kNetMatchingDeclined && restartFlag == 1)
            RestartLeaveStep();
        break;
    case kNetRankScreenList:
        list.Update();
        if (list.result == kNetListCancelCode) Finish();
        break;
    case kNetRankScreenBackingOut:
        StepMenu();
        // A panel left by its start has finished already (state 6); any
        // other closes after the abort (state 8).
        if ((menu.state == kMenuIdle || menu.state == kMenuClosed) &&
            (panel.state == 0 || panel.state == 6 || panel.state == 8))
            Finish();
        break;
    default: break;
    }
}

void NetRankMatchScreen::Draw() {
    switch (state) {
    case kNetRankScreenMusic: loader.Draw(); break;
    case kNetRankScreenPanelOnly: panel.Draw(); break;
    case kNetRankScreenMenu:
    case kNetRankScreenPanelInput:
    case kNetRankScreenBackingOut:
        menu.Draw();
        panel.Draw();
        break;
    case kNetRankScreenLeave: leave.Draw(); break;
    case kNetRankScreenMatching:
        leave.Draw();
        NetMatchingDialog_Draw(kMatchingDialogLayer);
        break;
    case kNetRankScreenList: list.DrawIfLive(); break;
    case kNetRankScreenFinished:
        // Result 1 keeps the screen covered after the finish; a back-out, with result 0, draws
        // nothing here.
        if (result == 1) NetMenu_DrawBlackCover();
        break;
    default: break;
    }
}
