#include "chara/objects/object_snapshot_archive.h"
#include "chara/state/battle_flow_state.h"

namespace {

constexpr auto kVisitComboCorrections = [](auto& ar, auto& sides) {
    for (auto& correction : sides) {
        ar.Int(correction.current);
        ar.Int(correction.lastTiming);
    }
};

constexpr auto kVisitInputDisplays = [](auto& ar, auto& sides) {
    for (auto& display : sides) {
        for (auto& entry : display.entries) {
            ar.Int(entry.dir);
            ar.Ints(entry.buttons);
        }
        ar.Int(display.newest);
    }
};

}  // namespace

size_t BtlComboCorrection_Save(uint8_t* out, size_t room) {
    return Snap_Save(g_BtlComboCorrection, out, room, kVisitComboCorrections);
}
size_t BtlComboCorrection_Load(const uint8_t* in, size_t size) {
    return Snap_Load(g_BtlComboCorrection, in, size, kVisitComboCorrections);
}

size_t BtlInputDisplay_Save(uint8_t* out, size_t room) {
    return Snap_Save(g_BtlInputDisplay, out, room, kVisitInputDisplays);
}
size_t BtlInputDisplay_Load(const uint8_t* in, size_t size) {
    return Snap_Load(g_BtlInputDisplay, in, size, kVisitInputDisplays);
}
