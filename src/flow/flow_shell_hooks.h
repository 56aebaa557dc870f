// The flow scenes' hooks to the shell: at the global resources' load the VS
// screen (15) and the winner demo (12) are registered, their script tables
// go into the battle VM's families, character select is told to go on to
// the VS screen in versus play, and the boot's scenes get the credit object.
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
// The scene character select goes on to once the battle data loaded: the VS
// screen in single and versus play (play kinds 0, 1 and 2), else the battle.
int32_t Flow_SceneAfterSelect(int32_t playKind);

ShellHooks Flow_ShellHooks();
