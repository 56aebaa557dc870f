/*
 * Steps and draws one of four sub-screens (music loader, root menu, result list, room screen),
 * picked by a single kind value that Update and Draw both switch on. Open clears everything first
 * and then starts one of them. The music path reaches the root menu later, from Update, once the
 * loader reports that it has finished. An ending root menu or result list ends the holder through
 * Finish, while the room screen is only stepped and its state is left to the host.
 */
#include "online/screens/player_match/menu_screen.h"

void NetPlayerMatchMenuScreen::ResetMusic() {
    // Release comes first because the loader's thread has to be joined before the fields it works
    // with are changed.
    music.Release();
    music.state = kNetBgmLoaderIdle;
    music.caption = nullptr;
    music.panel = nullptr;
}

void NetPlayerMatchMenuScreen::ResetRootMenu() {
    rootMenu.ResetVisuals();
    rootMenu.ResetState();
}

void NetPlayerMatchMenuScreen::Clear() {
    kind = kPmScreenRootMenu;
    value = 0;
    done = false;
    ResetMusic();
    ResetRootMenu();
    results.Reset();
    room.Reset();
    caption = nullptr;
    pairPanel = nullptr;
}

void NetPlayerMatchMenuScreen::Open(int32_t what, NetCaption* withCaption, NetCharaPairPanel* withPairPanel) {
    // Clear nulls both pointers, so the new ones are stored after it. An unknown `what` leaves
    // kind 1 with an idle root menu, which draws nothing and never ends.
    Clear();
    caption = withCaption;
    pairPanel = withPairPanel;
    switch (what) {
    case kPmOpenMenu: StartMenu(); break;
    case kPmOpenResults: OpenSearchResults(); break;
    case kPmOpenRoom: OpenRoomScreen(kRoomValue, 0); break;
    case kPmOpenRoomSettled: OpenRoomScreen(kRoomValue, 1); break;
    default: break;
    }
}

void NetPlayerMatchMenuScreen::StartMenu() {
    if (musicTrack == 0) {
        OpenMenu();
        return;
    }
    music.Start(caption, pairPanel);
    kind = kPmScreenMusic;
}

void NetPlayerMatchMenuScreen::OpenMenu() {
    // The loader's thread has ended; the root menu steps the caption and
    // panel from here on.
    ResetMusic();
    rootMenu.Open(caption, pairPanel);
    kind = kPmScreenRootMenu;
}

void NetPlayerMatchMenuScreen::OpenSearchResults() {
    results.Open(caption, pairPanel);
    kind = kPmScreenResults;
}

void NetPlayerMatchMenuScreen::OpenRoomScreen(int32_t withValue, uint8_t variant) {
    room.Open(roomFlag, variant);
    kind = kPmScreenRoom;
    value = withValue;
}

void NetPlayerMatchMenuScreen::Finish() {
    done = true;
    kind = kPmScreenEnded;
}

bool NetPlayerMatchMenuScreen::IsShowing(int32_t item) const {
    switch (item) {
    case kPmItemRootMenu: return kind == kPmScreenRootMenu;
    case kPmItemResults: return kind == kPmScreenResults;
    default: return kind == kPmScreenRoom;
    }
}

void NetPlayerMatchMenuScreen::Update() {
    switch (kind) {
    case kPmScreenMusic:
        music.Update();
        if (music.state == kNetBgmLoaderFinished) OpenMenu();
        break;
    case kPmScreenRootMenu:
        rootMenu.Update();
        // Outcomes 1 to 4 end the holder. Outcome 5, a close asked for by the owner, leaves kind
        // and done as they are.
        if (rootMenu.outcome >= kPmRootSearchDone && rootMenu.outcome <= kPmRootCancelled) Finish();
        break;
    case kPmScreenResults:
        results.Update();
        if (results.result == kPmResultChosen || results.result == kPmResultCancelled) Finish();
        break;
    case kPmScreenRoom: room.Update(); break;
    default: break;
    }
}

void NetPlayerMatchMenuScreen::DrawResults() {
    // The caption alone shows while the list opens; states outside both tests draw nothing.
    if (results.state == kPmResultOpening) {
        results.visual.DrawCaption();
    } else if (results.state >= kPmResultWaitingRows && results.state <= kPmResultAnswer) {
        results.Draw();
    }
}

void NetPlayerMatchMenuScreen::Draw() {
    switch (kind) {
    case kPmScreenMusic: music.Draw(); break;
    case kPmScreenRootMenu: rootMenu.Draw(); break;
    case kPmScreenResults: DrawResults(); break;
    case kPmScreenRoom:
        if (room.state != kRoomProcLeftA) room.Draw();
        break;
    default: break;
    }
}
