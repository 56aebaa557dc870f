// The cockpit's pictures packed into one texture when the cockpit loads: its
// gauge sheets and the two portraits. The cockpit draws its pieces from
// several pictures in turn, layer by layer, and every change of picture
// between two pieces cost a draw of its own; from one texture, pieces that
// follow each other with the same blending share a draw.
//
// The files stay as they are: each picture keeps its own texture too (the
// digit drawers read the gauge sheet directly), and a rectangle of a packed
// picture is drawn from the atlas at the picture's place. Each picture is
// surrounded by a border repeating its edge pixels, so a piece drawn at a
// picture's edge samples what the picture's own texture, clamped at its
// edges, would give.
//
// A patch of white pixels goes in after the pictures: plain-coloured pieces
// drawn among the cockpit's (the name bands under the fighters' names) take
// their colour from it, so they share the pictures' draws instead of
// breaking them with an untextured one.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/dx_texture.h"
#include "gfx/image_pixels.h"

// The border around each picture in the atlas, in pixels.
constexpr int32_t kCockpitAtlasBorder = 4;

struct CockpitAtlasPiece {
    DxTexHandle texture = nullptr;         // the picture's own texture
    const ImagePixels* picture = nullptr;  // its pixels
};

// The side of the white patch, in pixels (inside its border, white too).
constexpr int32_t kCockpitAtlasWhiteSide = 4;

// Where each piece went (x, y of its first pixel; -1 for a piece left out:
// no texture or no pixels), where the white patch went (-1 with nothing
// packed) and the packed picture: the pieces in order on shelves of the
// given width, each inside its border, the white patch last.
struct CockpitAtlasLayout {
    ImagePixels pixels;
    std::vector<int32_t> x, y;
    int32_t whiteX = -1, whiteY = -1;
};
CockpitAtlasLayout CockpitAtlas_Pack(const std::vector<CockpitAtlasPiece>& pieces, int32_t width);

class CockpitAtlas {
public:
    CockpitAtlas() = default;
    CockpitAtlas(const CockpitAtlas&) = delete;
    CockpitAtlas& operator=(const CockpitAtlas&) = delete;
    ~CockpitAtlas() { Release(); }

    // Packs the pieces into a new texture (the old one goes); with none to
    // pack, or when the texture cannot be made, nothing is drawn from it.
    void Build(const std::vector<CockpitAtlasPiece>& pieces);
    void Release();
    // A picture's texture is about to go (a portrait changes): its pieces are
    // drawn from its own texture from then on.
    void Forget(DxTexHandle texture);
    // The texture to draw a rectangle of `texture` from, and where its
    // picture lies in it: the atlas, or the texture itself at 0, 0.
    DxTexHandle Place(DxTexHandle texture, int32_t* x, int32_t* y) const;
    // The atlas and the top-left of its white patch, whose
    // kCockpitAtlasWhiteSide square samples white under any filter; null
    // when there is no atlas.
    DxTexHandle White(int32_t* x, int32_t* y) const;

private:
    struct Packed {
        DxTexHandle from;
        int32_t x, y;
    };
    DxTexHandle texture_ = nullptr;
    std::vector<Packed> packed_;
    int32_t whiteX_ = 0, whiteY_ = 0;
};
