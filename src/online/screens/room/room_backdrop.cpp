/*
 * Draws a room's scenery in two ways: plain textured rectangles for the floor, band and table,
 * queued afresh on each call, and an animation set for the moving layers. The rectangles go to the
 * default draw list with fixed layer numbers, so the rows can be drawn one by one or all together.
 * The animated layers keep state: Load builds them, Update advances them and Draw places them, and
 * the last two do nothing until Load has run. The title holds a name of its own and is drawn only
 * when that name is not empty.
 */
#include "online/screens/room/room_backdrop.h"

#include <cstring>

#include "gfx/draw_list.h"
#include "online/res/frame_drawers.h"
#include "online/res/resource_record.h"
#include "online/ui/net_player_text.h"
#include "sprite/pani_anime_build.h"

namespace {
constexpr int32_t kTileW = 128;
constexpr int32_t kTileH = 64;
constexpr int32_t kTilesAcross = 10;

const char* const kLineAnime = "Line";
const char* const kInfoAnime = "Info";
const char* const kFloorAnime = "Floor";

DxTexHandle TileTexture(int32_t kind) { return g_NetMenuRes.texRoomChip[size_t(NetRoomTiles::TextureIndex(kind))]; }

// A row of ten tiles cut from (0, sy).
void DrawTileRow(DxTexHandle texture, int32_t y, int32_t sy) {
    // Ten tiles of 128 pixels cover x 0 to 1280, the full screen width.
    for (int32_t i = 0; i < kTilesAcross; ++i)
        DrawList_AddTexRect(nullptr, texture, i * kTileW, y, kTileW, kTileH, 0, sy, kTileW, kTileH, 0xFFFFFFFFu, 0,
                            NetRoomTiles::kTileLayer, 1);
}

// One piece of the band: its upper 128 rows at y 224 and its lower 112 rows
// (cut 16 rows down) at y 328.
void DrawBandPiece(DxTexHandle texture, int32_t x, int32_t w, int32_t sx) {
    // The two cuts overlap on screen from y 328 to 352 and end at y 440 (328 + 112), so a strip of
    // 128 texture rows covers 216 screen rows.
    DrawList_AddTexRect(nullptr, texture, x, 224, w, 128, sx, 0, w, 128, 0xFFFFFFFFu, 0, NetRoomTiles::kBandLayer, 1);
    DrawList_AddTexRect(nullptr, texture, x, 328, w, 112, sx, 16, w, 112, 0xFFFFFFFFu, 0, NetRoomTiles::kBandLayer,
                        1);
}

void Place(CPaniData_AnimeManager& set, const char* name, bool visible, int32_t layer) {
    // A set loaded without a pattern holds no animations, so a name that is not found is passed
    // over.
    if (CPaniData_Anime* anime = set.GetAnime(name)) {
        anime->offsetX = 640;
        anime->offsetY = 360;
        anime->visible = visible ? 1 : 0;
        anime->priority = layer;
    }
}
}  // namespace

int32_t NetRoomTiles::TextureIndex(int32_t roomKind) { return roomKind >= 1 && roomKind <= 3 ? roomKind - 1 : 0; }

void NetRoomTiles::DrawTopRows() const {
    // The first row starts 32 pixels above the screen; the two together reach y 96, where the
    // middle row begins.
    if (DxTexHandle texture = TileTexture(kind))
        for (int32_t y : {-32, 32}) DrawTileRow(texture, y, 0);
}

void NetRoomTiles::DrawMiddleRow() const {
    if (DxTexHandle texture = TileTexture(kind)) DrawTileRow(texture, 96, 64);
}

void NetRoomTiles::DrawLowerRows() const {
    // Five rows, at y 160, 224, 288, 352 and 416, ending at y 480.
    if (DxTexHandle texture = TileTexture(kind))
        for (int32_t y = 160; y <= 416; y += kTileH) DrawTileRow(texture, y, 128);
}

void NetRoomTiles::DrawBand() const {
    DxTexHandle texture = TileTexture(kind);
    if (!texture) return;
    // The left end (224 to 256), six middle pieces of 64 (256 to 640) and the right end (640 to
    // 672) meet without gaps.
    DrawBandPiece(texture, 224, 32, 128);
    for (int32_t x = 256; x <= 576; x += 64) DrawBandPiece(texture, x, 64, 160);
    DrawBandPiece(texture, 640, 32, 224);
}

void NetRoomTiles::DrawTable() {
    DxTexHandle texture = g_NetMenuRes.texTable;
    if (!texture) return;
    const int32_t w = DxTex_GetWidth(texture);
    const int32_t h = DxTex_GetHeight(texture);
    DrawList_AddTexRect(nullptr, texture, 320, 64, w, h, 0, 0, w, h, 0xFFFFFFFFu, 0, kTableLayer, 1);
}

void NetRoomTiles::Draw() const {
    DrawTopRows();
    DrawMiddleRow();
    DrawLowerRows();
    DrawBand();
    DrawTable();
}

void NetRoomLayers::Load(CPaniData* pattern) {
    Release();
    if (pattern) {
        PaniAnime_AddNumberedFrames("room_line%02d", PaniAnime_CreateNamed(&set_, pattern, kLineAnime, 1), 0, 1, 5);
        PaniAnime_AddNumberedFrames("room_info%02d", PaniAnime_CreateNamed(&set_, pattern, kInfoAnime, 1), 1, 1, 5);
        PaniAnime_AddNumberedFrames("room_floor_%03d", PaniAnime_CreateNamed(&set_, pattern, kFloorAnime, 12), 0, 12,
                                    60);
    }
    // Set for a null pattern too: the set is then empty, but Draw still queues the glyph while the
    // info is shown.
    loaded_ = true;
}

void NetRoomLayers::Update() {
    if (loaded_) set_.Update();
}

void NetRoomLayers::Draw(bool infoShown) {
    if (!loaded_) return;
    Place(set_, kLineAnime, true, kLayer);
    // Info is hidden through its visible flag because set_.Draw draws the set as a whole.
    Place(set_, kInfoAnime, infoShown, kLayer);
    Place(set_, kFloorAnime, true, kFloorLayer);
    if (infoShown) NetMenu_DrawGlyphL1(kGlyphX, kGlyphY, 0xFFFFFFFFu, kLayer);
    set_.Draw();
}

void NetRoomLayers::Release() {
    set_.Release();
    loaded_ = false;
}

void NetRoomTitle::Set(int32_t titleKind, const NetPlayerNameRef& reference) {
    // Clear runs before the copy, so the reference must not be this title's own name.
    Clear();
    kind = titleKind;
    name = reference;
}

void NetRoomTitle::Clear() {
    kind = 2;
    name.Clear();
}

void NetRoomTitle::Draw() const {
    if (name.name[0] == '\0') return;
    NetMenu_DrawPlayerName(kX, kY, 1, name, kLayer);
}
