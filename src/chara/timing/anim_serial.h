// The animation serial counter: every animation restart takes the next value.
// Battle state: the battle globals' snapshot block carries it.
#pragma once
#include <cstdint>

extern int32_t g_BtlAnimSerialCounter;
int32_t BtlAnimSerial_Next();
