#include "rollback/btl_state.h"

#include <iterator>

#include "battle/camera/battle_camera.h"
#include "battle/hud/announce.h"
#include "battle/hud/cockpit.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "battle/loop/round_timer.h"
#include "battle/records/fighter_sp_gauges.h"
#include "battle/records/mode_info.h"
#include "battle/records/player_record.h"
#include "battle/records/win_marks.h"
#include "chara/battle_globals.h"
#include "chara/cpu/cpu_com.h"
#include "chara/effects/cut_in.h"
#include "chara/effects/effect_manager.h"
#include "chara/hits/hit_state.h"
#include "chara/loop/stop_time.h"
#include "chara/objects/player_snapshot.h"
#include "chara/objects/update_list.h"
#include "chara/state/pressure_meter.h"
#include "sound/sound_fades.h"
#include "sound/sync_rand.h"

namespace {

// One module's block: its writer and reader, each returning the bytes it
// used (0 for failure), and whether it is present in this kind of snapshot.
struct BtlStateBlock {
    size_t (*save)(uint8_t* out, size_t room);
    size_t (*load)(const uint8_t* in, size_t size);
    bool rollbackOnly;
};

size_t StopTimes_Save(uint8_t* out, size_t room) { return BtlStopTimeList_Save(g_BtlStopTimeList, out, room); }
size_t StopTimes_Load(const uint8_t* in, size_t size) { return BtlStopTimeList_Load(g_BtlStopTimeList, in, size); }
size_t SlowMotion_Save(uint8_t* out, size_t room) { return BtlSlowMotion_Save(g_BtlSlowMotion, out, room); }
size_t SlowMotion_Load(const uint8_t* in, size_t size) { return BtlSlowMotion_Load(g_BtlSlowMotion, in, size); }
size_t ModeInfo_Save(uint8_t* out, size_t room) { return BtlModeInfo_Serialize(g_BtlModeInfo, out, room); }
size_t ModeInfo_Load(const uint8_t* in, size_t size) { return BtlModeInfo_Deserialize(g_BtlModeInfo, in, size); }

// The blocks in snapshot order. Modules that the battle does not have yet
// take their place in this order as they arrive.
constexpr BtlStateBlock kBlocks[] = {
    {BtlPlayerPool_Save, BtlPlayerPool_Load, false},  // the 12 pooled fighters, in pool order
    {BtlSpGauges_Save, BtlSpGauges_Load, false},      // the pooled fighters' SP gauges, in pool order
    {BtlCharaUpdateList_Save, BtlCharaUpdateList_Load, false},  // the update list: its objects and their flags
    {BtlCamera_SaveState, BtlCamera_LoadState, false},  // the battle camera
    {BtlEffectLists_Save, BtlEffectLists_Load, false},  // the effect lists, the standalone object, the creation cursor
    {BtlRoundFlow_Serialize, BtlRoundFlow_Deserialize, false},  // the round's opening phases
    {BtlRoundFlow_SaveRepeat, BtlRoundFlow_LoadRepeat, false},  // the start-frames word and repeat-frame flag
    {BtlRoundIntroState_Save, BtlRoundIntroState_Load, false},  // whether the fighters may act yet
    {BtlExitRequest_Serialize, BtlExitRequest_Deserialize, false},  // the battle's exit request
    {ModeInfo_Save, ModeInfo_Load, false},            // the game-mode record with the battle rule
    {BtlAnnounce_SaveGlobal, BtlAnnounce_LoadGlobal, false},  // the announcements: round, fight, KO, winner
    {BtlCutInList_SaveGlobal, BtlCutInList_LoadGlobal, false},  // the cockpit's cut-in drawer: its request list
    {BtlCutInSerial_Save, BtlCutInSerial_Load, false},  // the cut-in drawer: the running request counter
    {BtlRoundState_Serialize, BtlRoundState_Deserialize, false},  // the round and match flow
    {BtlRoundFinishView_Save, BtlRoundFinishView_Load, false},  // the round finish step's views
    {BtlRoundTimer_Save, BtlRoundTimer_Load, false},  // the round timer
    {BtlHitState_Save, BtlHitState_Load, false},  // hit bookkeeping: the fighters' hit state, the combo records
    {BtlCockpit_Serialize, BtlCockpit_Deserialize, false},  // the cockpit, behind a presence byte
    {BtlWinMark_SaveGlobal, BtlWinMark_LoadGlobal, false},  // the win marks
    {SyncRand_SaveGlobal, SyncRand_LoadGlobal, false},  // the battle's synchronised random generator
    {PressureMeter_Save, PressureMeter_Load, false},  // the forward-pressure records, with the side records
    {BtlPcInfo_SaveBoth, BtlPcInfo_LoadBoth, false},  // the two per-side battle records, side 0 then side 1
    {SoundFades_Save, SoundFades_Load, false},  // the BGM fade, then the sound-effect fades
    {BtlSerials_Save, BtlSerials_Load, false},  // the move and animation serials, with the object serials
    {StopTimes_Save, StopTimes_Load, false},  // the stop-time list
    {BtlControlLock_Save, BtlControlLock_Load, false},  // the control lock
    {BtlTalkDemoFilter_Save, BtlTalkDemoFilter_Load, false},  // the talk-demo filter
    {SlowMotion_Save, SlowMotion_Load, false},  // the slow-motion table
    {CBtlCom_SaveAll, CBtlCom_LoadAll, false},  // the twelve CPU controllers, in slot order
};

}  // namespace

size_t BtlState_Save(bool rollback, uint8_t* out, size_t room) {
    size_t used = 0;
    for (const BtlStateBlock& block : kBlocks) {
        if (block.rollbackOnly && !rollback) continue;
        const size_t n = block.save(out + used, room - used);
        if (n == 0) return 0;
        used += n;
    }
    return used;
}

size_t BtlState_Load(bool rollback, const uint8_t* in, size_t size) {
    size_t used = 0;
    for (const BtlStateBlock& block : kBlocks) {
        if (block.rollbackOnly && !rollback) continue;
        const size_t n = block.load(in + used, size - used);
        if (n == 0) return 0;
        used += n;
    }
    return used;
}
