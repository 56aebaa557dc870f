// Where the battle reads a frame's attributes in its kdx6 records. The
// display block gives the hold time, the draw-priority kind, the frame id and
// the parameter bytes; the motion-state record gives the rest:
//
//   ASSS  posture: 0 standing, 1 airborne, 2 crouching
//   ASCN  counter-hit value (1, 2 or 3)
//   ASCS  cancel flag (the frame allows a cancel)
//   ASAA  attack byte: length of the attack serial the frame takes
//   ASMV  invulnerability kind: 3 strikes, 4 throws, 5 everything
//   ASF0  frame flags: 0x10 keeps the hit status of the last attack
//   ASF1  cancel levels: the low byte for normal moves, the next byte for
//         special moves (1 on contact, 2 always, 3 on a damaging contact)
//   ASCF  bit 0: the frame marks its fighter as one the opponent measures
//   ASV0  movement: a kind byte (high nibble x, low nibble y; 1 resets the
//         axis first, any other non-zero value adds to it) and x speed,
//         x addition, y speed, y addition
//   ASMX  x speed limit
//   AST0  oscillators: the byte's high nibble turns them on, then x
//         amplitude, x period, y amplitude, y period and the start fraction
//         of each axis
#pragma once
#include <cstdint>

#include "sprite/kdx6_pattern.h"

enum FramePosture : int32_t {
    kPostureStand = 0,
    kPostureAir = 1,
    kPostureCrouch = 2,
};

enum FrameInvulnerability : uint8_t {
    kInvulStrike = 3,
    kInvulThrow = 4,
    kInvulAll = 5,
};

constexpr uint32_t kFrameFlagKeepHitStatus = 0x10;

inline uint8_t FrameAttr_Posture(const Kdx6AsRecord& as) { return as.ss; }
inline uint8_t FrameAttr_CounterHit(const Kdx6AsRecord& as) { return as.cn; }
inline uint8_t FrameAttr_Cancel(const Kdx6AsRecord& as) { return as.cs; }
// `which` 0: the normal cancel level; any other value: the special one.
inline uint8_t FrameAttr_CancelLevel(const Kdx6AsRecord& as, int32_t which) {
    return uint8_t(which == 0 ? as.flags1 : as.flags1 >> 8);
}
inline uint8_t FrameAttr_AttackLength(const Kdx6AsRecord& as) { return as.aa; }
inline uint8_t FrameAttr_Invulnerability(const Kdx6AsRecord& as) { return as.mv; }
inline uint32_t FrameAttr_Flags(const Kdx6AsRecord& as) { return as.flags0; }
inline bool FrameAttr_Measured(const Kdx6AsRecord& as) { return (as.cf & 1) != 0; }
inline int16_t FrameAttr_SpeedLimit(const Kdx6AsRecord& as) { return int16_t(as.mx); }
