/*
 * Turns the presence of pads into a lost flag and a message on screen. Poll refreshes the devices
 * and sets lost; Update opens the dialog from it, steps and draws it, and drops it once it has
 * finished. Poll has to run before Update for a loss to show in the same frame.
 */
#include "scene/pad_join_check.h"

#include "input/input_devices.h"
#include "input/pad_input.h"
#include "input/player_pad.h"
#include "scene/sys_string.h"
#include "shell/hook_call.h"

namespace {

constexpr int32_t kWordPlayerLost = 50;
constexpr int32_t kWordNoPad = 51;
constexpr int32_t kDialogLayer = 1158;
constexpr int32_t kDialogInputLevel = 1;

PadJoinServices g_padJoinServices;
CPadJoinCheck g_padJoinCheck;

bool PadPresent(int32_t pad) { return g_MenuPadInput && g_MenuPadInput->IsPadPresent(pad); }

}  // namespace

void PadJoinCheck_SetServices(const PadJoinServices& services) { g_padJoinServices = services; }

CPadJoinCheck& PadJoinCheck_Get() { return g_padJoinCheck; }

bool CPadJoinCheck::PlayersPadsPresent() {
    bool checked = false;
    for (int32_t player = 0; player < kPadPlayerCount; ++player) {
        int32_t pad = g_PlayerPadTable.pad[player];
        if (pad != kNoPad && g_PlayerPadTable.exempt[player]) continue;
        // A network match puts each player who gets this far on pad 0, even one with no pad of
        // their own, so this comes before the kNoPad test.
        if (Hook_Ask(g_padJoinServices.netMatchActive, 0)) pad = 0;
        if (pad == kNoPad) continue;
        if (!PadPresent(pad)) {
            lostPlayer = player;
            lostPad = pad;
            return false;
        }
        checked = true;
    }
    // Nobody to check counts as a loss too.
    return checked;
}

void CPadJoinCheck::Poll() {
    lost = 0;
    Input_GetManager().Refresh();
    if (mode == kPadJoinAnyPad) {
        for (int32_t pad = 0; pad < kPadCount; ++pad)
            if (PadPresent(pad)) return;
        lostPad = 0;  // the first absent pad, as every pad is
    } else if (mode == kPadJoinPlayersPads && !dialog && PlayersPadsPresent()) {
        // Only reached without a dialog: while one is open the players' pads are not searched
        // again, so lostPlayer and lostPad stay the ones the message names.
        return;
    }
    if (!muted) lost = 1;
}

void CPadJoinCheck::OpenDialog() {
    dialog = std::make_unique<CSceneMessageDlg>();
    dialog->SetButtons(kDlgButtonsNoInput, 1);
    dialog->flags |= 1;
    dialog->layer = dialog->textLayer = kDialogLayer;
    const std::string text = mode == kPadJoinPlayersPads
                                 ? SysWord_FormatNumber(SysString_Get(kWordPlayerLost), lostPlayer + 1)
                                 : std::string(SysString_Get(kWordNoPad));
    dialog->AddButton(text.c_str());
    if (!Hook_Ask(g_padJoinServices.netDialogSuppress, 0)) dialog->SetModalLayer(kDialogInputLevel);
    dialog->Open();
}

bool CPadJoinCheck::DialogShouldClose() const {
    // Player mode waits for the very pad that went; plugging in a different one does not close the
    // message.
    return mode == kPadJoinPlayersPads ? PadPresent(lostPad) : mode == kPadJoinAnyPad && !lost;
}

void CPadJoinCheck::Update() {
    if (lost && !dialog && Hook_Ask(g_padJoinServices.disconnectMessageOn, 1)) OpenDialog();
    if (!dialog) return;
    if (DialogShouldClose()) dialog->Close();
    dialog->Update();
    if (dialog->finished) {
        dialog.reset();
        return;
    }
    dialog->Draw();
}

void CPadJoinCheck::CloseDialog() {
    if (dialog) dialog->Close(1);
    // Unlike Update, this does not wait for finished: the dialog is gone when the call returns.
    dialog.reset();
}

void CPadJoinCheck::CloseAndMute() {
    CloseDialog();
    muted = 1;
}

// There is one slot, so a second save overwrites the first and pairs cannot nest. A restore before
// any save mutes, as savedMuted starts at 1.
void CPadJoinCheck::SaveMuted() { savedMuted = muted; }
void CPadJoinCheck::RestoreMuted() { muted = savedMuted; }
