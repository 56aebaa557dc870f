// The graphics half of the system information report: the driver's own
// texts (vendor and renderer, version) and the display mode, read once the
// device exists and handed to the report's getters.
#pragma once

// Reads the driver's texts (on the drawing thread, with the device made) and
// registers them with the system information report.
void Gfx_RegisterDisplayInfo();
