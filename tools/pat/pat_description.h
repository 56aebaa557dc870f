// The readable description that talvorin-pat turns into a ".pat" file. One
// statement per line; '#' starts a comment; numbers are decimal or 0x hex
// (colours are 0xAARRGGBB).
//
//   page <number> <name> <width> <height> [word <n>]
//       a page of raw pixels, transparent until painted
//   fill <x> <y> <w> <h> <colour>
//       paints a rectangle of the last raw page
//   image <number> <name> <file> [rle]
//       a page holding an image file (path relative to the description, or
//       else to a painted folder, where an art tool wrote it) in a format
//       the game reads, the page the image's size; run-length wrapped with rle
//   shape <name> <word0> [<word1> ... <word15>]
//       a named rectangle; word 0 is the shape kind (1 image, 2 rectangle,
//       3 ring, 4 donut, 5 sphere, 6 cone), the others its parameters
//   part <number> <page> <u> <v> <w> <h> [centre <x> <y>] [size <w> <h>]
//        [shape <index>] [palette <n>]
//       a cut of a page; size defaults to w h, shape to 0
//   pattern <number> <name>
//       starts a pattern; the ref lines after it fill its slots
//   ref <slot> <part> [at <x> <y>] [priority <n>] [zoom <x> <y>] [turn <t>]
//       [tilt <x> <y>] [colour <c>] [specular <c>] [blend <n>] [filter <n>]
//       [reverse <n>] [offset3d <x> <y>]
//       turn and tilt are in turns (1.0 = a full circle)
#pragma once
#include <string>
#include <vector>

#include "sprite/pat_writer.h"

// Parses the description text; image files are looked up in folder, then in
// each of paintedFolders in turn. False with "line N: ..." in error when the
// text breaks the format.
bool PatDescription_Parse(const std::string& text, const std::string& folder, PatFileDesc* out, std::string* error,
                          const std::vector<std::string>& paintedFolders = {});
