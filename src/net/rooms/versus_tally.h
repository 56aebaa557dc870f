// Two small process-wide records of the online modes: the versus tally of a
// series between sides 0 and 1 (wins, losses, the current streak and each
// side's best), and the stage whose background the online menus show,
// which follows the stage of the local player's match selection.
#pragma once
#include <cstdint>

#include "net/net_profile.h"

struct VersusTally {
    int32_t total = 0;
    int32_t wins[2] = {};
    int32_t losses[2] = {};
    int32_t streak = 0;
    uint32_t bestStreak[2] = {};
    int32_t lastWinner = -1;
};
extern VersusTally g_VersusTally;

void VersusTally_Reset();
// Counts one match: winner 0 or 1, -1 without a winner. Returns the winner.
int32_t VersusTally_Record(int32_t winner);

struct NetMenuBgRequest {
    int32_t shownStage = 0;
    int32_t requestedStage = 0;
    uint8_t changed = 0;  // the switcher has a new stage to take
};
extern NetMenuBgRequest g_NetMenuBgRequest;

// Where the random stages come from: a stage the stage list allows at
// random (the select screen's pick of stage-list mode 0), handed over at
// start-up. Without one a random pick gives stage 1.
void NetLocalSelection_SetStagePicker(int32_t (*pick)());

// Resolves the selection's stage (a random allowed stage when it is 0 or
// was picked at random) and, with follow 0, shows it at once; with follow 1
// asks the switcher for it when it differs from the shown one. The
// selection keeps its own stage or gets a fresh random one. Nothing while
// the selection's stage is not validated.
void NetLocalSelection_Update(NetMatchEntry& selection, bool follow);
