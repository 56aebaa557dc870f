/*
 * Hands out serial numbers from a global counter, the first being 1.
 */
#include "chara/timing/anim_serial.h"

int32_t g_BtlAnimSerialCounter = 0;

int32_t BtlAnimSerial_Next() {
    // The unsigned sum wraps past the largest value, where a signed one would overflow.
    g_BtlAnimSerialCounter = int32_t(uint32_t(g_BtlAnimSerialCounter) + 1u);
    return g_BtlAnimSerialCounter;
}
