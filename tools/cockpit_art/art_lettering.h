// The cockpit's lettering: bold stroked capitals and digits drawn as paths
// (no font file, so every machine paints the same pixels), each letter in
// two flat shades with a dark outline.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>

#include "art_canvas.h"

struct ArtLettering {
    double height = 10.0;  // cap height in pixels, outline not counted
    double stroke = 2.0;   // the letters' stroke width
    double outline = 1.0;  // the ink around the stroke (0: none)
    double slant = 0.0;    // leans the letters to the right by this share of their height
    double spacing = 0.0;  // pixels between letters past the stroke
    ArtRamp ramp;          // ink outlines; light the upper part, base the middle, dark the foot
};

// The text's width in pixels, outline included.
double Art_TextWidth(const std::string& text, const ArtLettering& style);
// Draws the text with its outline's top-left corner at (x, y). Characters
// the lettering has no shape for raise std::invalid_argument.
void Art_DrawText(cairo_t* cr, double x, double y, const std::string& text, const ArtLettering& style);
// Draws the text centred in the box.
void Art_DrawTextCentred(cairo_t* cr, double x, double y, double w, double h, const std::string& text,
                         const ArtLettering& style);
