// The boot's caution step and logo sequence, which scene 10 runs before the
// title: a table of at most eight full-screen logos from
// "grpdat/BootLogo/boot_logo.csv" (section "jp"), each fading in from black
// over 30 frames, held, and fading out over its last 30, with a sound on
// frame 30. Decide shortens a logo once its skip-from frame has passed, or at
// once when the logos were seen on an earlier run.
//
// The caller counts the logo frame: scene 10 raises g_BootLogo.frame by one
// after every step.
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"

constexpr int32_t kBootLogoEntries = 8;
constexpr int32_t kBootLogoPathSize = 64;
constexpr int32_t kBootLogoFadeFrames = 30;
// A logo ends this many frames after its duration.
constexpr int32_t kBootLogoTailFrames = 8;
// The skip jump that ends the whole sequence on decide.
constexpr int32_t kBootLogoSkipEndsAll = 65565;
// The boot-seen value once the logos ran to their end on some run.
constexpr int32_t kBootLogosSeen = 2;
// Entered-value bit of scene 10 that shows the caution step again.
constexpr int32_t kBootEnteredCautionAgain = 0x80;

struct BootLogoEntry {
    char picture[kBootLogoPathSize] = {};
    int32_t duration = 0;
    int32_t skipFrom = 0;
    int32_t skipJump = 0;
    int32_t sound = -1;
};

struct BootLogoState {
    BootLogoEntry entries[kBootLogoEntries];
    int32_t index = 0;
    int32_t frame = 0;
    DxTexHandle texture = nullptr;
    int32_t restart = 0;
    int32_t skipping = 0;
    uint8_t skipAll = 0;
    // The caution step's calls and whether it ran since the last reset.
    int32_t cautionCalls = 0;
    int32_t cautionShown = 0;
    // Kept with the system save: kBootLogosSeen once a sequence ended.
    int32_t seen = 0;
};
extern BootLogoState g_BootLogo;

// Reads the table into the eight entries (all cleared first). A missing file
// or section leaves them empty, so the sequence ends on its first step.
void BootLogo_ReadTable();
// One frame of the caution step: 1 once it is over. The build banner shows
// only from its third call on.
int32_t BootCaution_Step();
// One frame of the logos: 1 once the sequence has ended.
int32_t BootLogo_Step();
// The cover's alpha over the current logo at its frame.
int32_t BootLogo_CoverAlpha(int32_t frame, int32_t duration);
// Restarts the sequence and enters scene 10.
void BootLogo_Start();
void BootLogo_ReleaseTexture();
bool BootLogo_CanSkip();
bool BootLogo_WasSeen();
void BootLogo_MarkSeen();
// Scene 10's entered value: bit 0x80 shows the caution again; the bits 0xF0
// are removed and the rest is returned.
int32_t BootCaution_SetEntered(int32_t entered);

// Start values (process start; tests).
void BootLogo_Reset();
