// Tells a wired from a wireless connection: the first network interface that
// is up, not the loopback, and carries an address decides; it is wireless
// when the kernel lists wireless extensions for it.
#pragma once
#include <cstdint>

// 1 wireless, 0 wired (also when only the loopback is up), -1 when the
// interfaces cannot be listed.
int32_t NetAdapter_DetectWireless();
