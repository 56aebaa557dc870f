// A player's platform mark: the pair (platform kind, icon type) that an
// online record carries names one of the 40 icons of the online platform
// sheet. Records come from other players, so a pair outside the ranges has
// no icon.
#pragma once
#include <cstdint>

constexpr int32_t kNetPlatformKinds = 10;
constexpr int32_t kNetPlatformTypes = 4;
constexpr int32_t kNetPlatformIcons = kNetPlatformKinds * kNetPlatformTypes;

// kind x 4 + type for kinds 0-9 and types 0-3; -1 for any other pair.
constexpr int32_t NetPlatform_IconIndex(int32_t kind, int32_t type) {
    if (kind < 0 || kind >= kNetPlatformKinds || type < 0 || type >= kNetPlatformTypes) return -1;
    return kind * kNetPlatformTypes + type;
}
