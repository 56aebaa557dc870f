// Hands the pause menu to the battle's pause pre-step: a pause opens it for
// the player who paused, each held frame steps and draws it, and once it has
// a result its outcome goes to the battle (BtlPause_SetMenuResult), which
// resumes, leaves or restarts as the outcome says.
#pragma once

void BtlPauseMenu_InstallServices();
