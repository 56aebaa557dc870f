// Capture: a fighter (or a sub-character) takes hold of another object, as
// a throw or a single-target hit that grabs does. The captive is re-based
// onto its holder so that it follows it, its timers and invulnerability are
// cleared and it is prepared to play the capture motion.
#pragma once
#include <cstdint>

#include "chara/objects/battle_object.h"

// The captive's hold state: 1 held by a fighter, 2 by a sub-character; 8
// more while a reaction or throw invulnerability ran when it was taken.
enum BtlHoldState : uint8_t {
    kHoldByFighter = 1,
    kHoldBySubChara = 2,
    kHoldWhileHitExtra = 8,
};

uint8_t BtlCapture_HeldStateFor(const CHARA_DATA& holder);
// Takes `captive`: the holder (and its player) links it, the captive's hold
// state is set and it is re-based onto the holder.
void BtlCapture_Begin(CHARA_DATA& holder, CHARA_DATA& captive);
// Refuses (0) when the captive is already the holder's or held at all, the
// holder already holds something or is in a reaction, or the captive is
// guarding; otherwise captures and answers 1.
int32_t BtlCapture_TryBegin(CHARA_DATA& holder, CHARA_DATA& captive);

// How a captive is let go: the options clear or set parts of its state.
enum BtlReleaseOption : uint32_t {
    kReleaseCountByte = 0x40,   // the captive's wall count becomes 10
    kReleaseKeepReaction = 0x4000,
};
struct BtlReleaseRecord {
    uint32_t options = 0;
};
// Lets the captive go: the holder (and its player) forget it and lose the
// capture flag; the captive is no longer held, its hit stop, interrupt word,
// pending hit stop and prepared reaction are cleared (unless
// kReleaseKeepReaction).
void BtlCapture_Release(const BtlReleaseRecord& record, CHARA_DATA& holder, CHARA_DATA& captive);
