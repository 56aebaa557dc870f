// The stage's 3D scene pass and its per-frame step. The step runs in the
// battle's update passes: the scene's clock advances there unless the
// battle is halted or held (stop time does not stop the scene). The pass
// only draws, through the battle camera, into the targets it is given.
#pragma once
#include <cstdint>

class GpuSurface;

// -1 while the battle is halted, -2 in its second hold, else 0.
int32_t BtlBg_GetHaltState();
// One update pass of the stage: its objects step unless the battle is halted
// or stop time holds the stage; the scene's clock advances unless the battle
// is halted or held.
void BtlBg_UpdateObjects();
// Draws the current stage's scene into the colour and depth targets (cells
// holding them) with the entry's fog, light, place and turn. False, drawing
// nothing, without a current stage, a scene that loaded or the camera.
bool BtlBg_DrawScene(GpuSurface* const* colourCell, GpuSurface* const* depthCell);
