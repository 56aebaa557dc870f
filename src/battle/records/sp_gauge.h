// The SP gauge of a battle character: an amount that fills in bars of 10000
// and can be spent on liberation, a timed state that drains its own
// remaining value. The character engine and the battle scripts change it,
// the HUD step steps it once a frame, and each player's snapshot holds it
// (114 bytes).
#pragma once
#include <cstddef>
#include <cstdint>

class CHARA_DATA;

constexpr int32_t kSpBar = 10000;

struct BtlSpGaugeRecord {
    int32_t state = 0;  // 1 in liberation
    int32_t fullLiberation = 0;
    int32_t strongLiberation = 0;
    int32_t armed = 0;  // copied each frame from the player
    int32_t armedLiberation = 0;
    int32_t amount = 0;
    int32_t previousAmount = 0;
    int32_t gainPercent = 100;
    int32_t maximum = kSpBar;
    int32_t pending = 0;
    int32_t drainRate = 0;
    int32_t strongDrainRate = 0;
    int32_t liberationType = 0;
    int32_t drainPercent = 100;
    int32_t settleFactor = 0;
    int32_t type2SettleFactor = 0;
    int32_t type2ArmedSettleFactor = 0;
    int32_t stepCounter = 0;
    int32_t barCrossed = 0;
    int32_t barFlashTimer = 0;
    int32_t timerA = 0;
    int32_t timerB = 0;
    uint8_t flagC = 0;
    int32_t valueD = 0;
    int32_t timerD = 0;
    uint8_t flagE = 0;
    int32_t valueF = 0;
    int32_t timerF = 0;
    int32_t liberationRemaining = 0;
    int32_t liberationMaximum = 0;
};

// The SP gauge each fighter of the player pool holds, by pool slot.
extern BtlSpGaugeRecord g_BtlPlayerSpGauges[12];
// The SP gauge of a pool fighter; none for any other object.
BtlSpGaugeRecord* BtlPcGauge_Of(const CHARA_DATA* object);

// Change directions.
constexpr int32_t kSpGain = 0;
constexpr int32_t kSpSpend = 1;
// Amounts with a meaning of their own.
constexpr int32_t kSpAmountMaximum = -1;
constexpr int32_t kSpAmountSettle = -2;

// One bar of maximum, then the round reset.
void BtlPcGauge_Init(BtlSpGaugeRecord& g);
// The round's start: empty, not liberated, drain percent 100, the
// liberation maximum at the maximum; the tuning values stay.
void BtlPcGauge_ResetRound(BtlSpGaugeRecord& g);
// Gains (direction 0) or spends (1) an amount (-1: the maximum; -2 settles
// the pending value); a gain in liberation is refused; corrected gains
// take the gain percent. Returns the signed change applied.
int32_t BtlPcGauge_ChangeSp(BtlSpGaugeRecord& g, int32_t amount, int32_t direction, bool corrected);
// Once a frame: liberation drains (at least 1), or a crossed bar flashes.
void BtlPcGauge_Step(BtlSpGaugeRecord& g);
void BtlPcGauge_LiberateStart(BtlSpGaugeRecord& g);
void BtlPcGauge_LiberateEnd(BtlSpGaugeRecord& g);
// Drains the liberation by value (kind 0), by value percent of its maximum
// (1) or of what remains (2); true when nothing remains.
bool BtlPcGauge_LiberateCalc(BtlSpGaugeRecord& g, int32_t value, int32_t kind);
// Settles p into the liberation (as ChangeSp with -2 does); true when
// nothing remains.
bool BtlPcGauge_LiberateSettle(BtlSpGaugeRecord& g, int32_t p);
void BtlPcGauge_SetMinusValue(BtlSpGaugeRecord& g, int32_t percent);
// Copies the running state of another record, keeping this one's tuning.
void BtlPcGauge_CopyState(BtlSpGaugeRecord& g, const BtlSpGaugeRecord& other);
// Whether liberation may start: not liberated, a gauge with a maximum, and
// an amount that is full or at least half.
bool BtlPcGauge_CanLiberate(const BtlSpGaugeRecord& g);

// Snapshot: 114 big-endian bytes, or 0 with nothing written or read when
// the buffer is short.
constexpr size_t kSpGaugeSnapshotBytes = 114;
size_t BtlPcGauge_SaveState(const BtlSpGaugeRecord& g, uint8_t* out, size_t room);
size_t BtlPcGauge_LoadState(BtlSpGaugeRecord& g, const uint8_t* in, size_t size);
