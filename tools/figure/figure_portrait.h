// A character's portraits painted from a figure's pose: the select screen's
// face, the talk scenes' standing pictures and the battle cockpit's portrait
// sheet.
#pragma once
#include <string>

#include "figure_palette.h"
#include "figure_pose.h"
#include "gfx/image_pixels.h"
#include "picture_cuts.h"

// The select face: 256 x 384, the whole figure as large as it fits standing
// on the bottom edge of a dark plate (the select cell shows its top half).
ImagePixels FigurePortrait_Face(const Figure& figure, const FigurePose& pose, const FigurePalette& layout,
                                const BmpCutPalette& palette);

// A talk scene's standing picture: 360 x 600, the whole figure as large as
// it fits standing on the bottom edge of a see-through picture.
ImagePixels FigurePortrait_Talk(const Figure& figure, const FigurePose& pose, const FigurePalette& layout,
                                const BmpCutPalette& palette);

// The cockpit sheet, 256 x 256: the bust for the left side in rows 0-111
// facing the screen's centre and fading towards it, the same mirrored for
// the right side in rows 112-223, a 128 x 16 name plate for each side at row
// 224 lettered with `name`, a 32 x 16 icon at (64, 240) and the 6 x 16
// pips of a per-character gauge at (0, 240) empty, (8, 240) lit and
// (16, 240) pending.
ImagePixels FigurePortrait_Cockpit(const Figure& figure, const FigurePose& pose, const FigurePalette& layout,
                                   const BmpCutPalette& palette, const std::string& name);

// The online lists' dot face: size x size palette indices (0 is clear), the
// head and the top of the shoulders of the pose, the head about three
// quarters of the height, facing right.
IndexPicture FigurePortrait_DotFace(const Figure& figure, const FigurePose& pose, const FigurePalette& layout, int size);
