// The graphics half of the system information report: the driver's own
// texts (vendor and renderer, version), the display mode and the device's
// limits, handed to the report's getters.
#pragma once

// Reads them from the running device (on the drawing thread, with the device
// made).
void Gfx_RegisterDisplayInfo();
// Reads them before the game has a window, through a context made for the
// question (the launcher's report).
void Gfx_ProbeDisplayInfo();
