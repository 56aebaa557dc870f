// Where a figure's colours live in a character palette. Each group owns a
// run of indices: its shades from light to dark, the same shades darker for
// far-side bones, then its outline. A few indices shared by every figure of
// the character hold the dark edge colour at partial alpha; they smooth the
// silhouette against whatever lies behind it.
#pragma once
#include <vector>

#include "figure_file.h"
#include "sprite/bmp_cut_file.h"

// The shared edge entries, from faint to strong, and their alphas.
constexpr int kFigureEdgeCount = 3;
constexpr uint8_t kFigureEdgeAlpha[kFigureEdgeCount] = {64, 128, 192};

struct FigurePalette {
    int edgeFirst = 1;
    std::vector<int> groupFirst;  // by group
    std::vector<int> groupShades;
    int end = 1;                  // one past the last index used

    int Shade(int group, int shade, bool back) const {
        const size_t g = size_t(group);
        return groupFirst[g] + (back ? groupShades[g] : 0) + shade;
    }
    int Outline(int group) const { return groupFirst[size_t(group)] + 2 * groupShades[size_t(group)]; }
    int Edge(int strength) const { return edgeFirst + strength; }
};

// Lays the figure's runs out from index `first`, using the shared edge
// entries at `edgeFirst`; false when they would pass index 255.
bool FigurePalette_Lay(const Figure& figure, int first, int edgeFirst, FigurePalette* out);
// Fills a group's run in `palette` from its base colour: the base is the
// second shade, lighter and darker shades beside it, far-side shades about
// 70% of those, the outline a quarter of the base.
void FigurePalette_Tint(const FigurePalette& layout, int group, uint8_t r, uint8_t g, uint8_t b, BmpCutPalette* palette);
// Writes the shared edge entries at `edgeFirst`.
void FigurePalette_Edges(int edgeFirst, BmpCutPalette* palette);
