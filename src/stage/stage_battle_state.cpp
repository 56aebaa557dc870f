/*
 * Holds the script-set stage colours and the stage clock as plain globals, and writes and reads
 * them as two separate snapshot blocks. The stage objects are not part of either block; only the
 * reset reloads them.
 */
#include "stage/stage_battle_state.h"

#include "files/snapshot_archive.h"
#include "stage/stage_objects.h"

BtlBgColours g_BtlBgColours;
int32_t g_BtlBgClock = 0;

namespace {
// Saving and loading share this visitor, so both keep the same field order; reordering the lines
// changes the layout of the block.
constexpr auto kVisitColours = [](auto& ar, auto& colours) {
    ar.Int(colours.charaTint);
    ar.Int(colours.stageColour);
    ar.Int(colours.specular);
};
}  // namespace

void BtlBg_ResetEffects() {
    g_BtlBgColours = BtlBgColours{};
    g_BtlBgClock = 0;
    BtlBg_ReloadObjects();
}

void BtlBg_SetStageColour(uint32_t colour) { g_BtlBgColours.stageColour = colour; }
void BtlBg_SetSpecular(uint32_t colour) { g_BtlBgColours.specular = colour; }

size_t BtlBg_SaveState(uint8_t* out, size_t room) { return Snap_Save(out, room, kVisitColours, g_BtlBgColours); }
size_t BtlBg_LoadState(const uint8_t* in, size_t size) { return Snap_Load(in, size, kVisitColours, g_BtlBgColours); }
size_t BtlBg_SaveClock(uint8_t* out, size_t room) { return Snap_Save(out, room, kSnapVisitInt, g_BtlBgClock); }
size_t BtlBg_LoadClock(const uint8_t* in, size_t size) { return Snap_Load(in, size, kSnapVisitInt, g_BtlBgClock); }
