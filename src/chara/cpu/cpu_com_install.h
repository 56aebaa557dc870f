// Puts the CPU opponent into the battle: its script family on the battle VM
// and its entries of the fighters' input services (the decision, the chosen
// skill command and its restore) and of the motion services (the air and
// ground recovery answers).
#pragma once
#include <cstdint>

class CHARA_DATA;

// What the CPU opponent asks of the battle rule and the HUD: the mode's CPU
// level (none: 4, the strongest), the difficulty ramp index (none: -1), and
// a fighter's SP gauge value and maximum (none: false, the gauge percent
// of its status block is then 0).
struct BtlComServices {
    int32_t (*cpuLevel)() = nullptr;
    int32_t (*rampIndex)() = nullptr;
    bool (*spGauge)(const CHARA_DATA& fighter, int32_t& value, int32_t& maximum) = nullptr;
};
void BtlCom_SetServices(const BtlComServices& services);
const BtlComServices& BtlCom_Services();

struct FighterInputServices;
// Fills the CPU entries of a fighters' input table.
void BtlCom_FillInputServices(FighterInputServices& services);

// Registers the script family and adds the CPU entries to the fighters'
// input services and the recovery answers of the motion services in place.
void BtlCom_InstallServices();
