// The texture-format table of the launcher's system report: one line per
// format of a fixed list, its name and what this graphics layer can make of
// it: (F)ull-screen display and back buffer, (T)exture, (D)epth-stencil
// surface, (R)ender-target texture, "-" for each it cannot.
#pragma once
#include <cstdint>
#include <string>

// Appends the header and the lines (CR LF ended) for a desktop in displayFormat.
void Launcher_AppendTextureFormats(int32_t displayFormat, std::string* text);
