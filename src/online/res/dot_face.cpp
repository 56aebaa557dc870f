#include "online/res/dot_face.h"

#include <cstdio>
#include <cstring>

#include "files/dx_file.h"
#include "files/file_text.h"
#include "gfx/dx_types.h"
#include "online/res/avatar_set.h"
#include "online/res/resource_record.h"

namespace {

// The headers of a picture the slots can hold, or false.
bool Acceptable(const uint8_t* data, uint32_t size, BmpFileHeader* file, BmpInfoHeader* info) {
    if (!Bmp_ReadHeaders(data, size, file, info)) return false;
    if (info->bitsPerPixel != 8 || info->compression != kBmpCompressionNone) return false;
    if (info->width <= 0 || info->width > kNetBmpMaxSide || info->height <= 0 || info->height > kNetBmpMaxSide)
        return false;
    return uint64_t(size) >= kBmp8PixelOffset + uint64_t(info->height) * Bmp_RowStride(info->width, 8);
}

// Hands the picture's texture to the game thread and clears the rest here.
void DropImage(CNetworkMenuResourceData& record, NetBmpImage& image) {
    if (DxTexHandle texture = image.texture) {
        image.texture = nullptr;
        record.OnGameThread([texture] { DxTex_Release(texture); });
    }
    NetBmpImage_Release(image);
}

NetDotFaceSlot* SlotOf(CNetworkMenuResourceData& record, int32_t slot) {
    return slot >= 0 && slot < kNetDotFaces ? &record.dotFaces[size_t(slot)] : nullptr;
}

}  // namespace

NetBmpImage::~NetBmpImage() { DxTex_Release(texture); }

bool NetBmpImage_LoadFile(NetBmpImage& image, const char* path) {
    NetBmpImage_Release(image);
    // Most characters have no face; a missing one is not worth a line in
    // the log.
    if (!DxFile_Exists(path)) return false;
    FileText file;
    if (!file.Load(path)) return false;
    return NetBmpImage_Decode(image, reinterpret_cast<const uint8_t*>(file.Data()), file.Size());
}

bool NetBmpImage_Decode(NetBmpImage& image, const uint8_t* data, uint32_t size) {
    NetBmpImage_Release(image);
    BmpFileHeader file;
    BmpInfoHeader info;
    if (!Acceptable(data, size, &file, &info)) return false;
    image.fileHeader = file;
    image.infoHeader = info;
    for (uint32_t i = 0; i < kBmpPaletteEntries; ++i) {
        const uint8_t* entry = data + kBmpHeadersSize + 4 * i;
        uint8_t* stored = &image.palette[4 * i];
        stored[0] = entry[2];
        stored[1] = entry[1];
        stored[2] = entry[0];
        stored[3] = entry[3];
    }
    image.stride = int32_t(Bmp_RowStride(info.width, 8));
    // The rows end the file, the bottom one last: row r of the picture
    // starts (r + 1) strides before the end. The size was checked to hold
    // them all after the colour table.
    image.pixels.assign(size - kBmp8PixelOffset, 0);
    for (int32_t row = 0; row < info.height; ++row)
        std::memcpy(image.pixels.data() + size_t(row) * size_t(image.stride),
                    data + size - size_t(row + 1) * size_t(image.stride), size_t(info.width));
    return true;
}

void NetBmpImage_CreateTexture(NetBmpImage& image) {
    DxTex_Release(image.texture);
    image.texture = nullptr;
    if (image.pixels.empty()) return;
    const int32_t width = image.Width(), height = image.Height();
    image.texture = DxTex_Wrap(DxTex_CreateD3DTexture(width, height, 0, kDxFmtA8, kDxPoolManaged), width, height);
    auto* bits = static_cast<uint8_t*>(DxTex_Lock(image.texture));
    if (!bits) return;
    // Row by row at the texture's own pitch: a picture's rows are padded to
    // 4 bytes, the texture's need not be.
    const int32_t pitch = DxTex_GetPitch(image.texture);
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(bits + size_t(row) * size_t(pitch), image.pixels.data() + size_t(row) * size_t(image.stride),
                    size_t(width));
    DxTex_Unlock(image.texture);
}

void NetBmpImage_Release(NetBmpImage& image) {
    DxTex_Release(image.texture);
    image.texture = nullptr;
    image.fileHeader = {};
    image.infoHeader = {};
    image.palette.fill(0);
    image.stride = 0;
    image.pixels = {};
}

void NetDotFace_Load(CNetworkMenuResourceData& record, int32_t slot, int32_t charaId) {
    NetDotFaceSlot* face = SlotOf(record, slot);
    if (!face) return;
    NetDotFace_Release(record, slot);
    face->charaId = charaId;
    for (int32_t side = 1; side <= kNetDotFaceSides; ++side) NetDotFace_LoadFace(record, slot, side, charaId);
    face->palettes = std::make_unique<CharaDataSetBox>();
    face->prepared = true;
    NetDotFace_LoadPalettes(*face);
}

void NetDotFace_Release(CNetworkMenuResourceData& record, int32_t slot) {
    NetDotFaceSlot* face = SlotOf(record, slot);
    if (!face) return;
    if (face->palettes) {
        face->palettes->set.Release();
        record.OnGameThread([holder = std::shared_ptr<CharaDataSetBox>(std::move(face->palettes))]() mutable {
            holder.reset();
        });
    }
    for (NetBmpImage& image : face->faces) DropImage(record, image);
    face->prepared = face->ready = false;
    face->charaId = -1;
}

void NetDotFace_ReleaseAll(CNetworkMenuResourceData& record) {
    for (int32_t slot = 0; slot < kNetDotFaces; ++slot) NetDotFace_Release(record, slot);
}

void NetDotFace_LoadAll(CNetworkMenuResourceData& record) {
    NetDotFace_ReleaseAll(record);
    for (int32_t slot = 0; slot < kNetDotFaces; ++slot) NetDotFace_Load(record, slot, slot);
}

void NetDotFace_LoadFace(CNetworkMenuResourceData& record, int32_t slot, int32_t side, int32_t charaId) {
    NetDotFaceSlot* face = SlotOf(record, slot);
    if (!face || side < 1 || side > kNetDotFaceSides) return;
    NetBmpImage& image = face->faces[size_t(side - 1)];
    DropImage(record, image);
    char path[96];
    std::snprintf(path, sizeof path, kNetDotFaceFormat, charaId, side);
    if (!NetBmpImage_LoadFile(image, path)) return;
    // The texture is made from the pixels the picture holds once the load
    // is over (a later load of the same side replaces it).
    record.OnGameThread([&image] { NetBmpImage_CreateTexture(image); });
}

void NetDotFace_LoadPalettes(NetDotFaceSlot& slot) {
    if (slot.palettes) {
        slot.palettes->id = slot.charaId;
        NetAvatar_LoadPalettes(*slot.palettes, slot.charaId);
    }
    slot.ready = true;
}
