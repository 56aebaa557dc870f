// What hit resolution hands over to the attack impact and clash code. The
// collision phase finds the hits and stores them on the targets (hit
// records); the steps that turn them into consequences belong to the impact
// code, which fills this table once at start-up. An empty entry does what is
// written beside it.
#pragma once
#include <cstdint>

class CHARA_DATA;

struct BtlHitServices {
    // The impact step at the start of the next update: consumes every
    // target's hit records. None: the records are dropped (record count,
    // hit-this-frame flag and catch result cleared) so they never pile up.
    void (*impactPass)() = nullptr;
    // The clash check of one object of the collision list, after its attack
    // catch; answers 1 when its attack took part. None: 0.
    int32_t (*clashCheck)(CHARA_DATA& object) = nullptr;
    // The hit interrupt of one object with a phase (1 in the collision
    // phase), and of every object (phases 3 and 0 of the update). None:
    // nothing.
    void (*hitInterrupt)(CHARA_DATA& object, int32_t phase) = nullptr;
    void (*hitInterruptAll)(int32_t phase) = nullptr;
    // The reaction routine: records an impact or catch reaction of `object`
    // against `partner` with a posture and reaction flags (0x800F a catch,
    // 0x400F the reverse of a catch, 2 a capture). None: nothing.
    void (*applyReaction)(CHARA_DATA& object, CHARA_DATA& partner, int32_t posture, uint32_t flags) = nullptr;
    // The script's decisions ("CheckAttackCatch", "KoCheck") of an object.
    // None: the script function by name (1 when it has none).
    int32_t (*askScript)(CHARA_DATA& object, const char* name) = nullptr;
    // The KO kind of a finish by a strike (way 0) or a throw (way 1): 2 when
    // the battle's finish list makes that finish a special one, else 1.
    // None: 1.
    int32_t (*finishKoKind)(int32_t way) = nullptr;
    // The lesson modes: the counter-hit setting a lesson gives hits that
    // carry none of their own (none: 0), and each hit or guard reported to
    // the lesson's judging (none: nothing).
    int32_t (*lessonCounterHit)() = nullptr;
    void (*lessonHit)(CHARA_DATA& attacker, CHARA_DATA& defender, bool guarded) = nullptr;
};

void BtlHit_SetServices(const BtlHitServices& services);
const BtlHitServices& BtlHit_Services();

// The script decision through the table's entry, or its default.
int32_t BtlHit_AskScript(CHARA_DATA& object, const char* name);
