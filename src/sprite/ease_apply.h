// Easing of the pattern animations' blend between frames, by interpolation
// kind: 0 linear, 1 t^2, 2 1-(1-t)^2, 3 t^4, 4 1-(1-t)^4, 5 in then out,
// 6 out then in; any other kind eases out (1-(1-t)^2). Single precision.
#pragma once
#include <cstdint>

float Ease_Apply(int32_t kind, float t);
