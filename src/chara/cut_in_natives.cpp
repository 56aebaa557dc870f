// The natives of "BMvEff" that start and end the cut-ins of the current
// object's side. The cut-in drawer steps the requests; these only queue them
// and cut them short.
#include <algorithm>

#include "chara/cut_in.h"
#include "chara/effect_native_args.h"
#include "chara/script_current.h"
#include "script/slot_readers.h"
#include "sqbind/sqbind.h"

namespace {

constexpr int32_t kEraseOutFrames = 30;  // an erased hold still fades out over this many frames

// "time": an array gives the three phase lengths, a number the hold alone.
void ReadTimes(const sqbind::Object& time, BtlCutInRequest& request) {
    if (time.GetType() == OT_INTEGER) {
        request.phaseLength = {0, int32_t(time.ToInt()), 0};
        return;
    }
    int32_t lengths[3] = {0, 0, 0};
    if (EffReadIntArray(time, lengths, 3)) request.phaseLength = {lengths[0], lengths[1], lengths[2]};
}

int32_t CutInProc_Set(sqbind::Object params) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return 1;
    BtlCutInRequest request;
    request.Init(object->side);
    ReadTimes(params.GetSlot("time"), request);
    const char* move = Sqrat_GetStringSlot(params, "cutin_mv");
    request.name = move ? move : "Mv_CutinGrp";
    request.Restart();
    g_BtlCutInList.requests.push_back(request);
    return 1;
}

// The side's cut-ins end: a hold fades out over at most 30 frames, any
// other phase ends now.
int32_t CutInProc_Erase(sqbind::Object) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 1;
    for (BtlCutInRequest& request : g_BtlCutInList.requests) {
        if (request.side != object->side) continue;
        if (request.phase == kCutInHold)
            request.phaseLength[kCutInFadeOut] = std::min(request.phaseLength[kCutInFadeOut], kEraseOutFrames);
        else
            request.remaining = 0;
    }
    return 1;
}

}  // namespace

void CutInNatives_Bind(sqbind::Table& table) {
    table.Func("CutInProc_Set", CutInProc_Set).Func("CutInProc_Erase", CutInProc_Erase);
}
