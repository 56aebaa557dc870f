// The cockpit's part of the battle-state snapshot: its own words, the
// animation manager, then each element that exists in the cockpit's element
// order. The cockpit holds its animations, which cannot be copied: the block
// is read in place.
#include "battle/hud/cockpit.h"

#include <initializer_list>

#include "battle/hud/cockpit_life_gauge.h"
#include "battle/hud/cockpit_player_info.h"
#include "battle/hud/cockpit_portrait.h"
#include "battle/hud/cockpit_round_info.h"
#include "battle/hud/cockpit_sp_meter.h"
#include "battle/hud/cockpit_win_count.h"
#include "files/snapshot_archive.h"

namespace {

template <class Ar, class Cockpit>
void VisitCockpit(Ar& ar, Cockpit& c) {
    ar.Fields(c.displayState, c.fadeMode);
    ar.Float(c.slide);
    ar.Fields(c.level, c.level2, c.fadeCounter);
    ar.Flag(c.levelDone[0]);
    ar.Flag(c.levelDone[1]);
    ar.Fields(c.triggerTimer, c.loaded, c.kind, c.upperLayer, c.previousUpperLayer, c.baseLayer, c.meterLayer);
    ar.Block(
        c.animations,
        [](const CPaniData_AnimeManager& m, uint8_t* out, size_t room) { return m.SaveState(out, room); },
        [](CPaniData_AnimeManager& m, const uint8_t* in, size_t size) { return m.LoadState(in, size); });
    c.ForEachElement([&](auto& element) { element.VisitState(ar); });
}

// A presence byte, then the cockpit. A snapshot taken with a cockpit cannot
// be read without one, and the other way round: both sides of a battle
// either have one or not.
template <class Ar, class Cockpit>
void VisitCockpitBlock(Ar& ar, Cockpit* cockpit) {
    if (ar.Present(cockpit != nullptr) != (cockpit != nullptr)) return ar.Fail();
    if (cockpit) VisitCockpit(ar, *cockpit);
}

}  // namespace

size_t CBattleCockpit::SaveState(uint8_t* out, size_t room) const {
    SnapWriter ar(out, room);
    VisitCockpit(ar, *this);
    return ar.Failed() ? 0 : ar.Position();
}

size_t CBattleCockpit::LoadState(const uint8_t* in, size_t size) {
    SnapReader ar(in, size);
    VisitCockpit(ar, *this);
    return ar.Failed() ? 0 : ar.Position();
}

size_t BtlCockpit_Save(uint8_t* out, size_t room) {
    SnapWriter ar(out, room);
    VisitCockpitBlock(ar, static_cast<const CBattleCockpit*>(BtlCockpit_Get()));
    return ar.Failed() ? 0 : ar.Position();
}

size_t BtlCockpit_Load(const uint8_t* in, size_t size) {
    SnapReader ar(in, size);
    VisitCockpitBlock(ar, BtlCockpit_Get());
    return ar.Failed() ? 0 : ar.Position();
}
