/*
 * Adapters through which the room tasks drive the create menu, the search menu and the text entry.
 * Most calls pass straight through; what the two menu links add is a delayed start: Begin builds
 * the menu and notes that it is opening, and a later Update starts it once it is open. The search
 * link reads the outcome and the condition from the search menu's shared result record, while the
 * chosen name comes from the menu itself.
 */
#include "online/res/player_match_tasks/menu_links.h"

#include "online/dialogs/ime_dialog.h"
#include "online/screens/player_match/create_menu.h"
#include "online/screens/player_match/search_menu.h"

void NetRoomCreateMenuLink::Begin(int32_t argument, int32_t settingValue) {
    // Both tests must hold: a build that returned non-zero, or a menu that is not opening, leaves
    // the flag down, and Update then never calls Start.
    startPending_ = menu_.BuildItems(argument, settingValue, false) == 0 && menu_.state == kPmCreateOpening;
}

bool NetRoomCreateMenuLink::Update() {
    // The menu steps before the test, so an opening that ends in this frame is followed by Start
    // in the same frame.
    menu_.Update();
    if (startPending_ && menu_.state == kPmCreateOpen) {
        startPending_ = false;
        menu_.Start();
    }
    return !menu_.IsFinished();
}

int32_t NetRoomCreateMenuLink::Result() const { return menu_.GetResult(); }

void NetRoomCreateMenuLink::Finish() { menu_.RequestClose(); }

void NetRoomCreateMenuLink::Reset() {
    startPending_ = false;
    menu_.ResetVisuals();
    menu_.ResetState();
}

void NetRoomCreateMenuLink::Draw() { menu_.Draw(); }

void NetRoomCreateMenuLink::TakeText(bool comment, const std::string& text) {
    if (comment) {
        // The done flag goes up just for an entry the menu has open; texts published when the task
        // starts replace the copy without ending an entry.
        if (menu_.commentEntryOpen) menu_.commentEntryDone = true;
        menu_.comment = text;
    } else {
        if (menu_.nameEntryOpen) menu_.nameEntryDone = true;
        menu_.roomName = text;
    }
}

bool NetRoomCreateMenuLink::HeldText(bool comment, std::string* text) const {
    *text = comment ? menu_.comment : menu_.roomName;
    // True for both texts, since this menu keeps its own copies and they replace the entry's when
    // the room is decided.
    return true;
}

void NetRoomSearchMenuLink::Begin(int32_t argument, int32_t settingValue) {
    menu_.BuildItems(argument, settingValue, false);
    // The build's return value is not looked at here; the menu's state alone decides whether a
    // start is due.
    startPending_ = menu_.state == kPmSearchOpening;
}

void NetRoomSearchMenuLink::Update() {
    menu_.Update();
    if (startPending_ && menu_.state == kPmSearchOpen) {
        startPending_ = false;
        menu_.Start();
    }
}

int32_t NetRoomSearchMenuLink::Outcome() const { return CPlayerMatchSearchMenuResult_Get().kind; }

NetSearchCondition NetRoomSearchMenuLink::Condition() const { return CPlayerMatchSearchMenuResult_Get().condition; }

std::string NetRoomSearchMenuLink::ChosenName() const { return menu_.keyword; }

bool NetRoomSearchMenuLink::IsFinished() const { return menu_.IsFinished(); }

void NetRoomSearchMenuLink::RequestClose() { menu_.RequestClose(); }

void NetRoomSearchMenuLink::Reset() {
    // Dropped first, so a menu reset before its opening ended is not started by a later Update.
    startPending_ = false;
    menu_.ResetVisuals();
    menu_.ResetState();
}

void NetRoomSearchMenuLink::Draw() { menu_.Draw(); }

void NetRoomTextEntryLink::Open(const std::string& text, bool check) { dialog_.Open(text, check); }

void NetRoomTextEntryLink::Step() { dialog_.Poll(); }

int32_t NetRoomTextEntryLink::Result() const { return dialog_.result; }

std::string NetRoomTextEntryLink::Typed() { return dialog_.GetText(); }

int32_t NetRoomTextEntryLink::Caret() const { return dialog_.GetCursor(); }

std::string NetRoomTextEntryLink::Accepted() const { return dialog_.acceptedText; }

void NetRoomTextEntryLink::Reset() { dialog_.Reset(); }
