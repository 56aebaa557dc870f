/*
 * Checks that a mesh is one flat, evenly coloured quad, then rebuilds its vertices and index list
 * as a grid along the coverage cells, with triangles just for the marked ones. The tests and the
 * new index list come before the first write to the mesh, so a false return leaves it as it was.
 * Corners are sorted by texture position, not by vertex number, and new positions are blended from
 * them. The source vertices and groups stay untouched, so deriving the mesh again undoes the cut.
 */
#include "stage/fbx_card_cells.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Corner {
    float x, y, z;
};

Corner At(const FbxExpVertex& v) { return {v.x, v.y, v.z}; }

// The point at (s, t) of the card from corner 00 to corner 11; exactly the
// corner at s and t of 0 or 1.
Corner Blend(const std::array<Corner, 4>& c, float s, float t) {
    auto mix = [](float a, float b, float f) { return a * (1.0f - f) + b * f; };
    auto edge = [&](const Corner& a, const Corner& b) {
        return Corner{mix(a.x, b.x, s), mix(a.y, b.y, s), mix(a.z, b.z, s)};
    };
    const Corner top = edge(c[0], c[1]), bottom = edge(c[2], c[3]);
    return {mix(top.x, bottom.x, t), mix(top.y, bottom.y, t), mix(top.z, bottom.z, t)};
}

// The diagonals of a parallelogram share a midpoint, so corner 00 plus 11 equals 10 plus 01. Then
// both triangles of the card follow one linear map from texture to position, which Blend
// reproduces; in a trapezium the picture would shift.
bool IsParallelogram(const std::array<Corner, 4>& c) {
    const float spanX = std::fabs(c[3].x - c[0].x) + std::fabs(c[1].x - c[2].x);
    const float spanY = std::fabs(c[3].y - c[0].y) + std::fabs(c[1].y - c[2].y);
    const float spanZ = std::fabs(c[3].z - c[0].z) + std::fabs(c[1].z - c[2].z);
    const float tolerance = 1.0e-5f * std::max({spanX, spanY, spanZ, 1.0f});
    return std::fabs(c[0].x + c[3].x - c[1].x - c[2].x) <= tolerance &&
           std::fabs(c[0].y + c[3].y - c[1].y - c[2].y) <= tolerance &&
           std::fabs(c[0].z + c[3].z - c[1].z - c[2].z) <= tolerance;
}

// The turn of a triangle in texture space: its sign.
float Turn(const FbxExpVertex& a, const FbxExpVertex& b, const FbxExpVertex& c) {
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

// The lines of a grid across [from, to] of texture space: both ends, and
// every cell edge between them (cells of `cell` texels out of `texels`).
std::vector<float> GridLines(float from, float to, int32_t cell, int32_t texels) {
    std::vector<float> lines{from};
    // With 100 texels and cells of 32, the edges are 0.32, 0.64 and 0.96; a range from 0.4 to 1
    // yields 0.4, 0.64, 0.96, 1. The step needs a cell above 0.
    for (int32_t edge = cell; edge < texels; edge += cell) {
        const float at = float(edge) / float(texels);
        if (at > from && at < to) lines.push_back(at);
    }
    lines.push_back(to);
    return lines;
}

}  // namespace

bool FbxExpCard_KeepShownCells(CFbxExp_Mesh& mesh, const ImageCoverage& coverage) {
    if (coverage.Empty() || mesh.repeatsTexture || mesh.vertices.size() != 4 || mesh.indexLists.size() != 1 ||
        mesh.indexLists[0].indices.size() != 6)
        return false;
    const std::vector<FbxExpVertex>& v = mesh.vertices;
    const std::vector<uint32_t>& indices = mesh.indexLists[0].indices;
    for (uint32_t index : indices)
        if (index >= 4) return false;
    float u0 = v[0].u, u1 = v[0].u, v0 = v[0].v, v1 = v[0].v;
    for (const FbxExpVertex& vertex : v) {
        u0 = std::min(u0, vertex.u), u1 = std::max(u1, vertex.u);
        v0 = std::min(v0, vertex.v), v1 = std::max(v1, vertex.v);
        if (vertex.colour != v[0].colour || vertex.nx != v[0].nx || vertex.ny != v[0].ny || vertex.nz != v[0].nz)
            return false;
    }
    // A zero extent would divide by zero in the blend fractions; the negated test also turns away
    // NaN bounds.
    if (!(u0 < u1 && v0 < v1)) return false;
    // The corners by place in texture space: 00, 10, 01, 11 (u first).
    std::array<int32_t, 4> slot{-1, -1, -1, -1};
    for (int32_t i = 0; i < 4; ++i) {
        const bool uLow = v[size_t(i)].u == u0, uHigh = v[size_t(i)].u == u1;
        const bool vLow = v[size_t(i)].v == v0, vHigh = v[size_t(i)].v == v1;
        if ((!uLow && !uHigh) || (!vLow && !vHigh)) return false;
        const int32_t at = (uHigh ? 1 : 0) + (vHigh ? 2 : 0);
        // Four vertices that never share a slot fill all four, so no -1 is left when the corners
        // are picked below.
        if (slot[size_t(at)] >= 0) return false;
        slot[size_t(at)] = i;
    }
    const std::array<Corner, 4> corner{At(v[size_t(slot[0])]), At(v[size_t(slot[1])]), At(v[size_t(slot[2])]),
                                       At(v[size_t(slot[3])])};
    if (!IsParallelogram(corner)) return false;
    const float first = Turn(v[indices[0]], v[indices[1]], v[indices[2]]);
    const float second = Turn(v[indices[3]], v[indices[4]], v[indices[5]]);
    if (first == 0.0f || (first > 0.0f) != (second > 0.0f)) return false;

    const std::vector<float> us = GridLines(u0, u1, coverage.cell, coverage.width);
    const std::vector<float> vs = GridLines(v0, v1, coverage.cell, coverage.height);
    // The middle of the strip decides its cell, away from rounding at the edges: 0.64 to 0.96 of
    // 100 texels has its middle near texel 80, and 80 / 32 is cell 2.
    auto cellOf = [&](float from, float to, int32_t texels, int32_t count) {
        return std::clamp(int32_t((from + to) * 0.5f * float(texels)) / coverage.cell, 0, count - 1);
    };
    const uint32_t columns = uint32_t(us.size());
    std::vector<uint32_t> cut;
    for (size_t j = 0; j + 1 < vs.size(); ++j) {
        const int32_t row = cellOf(vs[j], vs[j + 1], coverage.height, coverage.rows);
        for (size_t i = 0; i + 1 < us.size(); ++i) {
            if (!coverage.Marked(cellOf(us[i], us[i + 1], coverage.width, coverage.columns), row)) continue;
            // These number the grid vertices before they exist; the loops below push them in the
            // same row order. With 3 columns, i and j of 1 give 4, 5, 7 and 8.
            const uint32_t a = uint32_t(j) * columns + uint32_t(i), b = a + 1, c = a + columns, d = c + 1;
            // a-b-c turns positively in texture space, as a-c-b does not.
            if (first > 0.0f)
                cut.insert(cut.end(), {a, b, c, b, d, c});
            else
                cut.insert(cut.end(), {a, c, b, b, c, d});
        }
    }
    const size_t cells = (us.size() - 1) * (vs.size() - 1);
    if (cut.size() == cells * 6) return false;

    const FbxExpVertex& like = v[0];
    std::vector<FbxExpVertex> grid;
    grid.reserve(us.size() * vs.size());
    for (size_t j = 0; j < vs.size(); ++j) {
        const float t = j == 0 ? 0.0f : j + 1 == vs.size() ? 1.0f : (vs[j] - v0) / (v1 - v0);
        for (size_t i = 0; i < us.size(); ++i) {
            const float s = i == 0 ? 0.0f : i + 1 == us.size() ? 1.0f : (us[i] - u0) / (u1 - u0);
            const Corner p = Blend(corner, s, t);
            grid.push_back({p.x, p.y, p.z, like.nx, like.ny, like.nz, like.colour, us[i], vs[j]});
        }
    }
    // The draw takes an existing vertex buffer as ready, so the old one has to go for the grid to
    // be uploaded.
    mesh.ReleaseBuffers();
    mesh.vertices = std::move(grid);
    // With no marked cell this list is empty, and the draw then skips the group.
    mesh.indexLists[0].indices = std::move(cut);
    return true;
}
