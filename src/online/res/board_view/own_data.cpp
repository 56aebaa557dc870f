/*
 * Keeps one shared player data view and forwards the owner's calls to it, so opening, stepping,
 * drawing and closing act on the same object.
 */
#include "online/res/board_view/own_data.h"

#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"
#include "online/res/board_view/player_data_view.h"
#include "scene/menu_sound.h"

namespace {

// Built on the first call, not at program start.
NetPlayerDataView& OwnView() {
    static NetPlayerDataView view;
    return view;
}

// Held apart from the view, so NetOwnData_Close leaves it as it was.
bool g_placeKept = false;

}  // namespace

bool NetOwnData_ButtonPressed() {
    PadState view;
    NetMenuInput_Read(view);
    return PadState_AnyInMask(view, kNetOwnDataButton, kPadTestPressed) != 0;
}

void NetOwnData_Open() {
    MenuSound_Play(kMenuSoundConfirm);
    OwnView().OpenOwn(kNetOwnDataLayer);
}

bool NetOwnData_Update() { return OwnView().Update(); }

void NetOwnData_Draw() { OwnView().Draw(); }

void NetOwnData_Close() { OwnView().Reset(); }

const NetPlayerDataView& NetOwnData_View() { return OwnView(); }

void NetOwnData_KeepPlace(bool keep) { g_placeKept = keep; }

bool NetOwnData_PlaceKept() { return g_placeKept; }
