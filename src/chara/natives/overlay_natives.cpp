// The natives of "BMvEff" that dress a move up: the after-images and the
// aura of the fighter behind the current object, and the line primitive of
// the current object itself.
#include <algorithm>
#include <iterator>

#include "chara/effects/after_images.h"
#include "chara/effects/aura.h"
#include "chara/natives/effect_native_args.h"
#include "chara/effects/line_prim.h"
#include "chara/effects/overlay_steps.h"
#include "chara/natives/script_current.h"
#include "chara/objects/battle_object.h"
#include "script/slot_readers.h"
#include "sqbind/sqbind.h"
#include "sprite/chara_data_set.h"

namespace {

// How many parameter words LinePrim_SetTypeParam reads from the script and copies to the line.
constexpr int32_t kLineParams = 5;

// Integers are accepted too, so a script may write a width as 8 or 8.0; any other type gives the
// fallback.
float FloatSlot(const sqbind::Object& table, const char* name, float fallback) {
    const sqbind::Object value = table.GetSlot(name);
    if (value.GetType() == OT_FLOAT || value.GetType() == OT_INTEGER) return float(value.ToFloat());
    return fallback;
}

// After-images and aura are kept on the owning player, so a script running for an object it
// created still acts on that player's effects.
PLAYER_DATA* CurrentOwner() {
    CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? object->GetOwnerPlayer() : nullptr;
}

// A type-1 after-image started again while type 1 runs keeps its images.
int32_t PcAfterImage_Set(sqbind::Object params) {
    PLAYER_DATA* owner = CurrentOwner();
    // A non-table argument and a table without a type both end as -1, and the call returns before
    // the running effect is touched.
    const int32_t type = EffIsTable(params) ? Sqrat_GetIntSlot(params, "type", -1) : -1;
    if (!owner || type == -1) return 0;
    AfterImageSettings settings;
    settings.mode = type;
    settings.life = Sqrat_GetIntSlot(params, "range", 60);
    // ClearAfterImages stores interval 0 to stop the effect, so the script's delay is raised to at
    // least 1: a delay of 0 becomes 1.
    settings.interval = std::max(Sqrat_GetIntSlot(params, "delay", 1), 1);
    settings.blend = Sqrat_GetIntSlot(params, "blendmode", 0);
    // The default -1 becomes 0xFFFFFFFF, the same colour ClearAfterImages puts back.
    settings.colour = uint32_t(Sqrat_GetIntSlot(params, "color", -1));
    Afterimage_Setup(owner->afterImage, settings);
    return 1;
}

// Stops taking images; keep 0 also drops those on screen.
int32_t ClearAfterImages(bool keep) {
    PLAYER_DATA* owner = CurrentOwner();
    // With no owner there is nothing to clear and the answer is still 1, whereas PcAfterImage_Set
    // answers 0.
    if (!owner) return 1;
    AfterImageState& record = owner->afterImage;
    if (!keep) Afterimage_Reset(record);
    // These three are set by hand because Afterimage_Reset is skipped when images are kept; the
    // rest of the record then stays as it was.
    record.interval = 0;
    record.blend = 0;
    record.colour = 0xFFFFFFFFu;
    return 1;
}

int32_t PcAfterImage_Clear() { return ClearAfterImages(false); }
int32_t PcAfterImage_ClearEx(int32_t keep) { return ClearAfterImages(keep != 0); }

int32_t PcAuraEffect_Set(sqbind::Object params) {
    PLAYER_DATA* owner = CurrentOwner();
    if (!owner || !owner->auraEffect) return 0;
    BtlAura& aura = *owner->auraEffect;
    // The old aura ends before the arguments are checked, so a call without a table or without a
    // type stops it, starts nothing and answers 0.
    Aura_Reset(aura);
    if (!EffIsTable(params)) return 0;
    AuraSettings settings;
    settings.mode = Sqrat_GetIntSlot(params, "type", -1);
    if (settings.mode == -1) return 0;
    settings.maxCount = Sqrat_GetIntSlot(params, "time", 60);
    settings.front = Sqrat_GetIntSlot(params, "priotype", 0);
    settings.power = FloatSlot(params, "power", 1.0f);
    settings.blend = Sqrat_GetIntSlot(params, "blendmode", 0);
    settings.period = Sqrat_GetIntSlot(params, "delay", 60);
    // The slot reader works in int32_t, so the colour goes in as a signed number and is cast back
    // below with the same bits.
    const int32_t black = int32_t(0xFF000000u);
    settings.colour = uint32_t(Sqrat_GetIntSlot(params, "color", black));
    settings.colourB = uint32_t(Sqrat_GetIntSlot(params, "colorB", black));
    settings.charaColour = uint32_t(Sqrat_GetIntSlot(params, "color_chara", black));
    Aura_Start(aura, settings);
    return 1;
}

int32_t PcAuraEffect_Clear() {
    PLAYER_DATA* owner = CurrentOwner();
    if (!owner || !owner->auraEffect) return 0;
    Aura_Reset(*owner->auraEffect);
    return 1;
}

// A new line primitive replaces the object's old one; it starts at the
// object's visible position.
int32_t LinePrim_Set(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return 1;
    // The old line has to go first, because its pointer is overwritten at the end of this
    // function.
    Chara_ReleaseLinePrim(*object);
    auto* line = new BtlLinePrim;
    // Resetting comes before the slots are read, so that it cannot wipe the script's values.
    BtlLinePrim_Reset(*line, int32_t(BtlObjRef_Of(object)));
    line->mode = Sqrat_GetIntSlot(params, "type", 0);
    line->drawType = Sqrat_GetIntSlot(params, "drawtype", 0);
    BtlLinePrim_Resize(*line, Sqrat_GetIntSlot(params, "delay", 2));
    line->width = FloatSlot(params, "width", 8.0f);
    line->pattern = EffResolvePattern(params.GetSlot("pattern"), *object, 0);
    line->part = Sqrat_GetIntSlot(params, "parts", -1);
    line->uvMode = Sqrat_GetIntSlot(params, "uv", 0);
    line->wrapMode = Sqrat_GetIntSlot(params, "wrap", 0);
    line->dataSet = object->dataSet;
    // Only draw type 0 with a data set and a pattern of 0 or higher gets an animation. The pattern
    // is left pending at frame 0 and one step is run at once, so the line need not wait for a
    // later update; the events of that step are not used.
    if (line->dataSet && line->drawType == 0 && line->pattern >= 0) {
        line->anim.data = line->dataSet->data.patterns;
        line->anim.pendingPattern = line->pattern;
        line->anim.pendingFrame = 0;
        Kdx6StepEvents events;
        KDX6_FrameStep(&line->anim, &events);
    }
    // The head is placed before BtlLinePrim_PushHead, so the first point pushed is the object's
    // position and not the reset one.
    line->head.x = EffVisibleX(*object);
    line->head.y = EffVisibleY(*object);
    line->head.z = object->posZ;
    BtlLinePrim_PushHead(*line);
    object->linePrim = line;
    return 1;
}

int32_t LinePrim_SetTypeParam(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !object->linePrim) return 0;
    BtlLinePrim& line = *object->linePrim;
    const bool table = EffIsTable(params);
    // A missing or negative type keeps the line's current mode.
    const int32_t type = table ? Sqrat_GetIntSlot(params, "type", -1) : -1;
    if (type >= 0) line.mode = type;
    // The parameters are replaced as a whole, not merged: all five are copied from this zeroed
    // array, so a call without a table sets each of them to 0.
    int32_t values[kLineParams] = {};
    if (table) EffReadIntArray(params.GetSlot("param"), values, kLineParams);
    std::copy(std::begin(values), std::end(values), line.params);
    return 1;
}

}  // namespace

void OverlayNatives_Bind(sqbind::Table& table) {
    table.Func("PcAfterImage_Set", PcAfterImage_Set)
        .Func("PcAfterImage_Clear", PcAfterImage_Clear)
        .Func("PcAfterImage_ClearEx", PcAfterImage_ClearEx)
        .Func("PcAuraEffect_Set", PcAuraEffect_Set)
        .Func("PcAuraEffect_Clear", PcAuraEffect_Clear)
        .Func("LinePrim_Set", LinePrim_Set)
        .Func("LinePrim_SetTypeParam", LinePrim_SetTypeParam);
}
