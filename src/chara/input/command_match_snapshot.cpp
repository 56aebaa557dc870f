/*
 * Saves and restores the last command match through one shared visitor, so both directions handle
 * the same words in the same order.
 */
#include "chara/input/fighter_commands.h"
#include "files/snapshot_archive.h"

namespace {

constexpr auto kVisitCommandMatch = [](auto& ar, auto& match) {
    ar.Int(match.lastButtons);
    ar.Int(match.commandIndex);
    ar.Int(match.forced);
};

}  // namespace

size_t BtlCommandMatch_Save(uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitCommandMatch, g_BtlCommandMatch);
}
size_t BtlCommandMatch_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitCommandMatch, g_BtlCommandMatch);
}
