// What the whole-game runs of the replay list share: a slot file written
// before the list opens, the way from the main menu into the list ("Versus",
// "Replays", from support/replay_list_walk.h), and counts of lettering and of changed pixels in screenshots.
#pragma once
#include <cstdint>

#include <gtest/gtest.h>

#include "files/disk_file.h"
#include "files/disk_path.h"
#include "gfx/image_file.h"
#include "menu/main_menu.h"
#include "replay/replay_save_flow.h"
#include "replay/replay_slots.h"
#include "replay_slot_samples.h"
#include "shell/scene_state.h"
#include "shell/settings_file.h"
#include "support/game_run.h"
#include "support/replay_list_walk.h"

inline bool InScene(int32_t scene) { return g_SceneState.scene == scene; }

// Bright pixels of the rectangle: lettering.
inline int32_t Lettered(const ImagePixels& shot, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    int32_t n = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) n += (shot.argb[size_t(y) * size_t(shot.width) + size_t(x)] & 0xFF) > 200;
    return n;
}

// Pixels of the rectangle that differ between two pictures.
inline int32_t Differing(const ImagePixels& a, const ImagePixels& b, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    int32_t n = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            const size_t at = size_t(y) * size_t(a.width) + size_t(x);
            n += (a.argb[at] & 0xFFFFFF) != (b.argb[at] & 0xFFFFFF);
        }
    return n;
}

inline void WriteReplaySlots(const ReplaySlotSampleOptions& options) {
    ReplaySlots slots;
    ReplaySlotSample_Fill(slots, options);
    SaveFolder_Ensure();
    ASSERT_TRUE(DiskFile_WriteWhole(DiskPath_Locate(ReplaySaveFlow_FilePath(), DiskPathUse::Write), slots.Data(),
                                    kReplaySlotFileBytes));
}

