#include "chara/objects/stock_timer_gauge.h"

#include <initializer_list>

#include "files/snapshot_archive.h"

namespace {

constexpr int32_t kPpWords = 64;
// Room for every pip a row can show across the HUD.
constexpr int32_t kMaxPips = 64;

template <typename Ar, typename Gauge>
void VisitStockTimer(Ar& ar, Gauge& g) {
    ar.Fields(g.pipCount, g.usedIndex, g.pendingIndex, g.barMaximum, g.frameCounter, g.value, g.flashKind, g.flashTimer,
              g.flashValue);
    // The event word is kept twice in the record; a reader takes the second.
    ar.Int(g.event);
    ar.Int(g.markerFlag);
    ar.Int(g.event);
    ar.Fields(g.used, g.pending, g.kind, g.side, g.layer, g.xOffset, g.yOffset);
    if constexpr (Ar::kReading) {
        // The PP indices pick words of a 64-word table and the maximum
        // divides: a record that breaks either is refused.
        const bool fits = g.pipCount >= 0 && g.pipCount <= kMaxPips && g.usedIndex >= 0 && g.usedIndex < kPpWords &&
                          g.pendingIndex >= 0 && g.pendingIndex < kPpWords && g.barMaximum > 0 &&
                          g.kind == CBtlPCGauge_StockTimer::kKind && (g.side == 0 || g.side == 1);
        if (!fits) ar.Fail();
    }
}

}  // namespace

CBtlPCGauge_StockTimer::CBtlPCGauge_StockTimer(CHARA_DATA& owner, int32_t drawLayer) : layer(drawLayer) {
    SetOwner(owner);
}

void CBtlPCGauge_StockTimer::SetOwner(CHARA_DATA& owner) {
    owner_ = BtlObj_GetHandle(&owner);
    side = owner.side == 1 ? 1 : 0;
}

CHARA_DATA* CBtlPCGauge_StockTimer::Owner() const {
    CHARA_DATA* owner = BtlObj_FromHandle(owner_);
    return owner && owner->IsInUse() ? owner : nullptr;
}

PLAYER_DATA* CBtlPCGauge_StockTimer::OwnerPlayer() const {
    const CHARA_DATA* owner = Owner();
    return owner ? owner->GetOwnerPlayer() : nullptr;
}

void CBtlPCGauge_StockTimer::Update() {
    const CHARA_DATA* owner = Owner();
    const PLAYER_DATA* player = owner ? owner->GetOwnerPlayer() : nullptr;
    if (!player) return;
    value = player->pp[kValueWord];
    used = player->pp[usedIndex];
    pending = player->pp[pendingIndex];
    event = player->pp[kEventWord];
    markerFlag = owner->IsMoveName(kStockTimerMarkerMove) && value < barMaximum ? 1 : 0;
    if (value == 0) {
        flashKind = kFlashNone;
    } else if (flashKind != kFlashNone) {
        // A running flash plays out before another can start.
        ++frameCounter;
        markerFlag = 0;
        ++flashTimer;
        return;
    }
    if (event == kEventWhiteFlash) {
        flashKind = kFlashWhite;
        flashValue = value;
    } else if (event == kEventRedFlash) {
        flashKind = kFlashRed;
        flashValue = value;
    }
    ++frameCounter;
    flashTimer = 1;
}

size_t CBtlPCGauge_StockTimer::SaveState(uint8_t* out, size_t room) const {
    return Snap_Save(out, room, [](auto& ar, auto& g) { VisitStockTimer(ar, g); }, *this);
}

size_t CBtlPCGauge_StockTimer::LoadState(const uint8_t* in, size_t size) {
    // A refused record leaves the gauge as it was.
    return Snap_Load(in, size, [](auto& ar, auto& g) { VisitStockTimer(ar, g); }, *this);
}
