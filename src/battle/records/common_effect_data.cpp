#include "battle/records/common_effect_data.h"

#include "chara/objects/object_pools.h"
#include "chara/state/battle_setup.h"
#include "files/dx_file.h"
#include "platform/os/log.h"
#include "sprite/chara_data_set.h"

namespace {
constexpr uint8_t kCommonEffectSide = 255;
// The palette file beside the project ("effect.pal"): the effects are
// painted in palette indices, and without it every colour is clear.
constexpr const char* kCommonEffectPaletteBase = "./data/effect";
}  // namespace

int32_t BtlEffect_LoadCommonData() {
    CCharaDataSet* set = CharaDataSetTable_Get(kCommonEffectDataSet);
    set->palette.colour = -1;
    set->palette.slot = -1;
    if (!DxFile_Exists(kCommonEffectPath)) {
        Log_Line("common effect data: file not found: %s", kCommonEffectPath);
        return 1;
    }
    // Loading the palettes selects their first colour, the only one the
    // common effects have.
    if (!set->Load(kCommonEffectPath, false) || !set->LoadPalettes(kCommonEffectPaletteBase) || !set->Rebuild()) {
        Log_Line("common effect data: cannot load %s", kCommonEffectPath);
        return 1;
    }
    BtlCharaInitParam placement;
    placement.dataSet = set;
    placement.side = kCommonEffectSide;
    placement.humanPlayer = 1;
    placement.life = 0;
    placement.ApplyTo(g_BtlStandalonePlayer);
    return 1;
}

void BtlEffect_ReleaseCommonData() {
    CCharaDataSet* set = CharaDataSetTable_Get(kCommonEffectDataSet);
    set->Release();
    set->paletteTexture.ReleaseTexture();
}
