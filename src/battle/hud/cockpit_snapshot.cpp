// The cockpit's part of the battle-state snapshot: its own words (the slide
// as the float's bytes in little-endian order), the animation manager, then
// each element that exists in the cockpit's element order.
#include "battle/hud/cockpit.h"
#include "battle/hud/cockpit_life_gauge.h"
#include "battle/hud/cockpit_player_info.h"
#include "battle/hud/cockpit_portrait.h"
#include "battle/hud/cockpit_round_info.h"
#include "battle/hud/cockpit_sp_meter.h"
#include "battle/hud/cockpit_win_count.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"

namespace {

constexpr size_t kCockpitWordsBytes = 54;

}  // namespace

size_t CBattleCockpit::SaveState(uint8_t* out, size_t room) const {
    ByteWriter head(out, room);
    for (const int32_t v : {displayState, fadeMode}) head.BeI32(v);
    head.LeF32(slide);
    for (const int32_t v : {level, level2, fadeCounter}) head.BeI32(v);
    head.U8(levelDone[0] ? 1 : 0);
    head.U8(levelDone[1] ? 1 : 0);
    for (const int32_t v : {triggerTimer, loaded, kind, upperLayer, previousUpperLayer, baseLayer, meterLayer})
        head.BeI32(v);
    if (head.Failed()) return 0;
    const size_t manager = animations.SaveState(out + kCockpitWordsBytes, room - kCockpitWordsBytes);
    if (manager == 0) return 0;
    const size_t used = kCockpitWordsBytes + manager;
    ByteWriter rest(out + used, room - used);
    ForEachElement([&](const IBCockpit_Interface& element) { element.SaveState(rest); });
    return rest.Failed() ? 0 : used + rest.Position();
}

size_t CBattleCockpit::LoadState(const uint8_t* in, size_t size) {
    ByteReader head(in, size);
    for (int32_t* v : {&displayState, &fadeMode}) *v = head.BeI32();
    slide = head.LeF32();
    for (int32_t* v : {&level, &level2, &fadeCounter}) *v = head.BeI32();
    levelDone[0] = head.U8();
    levelDone[1] = head.U8();
    for (int32_t* v : {&triggerTimer, &loaded, &kind, &upperLayer, &previousUpperLayer, &baseLayer, &meterLayer})
        *v = head.BeI32();
    if (head.Failed()) return 0;
    const size_t manager = animations.LoadState(in + kCockpitWordsBytes, size - kCockpitWordsBytes);
    if (manager == 0) return 0;
    const size_t used = kCockpitWordsBytes + manager;
    ByteReader rest(in + used, size - used);
    ForEachElement([&](IBCockpit_Interface& element) { element.LoadState(rest); });
    return rest.Failed() ? 0 : used + rest.Position();
}

size_t BtlCockpit_Save(uint8_t* out, size_t room) {
    if (room < 1) return 0;
    const CBattleCockpit* cockpit = BtlCockpit_Get();
    out[0] = cockpit ? 1 : 0;
    if (!cockpit) return 1;
    const size_t n = cockpit->SaveState(out + 1, room - 1);
    return n == 0 ? 0 : 1 + n;
}

size_t BtlCockpit_Load(const uint8_t* in, size_t size) {
    if (size < 1) return 0;
    CBattleCockpit* cockpit = BtlCockpit_Get();
    // A snapshot taken with a cockpit cannot be read without one, and the
    // other way round: both sides of a battle either have one or not.
    if ((in[0] == 1) != (cockpit != nullptr) || in[0] > 1) return 0;
    if (!cockpit) return 1;
    const size_t n = cockpit->LoadState(in + 1, size - 1);
    return n == 0 ? 0 : 1 + n;
}
