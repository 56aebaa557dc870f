// Puts the CPU opponent into the battle: its script family on the battle VM
// and its entries of the fighters' input services (the decision, the chosen
// skill command and its restore) and of the motion services (the air and
// ground recovery answers).
#pragma once
#include <cstdint>

class CHARA_DATA;

// What the CPU opponent asks of the battle rule: the mode's CPU level (none:
// 4, the strongest) and, in single play outside Survival, the difficulty
// ramp index (none: -1). The gauge percent of its status block reads the
// fighter's SP gauge through the gauge natives' services.
struct BtlComServices {
    int32_t (*cpuLevel)() = nullptr;
    int32_t (*rampIndex)() = nullptr;
};
void BtlCom_SetServices(const BtlComServices& services);

class CBtlComDat_Reader;
// The reader's difficulty for the mode, set before each of its updates: the
// CPU level; lessons take the data as written (no adjusting); training, the
// modes outside single play and Survival have no ramp, the rest of single
// play asks for it.
void BtlCom_SetDifficulty(CBtlComDat_Reader& reader);
const BtlComServices& BtlCom_Services();

struct FighterInputServices;
// Fills the CPU entries of a fighters' input table.
void BtlCom_FillInputServices(FighterInputServices& services);

// Registers the script family and adds the CPU entries to the fighters'
// input services and the recovery answers of the motion services in place.
void BtlCom_InstallServices();
