// The painters of the sample stage's layers, one per layer, each into a
// canvas of its layer (stage_canvas.h).
#pragma once
#include "stage_canvas.h"

// Dusk sky: the gradient from night blue to the glow at the horizon, stars,
// the low sun and lit streaks of cloud.
void PaintSky(StageCanvas& canvas);
// Two hazy mountain ranges with the sun on their flanks and mist at their feet.
void PaintFar(StageCanvas& canvas);
// Beyond the courtyard: trees, the temple hall, a pagoda, the town's roofs and
// the courtyard's back wall with its glowing lanterns.
void PaintMid(StageCanvas& canvas);
// The stone courtyard in perspective, from its back kerb to the screen's bottom.
void PaintFloor(StageCanvas& canvas);
// The props at the stage's ends: stone lanterns, barrels, crates, a banner.
void PaintNear(StageCanvas& canvas);

// The screen row of the floor's vanishing point, relative to the ground line.
constexpr double kHorizonY = double(kStageHorizonRow - kStageGroundScreenRow);
// The courtyard's back edge, where the wall stands, relative to the ground line.
constexpr double kBackEdgeY = -double(kStageBackEdgeRows);
