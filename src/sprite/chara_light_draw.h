// Drawing a character lit by the stage: the light block of the current light
// mode (gfx/chara_light.h) is attached to the character's draw request for one
// draw of its current frame, so the frame's cut cells go through the light
// passes. The plain draw shows the same frame without the stage's light.
#pragma once
#include <cstdint>

#include "sprite/kdx6_draw.h"

class CHARA_DATA;

// Draws the request's frame with a light block for the time offset, the
// stage's per-mode value number `index` and the flag byte; the character (or
// null) gives its draw transform. The request's own light is left as it was.
void CharaLight_Draw(Kdx6DrawRequest* request, const CHARA_DATA* character, int timeOffset, int index,
                     uint8_t flag);
// Draws the request's frame through a fresh copy of the request without a
// light block.
void CharaLight_DrawPlain(const Kdx6DrawRequest& request);
