// The flow scenes' hooks to the shell: at the global resources' load the VS
// screen (15, and the attract demo's VS step 32), the winner demo (12), the
// ending (11), story select (25) and the arcade map (26-30) are
// registered, their script tables go into the battle VM's families,
// character select is told where each play kind goes on, and the boot's
// scenes get the credit object, the win demo and the arcade menu.
// Each frame the credit reads its input before the scene and draws its
// overlay after it. Their resources go with the device.
#pragma once

#include "shell/shell_hooks.h"

void Flow_Start();
// The boot's credit entries answered by the credit object, whose continue
// choice goes to the continue scene; the IP-plus text table's loader.
void Flow_InstallCreditServices();
// What the battle asks of the flow: whether a credit entry arrived during
// the attract demo, and the play counters its scripts raise.
void Flow_InstallBattleServices();
// The boot's single-play seams: the win demo of scenes 7-9 and the arcade
// menu of scene 6.
void Flow_InstallSinglePlayServices();
// The scene character select goes on to once the battle data loaded: the
// arcade menu in single play (play kind 0), which leads through the
// interlude to the VS screen; the VS screen in versus play and training
// (training passes it unseen, for its loader to load the stage and the
// cockpit); else the battle.
int32_t Flow_SceneAfterSelect(int32_t playKind);

ShellHooks Flow_ShellHooks();
