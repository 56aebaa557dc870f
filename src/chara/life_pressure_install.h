// Hands the pinch update and the forward-pressure meter to the move changes
// and the per-object frame steps (move_step_services.h), and the life gauge
// display to the character loop. Battle start-up calls it with the other
// install functions.
#pragma once

void CharaLifePressure_InstallServices();
