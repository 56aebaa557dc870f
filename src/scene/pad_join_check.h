// The controller connection check: once a frame it notices that the pads
// the game depends on have gone, and shows a message until they are back.
//
// Mode 0 needs any pad (keyboard slot or controller); mode 1 needs the pads
// of players 1 and 2 (a player without a pad, or exempt, is skipped; during
// an online match player 1's pad is pad 0). While muted a loss is never
// reported.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "scene/scene_message_dlg.h"

enum PadJoinMode : int32_t {
    kPadJoinAnyPad = 0,
    kPadJoinPlayersPads = 1,
};

// What the check asks of subsystems built later; an empty entry answers 0
// (and the disconnect message is on when empty).
struct PadJoinServices {
    // Nonzero while a network match runs.
    int32_t (*netMatchActive)() = nullptr;
    // Nonzero while the network session keeps dialogs from locking input.
    int32_t (*netDialogSuppress)() = nullptr;
    // Nonzero when the player wants the disconnect message.
    int32_t (*disconnectMessageOn)() = nullptr;
};
void PadJoinCheck_SetServices(const PadJoinServices& services);

class CPadJoinCheck {
public:
    virtual ~CPadJoinCheck() = default;

    // From the frame's input step: refreshes the devices and sets lost.
    void Poll();
    // Once a frame: opens, closes, steps and draws the message.
    void Update();
    void CloseDialog();
    void CloseAndMute();
    void SaveMuted();
    void RestoreMuted();

    int32_t mode = kPadJoinAnyPad;
    int32_t lost = 0;
    int32_t muted = 1;
    int32_t lostPlayer = 0;
    int32_t lostPad = 0;
    std::unique_ptr<CSceneMessageDlg> dialog;

private:
    // Mode 1: true when every player checked has their pad (and someone was
    // checked); else the lost player and pad are recorded.
    bool PlayersPadsPresent();
    void OpenDialog();
    bool DialogShouldClose() const;
    int32_t savedMuted = 1;
};

CPadJoinCheck& PadJoinCheck_Get();
