// Maths that battle state depends on: sine and cosine computed by our own
// code, so every machine and every C library gives the same bits (the
// platform's sin and cos differ between library versions), and a float to
// integer cut that is defined for every input.
//
// The results use only IEEE double additions and multiplications in a fixed
// order; with contraction and fast-math off (the build's settings) they are
// the same everywhere.
#pragma once
#include <cstdint>

// Sine and cosine of an angle in radians. Accurate to a few units in the
// last place for angles up to about a million radians; NaN and infinities
// give NaN.
double DetSin(double radians);
double DetCos(double radians);

// Arc tangent in radians (-pi/2 to pi/2), by our own series like the sine;
// NaN gives NaN.
double DetAtan(double x);

// Rounds toward zero into an int32: NaN gives 0, values beyond the range the
// nearest end of it.
int32_t Trunc_ToInt32(double value);
