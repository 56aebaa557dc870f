// What battle objects call of code that other parts of the game provide:
// the effect manager, the HUD gauges, the motion refresh, the character
// loader and the owners of the records an object holds. Each owner fills its entries when it starts; an
// empty entry does nothing (a query answers none or 0).
#pragma once
#include <cstdint>

#include "chara/objects/hud_types.h"
#include "chara/objects/sprite_types.h"

class CHARA_DATA;
class PLAYER_DATA;
class PL_EFFECT;
struct BtlLinePrim;
struct BtlTalk;
struct HitAttributeRequest;

struct BtlObjectServices {
    // Effect manager: a reset effect object goes back to it.
    void (*effectTakeBack)(PL_EFFECT& effect) = nullptr;
    // Hit resolution's answer for an effect object's hit query.
    int32_t (*effectQueryHitAttribute)(PL_EFFECT& effect, HitAttributeRequest& request) = nullptr;

    // HUD gauge record: round reset, life changes and the meter it holds
    // (none: 0).
    void (*gaugeResetRound)(BtlPcGauge& gauge) = nullptr;
    int32_t (*gaugeChangeLife)(BtlPcGauge& gauge, int32_t amount, int32_t direction, int32_t rated) = nullptr;
    int32_t (*gaugeAmount)(const BtlPcGauge& gauge) = nullptr;

    // Character data: the motion refresh after a fighter's animation was
    // reset.
    void (*refreshMotion)(CHARA_DATA& object) = nullptr;

    // Character loader: removes the fighter's command and move lists from
    // the battle VM by their names and frees them.
    void (*releasePlayerScripts)(PLAYER_DATA& player) = nullptr;

    // Release of owned objects whose types belong to their owners.
    void (*releaseLinePrim)(BtlLinePrim* line) = nullptr;
    void (*releaseMoveNameTable)(MoveNameTable* table) = nullptr;
};

extern BtlObjectServices g_BtlObjectServices;
