// Hit marks: the sparks of a hit, the marks of a guard and of a counter hit,
// and the clash spark. Each is a motion of the common effect data
// ("./data/effect.txt"), spawned as a system effect at the impact point and
// started by its "Mv_" script (the move-table function "Mv_" followed by the
// motion name). Names the common data does not hold spawn nothing, and so
// does everything without common data.
#pragma once
#include <cstdint>

class CHARA_DATA;
struct BtlHitMarkEntry;

// Which mark an impact spawns.
enum BtlHitMarkKind : int32_t {
    kHitMarkList = 0,     // the attack's entry of the hit-mark list
    kHitMarkGuard = 1,    // a guarded hit
    kHitMarkGuardEx = 2,  // a guard that the vector marks as a failed guard
};

constexpr int32_t kSoundCounterHit = 131;
constexpr const char* kSoundListNormal = "normal_se";

// Spawns the common effect `motion` (its index looked up with `hint`) for
// `owner` at the world point (x, y), drawn in front of the fighters, then
// runs its "Mv_" script. None when
// the common data has no such motion or the effect pool is full.
CHARA_DATA* BtlEffect_SpawnCommon(CHARA_DATA& owner, const char* motion, int32_t* hint, int32_t x, int32_t y);
// The same by the motion's index, without the script; none for -1.
CHARA_DATA* BtlEffect_SpawnCommonMotion(CHARA_DATA& owner, int32_t index, int32_t x, int32_t y);
// Spawns the entry's word; with a limit, once that many live common
// effects play it, its wordex instead (nothing when that is empty).
CHARA_DATA* BtlHitMark_SpawnEntry(CHARA_DATA& owner, BtlHitMarkEntry& entry, int32_t x, int32_t y);
// The mark of an impact at (x, y) of `attacker` on `defender`: for a guard
// the defender's own guard mark names of its status record when it has
// them, else the fixed Guard or GuardEx mark; for a hit the list entry at
// `markIndex` (none out of range).
void BtlHitMark_Spawn(CHARA_DATA& defender, CHARA_DATA& attacker, int32_t kind, int32_t markIndex, int32_t x,
                      int32_t y);
// A counter hit: the CounterHit mark, then BtlHitNotice_CounterSound.
void BtlHitMark_CounterHit(CHARA_DATA& attacker, int32_t x, int32_t y);
// The counter-hit label starts on the attacker's side of the HUD, and the
// counter sound of "normal_se" plays from (x, y) unless a side's fighter is
// already knocked out (its KO sound plays instead).
void BtlHitNotice_CounterSound(const CHARA_DATA& attacker, int32_t x, int32_t y);
// The punish label starts on the object's side of the HUD (nothing for a
// side other than 0 and 1), started without a value.
void BtlHitNotice_Punish(const CHARA_DATA& object);
