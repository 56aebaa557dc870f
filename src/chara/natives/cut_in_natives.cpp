// The natives of "BMvEff" that start and end the cut-ins and screen fades of
// the current object's side. The cut-in drawer steps the requests and owns
// the fade slots; these only queue requests, fill slots and cut them short.
#include <algorithm>

#include "chara/effects/cut_in.h"
#include "chara/natives/effect_native_args.h"
#include "chara/natives/script_current.h"
#include "script/slot_readers.h"
#include "sqbind/sqbind.h"

namespace {

constexpr int32_t kEraseOutFrames = 30;  // an erased hold still fades out over this many frames
constexpr int32_t kFadeKinds = 3;
const char* const kCutInBackground = "bg00";

BtlCutInRequest* FadeSlot(int32_t kind) {
    auto* slot = BtlCutInDrawer_Services().fadeSlot;
    return kind >= 0 && kind < kFadeKinds && slot ? slot(kind) : nullptr;
}

// A hold fades out over at most 30 frames; any other phase ends now.
void CutShort(BtlCutInRequest& request) {
    if (request.phase == kCutInHold)
        request.phaseLength[kCutInFadeOut] = std::min(request.phaseLength[kCutInFadeOut], kEraseOutFrames);
    else
        request.remaining = 0;
}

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
    // "erasetype" is the id the cut-in effect object starts with (its script
    // reads it to choose how it leaves); "bgtype" 1 darkens the battle at
    // half strength behind the cut-in.
    request.param = Sqrat_GetIntSlot(params, "erasetype", 1);
    request.mode = Sqrat_GetIntSlot(params, "bgtype", 0);
    request.Restart();
    BtlCutInList_Enqueue(g_BtlCutInList, request);
    return 1;
}

int32_t CutInProc_Erase(sqbind::Object) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 1;
    for (BtlCutInRequest& request : g_BtlCutInList.requests)
        if (request.side == object->side) CutShort(request);
    return 1;
}

int32_t CutInProc_SetResourceView(sqbind::Object params) {
    if (!EffIsTable(params)) return 0;
    const bool shown = Sqrat_GetIntSlot(params, "mode", 1) == 1;
    for (CPaniData_AnimeManager& list : g_BtlCutInList.animations)
        if (CPaniData_Anime* background = list.GetAnime(kCutInBackground)) background->visible = shown ? 1 : 0;
    return 1;
}

void FadeProc_SetRenderFlag(int32_t on) {
    if (auto* set = BtlCutInDrawer_Services().setFadeRenderFlag) set(on != 0);
}

// Every call numbers a request, even one that fills no slot.
int32_t FadeProc_Set(sqbind::Object params) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    BtlCutInRequest request;
    request.Init(object ? object->side : 0);
    if (!EffIsTable(params)) return 1;
    const int32_t kind = Sqrat_GetIntSlot(params, "type", 0);
    request.color = uint32_t(Sqrat_GetIntSlot(params, "color", 0));
    ReadTimes(params.GetSlot("time"), request);
    request.Restart();
    // The slot keeps its kind, layer and black-out.
    if (BtlCutInRequest* slot = FadeSlot(kind)) {
        request.mode = slot->mode;
        request.layer = slot->layer;
        request.owner = slot->owner;
        *slot = request;
    }
    return 1;
}

int32_t FadeProc_Erase(sqbind::Object params) {
    ++g_BtlCutInSerial;
    if (!EffIsTable(params)) return 1;
    if (BtlCutInRequest* slot = FadeSlot(Sqrat_GetIntSlot(params, "type", 0))) CutShort(*slot);
    return 1;
}

}  // namespace

void CutInNatives_Bind(sqbind::Table& table) {
    table.Func("FadeProc_SetRenderFlag", FadeProc_SetRenderFlag)
        .Func("FadeProc_Set", FadeProc_Set)
        .Func("FadeProc_Erase", FadeProc_Erase)
        .Func("CutInProc_Set", CutInProc_Set)
        .Func("CutInProc_Erase", CutInProc_Erase)
        .Func("CutInProc_SetResourceView", CutInProc_SetResourceView);
}
