// The description of one stage's pictures that talvorin-stage-art reads.
// One statement per line; '#' starts a comment; colours are 0xRRGGBB.
//
//   folder <name>
//       the stage's folder under bg/ (bg65535 for the common background)
//   layers <layer>...
//       the painted layers the stage uses, of sky, far, mid, floor, near
//   grade <multiply> <add> <saturation>
//       the time of day: every painted pixel is multiplied, then added to,
//       then pulled towards its grey by 1 - saturation (1 keeps the colour)
//   specular <base> <highlight> [<lamp x> <lamp width>]...
//       the specular strip: row 1 the base colour, row 0 the highlight,
//       across the stage's 2560 pixels; a lamp is a spot where row 0 runs
//       brighter by its width
//   blur <edge> <centre>
//       the blur-alpha strip: its first channel from <edge> at the stage's
//       ends to <centre> in its middle (0-255)
//   thumbnail <n>
//       the stage select's thumbnail number (the stage list's StageSelTex,
//       1-99): the graded layers as the battle shows them, 256 x 144
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct StageLamp {
    int32_t x = 0;
    int32_t width = 0;
};

struct StageArtDescription {
    std::string folder;
    std::vector<std::string> layers;
    uint32_t multiply = 0xFFFFFF;
    uint32_t add = 0;
    double saturation = 1.0;
    bool hasSpecular = false;
    uint32_t specularBase = 0;
    uint32_t specularHighlight = 0;
    std::vector<StageLamp> lamps;
    bool hasBlur = false;
    int32_t blurEdge = 0;
    int32_t blurCentre = 0;
    int32_t thumbnail = 0;  // 0: none
};

// Parses the text; false with "line N: ..." in error when it breaks the
// format (an unknown statement or layer, a number that is none, no folder).
bool StageArtDescription_Parse(const std::string& text, StageArtDescription* out, std::string* error);
