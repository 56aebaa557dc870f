/*
 * Saves and loads two per-side globals, the combo corrections and the input displays. Each has one
 * visitor used in both directions, so the order of its calls is the record layout and must stay
 * the same for both.
 */
#include "chara/state/battle_flow_state.h"
#include "files/snapshot_archive.h"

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
        // Entries are stored by array position, not by age, so this index is needed to find the
        // latest input again.
        ar.Int(display.newest);
    }
};

}  // namespace

size_t BtlComboCorrection_Save(uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitComboCorrections, g_BtlComboCorrection);
}
size_t BtlComboCorrection_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitComboCorrections, g_BtlComboCorrection);
}

size_t BtlInputDisplay_Save(uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitInputDisplays, g_BtlInputDisplay);
}
size_t BtlInputDisplay_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitInputDisplays, g_BtlInputDisplay);
}
