// Ties the stage into the battle and the game: what the stage asks of the
// battle (the character table, the system words, the hold and stop-time
// state), the boot's stage-table seams and the script's stage number.
#pragma once

void BtlStage_InstallServices();
