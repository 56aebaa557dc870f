// A fighter's own small HUD gauge, which its script asks for with
// "PcGauge_Set" (type 2): a row of stock pips and a timing bar with a marked
// zone, fed each frame from the fighter's script values (its PP words). The
// fighter owns it (PLAYER_DATA::gaugeObject); the cockpit feed runs Update
// once per update pass, the HUD draw step draws it (battle/hud), and the
// fighter's snapshot carries its 76-byte record.
#pragma once
#include <cstddef>
#include <cstdint>

#include "chara/objects/object_pools.h"

class CHARA_DATA;
class PLAYER_DATA;

// The move during which the bar shows where the value stands.
inline constexpr const char* kStockTimerMarkerMove = "Mv_Skill_0202C";

class CBtlPCGauge_StockTimer {
public:
    static constexpr int32_t kKind = 2;
    static constexpr size_t kSnapshotBytes = 76;
    // The PP words the gauge reads besides the two pip counts.
    static constexpr int32_t kValueWord = 2;
    static constexpr int32_t kEventWord = 3;
    // Events a script raises through the event word, and the flashes they
    // start.
    static constexpr int32_t kEventWhiteFlash = 10;
    static constexpr int32_t kEventRedFlash = 100;
    static constexpr int32_t kFlashNone = 0;
    static constexpr int32_t kFlashWhite = 10;
    static constexpr int32_t kFlashRed = 11;

    // A gauge of `owner`'s side; none when the object has no player record
    // of its own or its parent's.
    CBtlPCGauge_StockTimer(CHARA_DATA& owner, int32_t layer);

    // One frame: takes the owner's PP words and advances the flashes.
    void Update();
    // The object that feeds the gauge and the player record whose words it
    // reads (none when the owner is gone or has no player record).
    CHARA_DATA* Owner() const;
    PLAYER_DATA* OwnerPlayer() const;
    void SetOwner(CHARA_DATA& owner);

    // 76 bytes each way (0: no room, or a record no gauge could hold). The
    // owner is not saved: a gauge keeps the one it has.
    size_t SaveState(uint8_t* out, size_t room) const;
    size_t LoadState(const uint8_t* in, size_t size);

    int32_t kind = kKind;
    int32_t side = 0;
    int32_t layer = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int32_t pipCount = 13;
    int32_t usedIndex = 0;
    int32_t pendingIndex = 1;
    int32_t barMaximum = 59;
    int32_t frameCounter = 0;
    int32_t value = 0;
    int32_t flashKind = kFlashNone;
    int32_t flashTimer = 0;
    int32_t flashValue = 0;
    int32_t markerFlag = 0;
    int32_t event = 0;
    int32_t used = 0;
    int32_t pending = 0;

private:
    BtlObjHandle owner_ = kBtlObjHandleNone;
};
