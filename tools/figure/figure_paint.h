// Painting a posed figure into palette indices. Indices must stay exact (a
// colour set swaps every one of them), so nothing is blended: every pixel
// takes the shade or outline index of the shape covering its centre (the
// shade from the light falling on the shape there), and only the pixels just
// outside the silhouette, which a smooth edge would partly cover, take the
// shared edge entries at partial alpha. Each shape is outlined inside its own
// edge; the silhouette's line is bolder than the lines inside the figure.
#pragma once
#include "figure_palette.h"
#include "figure_pose.h"
#include "gfx/image_pixels.h"
#include "picture_cuts.h"

constexpr int kFigureLargestPicture = 2048;

// Paints the pose `scale` times its size; the picture is as large as the
// figure's painted bounds with a small margin, its origin at the foot point.
// A figure larger than kFigureLargestPicture on a side gives an empty picture.
IndexPicture FigurePaint_Indices(const Figure& figure, const FigurePose& pose, const FigurePalette& layout, double scale = 1.0);

// Lays the picture over `image` with its origin at (x, y), through the
// palette, blending the edge entries' alpha.
void FigurePaint_Over(const IndexPicture& picture, const BmpCutPalette& palette, int x, int y, ImagePixels* image);
