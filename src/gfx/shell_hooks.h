// Connects the graphics layer to the shell: the frame step's drawing, flush
// and present, the display changes and device resets of the main loop, and
// the device's start and end.
#pragma once

void Gfx_RegisterShellHooks();

// The screen-target set and the shadow layer, made once the device exists
// and released before it goes.
void Gfx_CreateScreenResources();
void Gfx_ReleaseScreenResources();
