// Names of the keys the keyboard option pages let the player assign, by
// Windows virtual-key code (8-bit game text).
#pragma once
#include <cstdint>

// The name of a key; null for a key without one.
const char* Key_Name(int32_t code);
// A key can be assigned when it has a name (the code is taken modulo 256).
int32_t Key_IsAssignable(int32_t code);
