// Dot faces: a character's small pixel face, one picture per player side
// ("grpdat/Network/dot_face/face_chr<id>_<side>p.bmp", sides 1 and 2), kept
// as palette indices and drawn through the character's own palettes, so it
// wears the colours the player chose. The online resource record holds one
// slot per character id 0-31 (dotFaces); the online character pictures draw
// one of a slot's index textures with the palettes of its holder.
//
// A face is an 8-bit Windows bitmap (gfx/image_bmp.h) whose rows are taken
// from the end of the file, the last row first: the pixel area is the file's
// size less the headers and the colour table. A file is taken only when it
// says "BM", holds 8 bits a pixel without compression, is 1 to 4096 pixels on
// each side and is long enough for all its rows after the colour table; any
// other file leaves its side empty (a short file would have its rows read
// from before the data).
//
// Threads: the files are read and decoded on the thread that loads; the
// index textures are made, and let go of, on the game thread, handed over
// through the record (CNetworkMenuResourceData::OnGameThread), which does
// that work at once outside a load and once the load has ended inside one.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/dx_texture.h"
#include "gfx/image_bmp.h"
#include "online/res/chara_data_set_box.h"

class CNetworkMenuResourceData;

constexpr int32_t kNetDotFaces = 32;
constexpr int32_t kNetDotFaceSides = 2;
constexpr int32_t kNetBmpMaxSide = 4096;
constexpr const char* kNetDotFaceFormat = "grpdat/Network/dot_face/face_chr%03d_%dp.bmp";

// One decoded picture: the headers as the file gives them, the colour table
// as (red, green, blue, fourth byte), the indices top row first with rows of
// `stride` bytes, and the index texture once the game thread made it.
struct NetBmpImage {
    NetBmpImage() = default;
    ~NetBmpImage();
    NetBmpImage(const NetBmpImage&) = delete;
    NetBmpImage& operator=(const NetBmpImage&) = delete;

    int32_t Width() const { return infoHeader.width; }
    int32_t Height() const { return infoHeader.height; }

    BmpFileHeader fileHeader;
    BmpInfoHeader infoHeader;
    std::array<uint8_t, 4 * kBmpPaletteEntries> palette{};
    int32_t stride = 0;
    std::vector<uint8_t> pixels;
    DxTexHandle texture = nullptr;
};

// Reads the file whole and decodes it; false, with the picture cleared, for a
// missing file, one that reads short or one the rules above refuse. Any thread.
bool NetBmpImage_LoadFile(NetBmpImage& image, const char* path);
bool NetBmpImage_Decode(NetBmpImage& image, const uint8_t* data, uint32_t size);
// Game thread: the picture's index texture (width x height, one byte a
// pixel, read as (0, 0, 0, index)) in place of the one it had; none for a
// picture without pixels.
void NetBmpImage_CreateTexture(NetBmpImage& image);
// Game thread: the texture, the pixels and the headers.
void NetBmpImage_Release(NetBmpImage& image);

struct NetDotFaceSlot {
    bool prepared = false;
    bool ready = false;
    int32_t charaId = -1;
    std::array<NetBmpImage, kNetDotFaceSides> faces;  // side 1, side 2
    std::unique_ptr<CharaDataSetBox> palettes;
};

// Slot n of the record, for character id `charaId`: both sides read, a holder
// made and the character's palettes read into it (a character the table has
// no live entry for gets none). A slot outside 0-31 is left alone.
void NetDotFace_Load(CNetworkMenuResourceData& record, int32_t slot, int32_t charaId);
void NetDotFace_Release(CNetworkMenuResourceData& record, int32_t slot);
void NetDotFace_ReleaseAll(CNetworkMenuResourceData& record);
// Every slot released, then slot n loaded for id n.
void NetDotFace_LoadAll(CNetworkMenuResourceData& record);
// One side (1 or 2) read again.
void NetDotFace_LoadFace(CNetworkMenuResourceData& record, int32_t slot, int32_t side, int32_t charaId);
// The slot's palettes read again into its holder.
void NetDotFace_LoadPalettes(NetDotFaceSlot& slot);
