// The geometry of a figure's shapes placed on their bones: outlines as Cairo
// paths, bounds, and how brightly the light falls on a point of a shape.
#pragma once
#include <cairo.h>

#include "figure_pose.h"

struct FigureBounds {
    double left = 0.0, top = 0.0, right = -1.0, bottom = -1.0;  // empty while right < left

    bool Empty() const { return right < left; }
    void Add(FigurePoint p, double reach = 0.0);
    void Add(const FigureBounds& other);
    FigureBounds Grown(double by) const { return {left - by, top - by, right + by, bottom + by}; }
};

// Appends the shape's closed outline to the path of `cr`.
void FigureShape_Path(cairo_t* cr, const FigureShape& shape, const FigureBoneFrame& frame);
FigureBounds FigureShape_Bounds(const FigureShape& shape, const FigureBoneFrame& frame);
// Light on the shape's surface at `p` from 0 (turned away) to 1 (facing the
// light, which comes from the upper front), as if the shape were round.
double FigureShape_Light(const FigureShape& shape, const FigureBoneFrame& frame, FigurePoint p);
// How wide the shape's outline is drawn: thinner on small shapes so that an
// eye does not turn into a blot.
double FigureShape_OutlineWidth(const FigureShape& shape);
