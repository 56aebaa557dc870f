// The mirror image at the room avatars' feet. Every avatar the room screen
// draws is drawn a second time into a screen-sized capture through a draw
// list of its own; once a frame the capture is painted and then drawn back
// upside down, squashed to half height and translucent, so that its floor
// line meets the avatars' feet and their bodies show mirrored below it.
//
// Each avatar is captured where its mirror image meets its own feet: one
// standing on screen row y is drawn into the capture at row 3 F - 2 y, F
// being the capture's floor line (430, so that every place of the room,
// rows 327-540, lands inside the capture with the avatar's height above
// it). The capture row F shows on screen row F, and an avatar's body above
// its feet shows below them, mirrored and halved.
//
// One capture for the whole game: made when the room screen opens, let go
// of when it has closed (faded back or left covered). A
// texture that could not be made leaves the capture without a picture:
// painting and drawing it are skipped, and its list is still emptied every
// frame. The texture is a render target of the lost-resource registry, so a
// device reset brings it back (empty until the next painting).
//
// Outside what was painted the capture is clear (alpha 0), which the
// drawing back leaves as it was: the drawing back is limited to the screen
// rows and columns the painted part lands on, or not queued at all when
// nothing was painted.
//
// Game thread only.
#pragma once
#include <cstdint>

#include "gfx/draw_list.h"
#include "gfx/dx_texture.h"
#include "gfx/render_target.h"

struct NetFloorReflection {
    static constexpr int32_t kLayers = 1600;
    static constexpr int32_t kCommands = 750;
    static constexpr int32_t kLayer = 39;
    static constexpr uint32_t kColour = 0x78FFFFFFu;

    bool created = false;
    DxTexHandle texture = nullptr;
    DxDrawList drawList;
    static constexpr int32_t kFloorLine = 430;

    // Screen y of the capture's floor line.
    int32_t floorY = kFloorLine;
    int32_t width = 1280;
    int32_t height = 720;
    // The targets bound around the painting, kept so a frame allocates nothing.
    CDxTargetArray saved;
    // The capture's pixels the last painting drew on {left, top, right,
    // bottom}, when its draws could tell (not: the whole capture).
    bool paintedKnown = false;
    int32_t painted[4] = {};
};
extern NetFloorReflection g_NetFloorReflection;

// The texture and the prepared list, once; a second call keeps the first.
void NetFloorReflection_Create();
void NetFloorReflection_Release();
// The list an avatar is drawn into a second time; null while the capture is
// not made.
DxDrawList* NetFloorReflection_Capture();
// Where an avatar whose feet are on screen row feetY is drawn in the capture.
int32_t NetFloorReflection_CaptureY(int32_t feetY);
// Paints what was captured this frame into the texture (cleared first) and
// empties the list.
void NetFloorReflection_Render();
// Queues the texture on the default list: from y = floorY + floorY / 2 up
// by half the height, flipped, white at alpha 120, layer 39.
void NetFloorReflection_Draw();
// The screen rectangle {x, y, width, height} the drawing back is limited to
// for capture pixels {left, top, right, bottom}: where they land, with a
// margin for the texture filter; empty (width or height 0) for none.
void NetFloorReflection_ScreenRect(const int32_t painted[4], int32_t out[4]);
// The rectangle Draw queues: top y and (negative) height.
int32_t NetFloorReflection_DrawY(int32_t floorY);
int32_t NetFloorReflection_DrawHeight(int32_t height);
