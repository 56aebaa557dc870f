// Puts the battle camera into the battle: it is built, answers the fighters'
// view range and the camera queries, and takes the scripts' camera requests.
// The battle frame steps it in the update passes, after the objects moved
// (BtlCamera_UpdateTargets).
#pragma once

void BtlCamera_InstallServices();
