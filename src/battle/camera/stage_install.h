// Ties the stage into the battle and the game: what the stage asks of the
// battle (the character table, the system words, the hold state, the
// camera), the boot's stage-table seams, the script's stage number and
// colours, and the battle frame's stage steps.
#pragma once

void BtlStage_InstallServices();
