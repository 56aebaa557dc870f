// Hands the forward-pressure meter to the per-object frame steps
// (move_step_services.h). Battle start-up calls it with the other
// install functions.
#pragma once

void CharaLifePressure_InstallServices();
