#include "gfx/image_file.h"

#include "files/byte_order.h"
#include "files/dx_file.h"
#include "files/file_archiver.h"
#include "gfx/dx_device.h"
#include "gfx/image_pixels.h"
#include "platform/gpu/gpu_backend.h"
#include "platform/gpu/gpu_objects.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {
constexpr const char* kImageExtensions[] = {".dds", ".png", ".bmp", ".tga"};

bool IsPng(const uint8_t* data, uint32_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

// White in every pixel, the shape in alpha alone.
bool ImageFileIsWhite(const ImagePixels& image) {
    for (uint32_t argb : image.argb)
        if ((argb & 0xFFFFFFu) != 0xFFFFFFu) return false;
    return !image.argb.empty();
}

// The picture into a texture's memory copy: its ARGB words, or its alpha
// alone for a white picture kept as alpha.
void WritePixels(const ImagePixels& image, bool alphaOnly, uint8_t* pixels) {
    const size_t count = size_t(image.width) * size_t(image.height);
    if (alphaOnly) {
        for (size_t i = 0; i < count; ++i) pixels[i] = uint8_t(image.argb[i] >> 24);
    } else {
        for (size_t i = 0; i < count; ++i) Le_WriteU32(pixels + i * 4, image.argb[i]);
    }
}

// Copies the picture into a new managed texture of its own size (OpenGL 3.3
// takes any size), whose memory copy goes once it is on the device: nothing
// reads a picture's pixels back. A white picture asked for as alpha alone
// keeps one byte a pixel, which reads the same. Given the file the picture
// was decoded from, and when that is the smaller, the texture keeps the file
// instead and decodes it again when first drawn: many pictures are loaded
// with a scene and never drawn in it.
GpuTexture* Upload(const ImagePixels& image, bool alphaWhenWhite, std::vector<uint8_t> file) {
    const bool alphaOnly = alphaWhenWhite && ImageFileIsWhite(image);
    if (!DxDevice_Exists()) return nullptr;
    GpuTexture* texture = alphaOnly ? GpuTexture::Create(image.width, image.height, GpuFormat::WhiteAlpha8,
                                                         GpuTextureUse::Managed)
                                    : DxTex_CreateD3DTexture(image.width, image.height, 0, kDxFmtA8R8G8B8,
                                                             kDxPoolManaged);
    if (!texture || !texture->Pixels()) {
        if (texture) texture->Release();
        return nullptr;
    }
    if (!file.empty() && file.size() < size_t(texture->Pitch()) * size_t(texture->Height())) {
        texture->FillOnFirstUse([file = std::move(file), alphaOnly](uint8_t* pixels) {
            // The bytes decoded once already; they decode the same again.
            ImagePixels again;
            if (Image_Decode(file.data(), uint32_t(file.size()), &again)) WritePixels(again, alphaOnly, pixels);
        });
    } else {
        WritePixels(image, alphaOnly, texture->Pixels());
        texture->MarkDirty();
    }
    texture->KeepNoCopyAfterUpload();
    return texture;
}

// A wrapped texture of the picture; null when none can be made.
DxTexHandle ImageFileTexture(const ImagePixels& image, bool alphaWhenWhite, std::vector<uint8_t> file = {}) {
    DxTexHandle handle = DxTex_Wrap(DxTex_CreateD3DTexture(2, 2, 0, 0, kDxPoolManaged), 2, 2);
    if (!handle) return nullptr;
    GpuTexture* texture = Upload(image, alphaWhenWhite, std::move(file));
    if (!texture) {
        DxTex_Release(handle);
        return nullptr;
    }
    handle->tex->Attach(image.width, image.height, texture);
    return handle;
}

// A picture file read and decoded (to know it is whole), its texture keeping
// the file until first drawn.
DxTexHandle LoadFile(const char* baseName, bool alphaWhenWhite) {
    std::vector<uint8_t> file;
    ImagePixels image;
    if (!DxImage_ReadFile(baseName, &file) || !Image_Decode(file.data(), uint32_t(file.size()), &image))
        return nullptr;
    return ImageFileTexture(image, alphaWhenWhite, std::move(file));
}
}  // namespace

bool Image_Decode(const uint8_t* data, uint32_t size, ImagePixels* out) {
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) return Dds_Decode(data, size, out);
    if (IsPng(data, size)) return Png_Decode(data, size, out);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return Bmp_Decode(data, size, out);
    return Tga_Decode(data, size, out);
}

int DxImage_FindFile(const char* baseName, std::string* name) {
    if (!baseName) return 0;
    for (const char* extension : kImageExtensions) {
        const std::string candidate = std::string(baseName) + extension;
        if (DxFile_Exists(candidate.c_str())) {
            if (name) *name = candidate;
            return 1;
        }
    }
    return 0;
}

int DxImage_OpenFile(const char* baseName, CDxFile** file) {
    *file = nullptr;
    std::string name;
    if (!DxImage_FindFile(baseName, &name)) return 0;
    auto opened = std::make_unique<CDxFile>();
    if (!opened->Open(name.c_str()) || !opened->Read(nullptr, 0, 0)) return 0;
    *file = opened.release();
    return 1;
}

int DxImage_ReadFile(const char* baseName, std::vector<uint8_t>* out) {
    out->clear();
    CDxFile* raw = nullptr;
    if (!DxImage_OpenFile(baseName, &raw)) return 0;
    std::unique_ptr<CDxFile> file(raw);
    const uint32_t size = file->GetSize();
    void* data = file->TakeData();
    const bool whole = data && size != 0 && file->GetTransferred() == size;
    if (whole) out->assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    FileArchiver_FreeData(data);
    file->Close();
    return whole ? 1 : 0;
}

int DxImage_Decode(const char* baseName, ImagePixels* out) {
    *out = ImagePixels{};
    std::vector<uint8_t> bytes;
    if (!DxImage_ReadFile(baseName, &bytes)) return 0;
    return Image_Decode(bytes.data(), uint32_t(bytes.size()), out) ? 1 : 0;
}

DxTexHandle DxTex_LoadFromFile(const char* baseName) { return LoadFile(baseName, false); }

DxTexHandle DxTex_LoadCoverageFromFile(const char* baseName) { return LoadFile(baseName, true); }

DxTexHandle DxTex_CreateFromMemory(const void* data, uint32_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!bytes) return DxTex_Wrap(DxTex_CreateD3DTexture(2, 2, 0, 0, kDxPoolManaged), 2, 2);
    if (size == 0) {
        size = DxBitmap_FileSize(bytes);
        if (size == 0) return nullptr;
    }
    ImagePixels image;
    return Image_Decode(bytes, size, &image) ? DxTex_CreateFromPixels(image) : nullptr;
}

DxTexHandle DxTex_CreateBackdrop(const std::vector<uint8_t>& file, int32_t coverageCell, ImageCoverage* coverage) {
    ImagePixels image;
    if (file.empty() || !Image_Decode(file.data(), uint32_t(file.size()), &image)) return nullptr;
    DxTexHandle handle = DxTex_CreateFromPixels(image);
    GpuTexture* texture = DxTex_GetTexture(handle);
    ImageCoverage found = Image_Coverage(image, coverageCell);
    const bool opaque = found.opaque;
    if (coverage) *coverage = std::move(found);
    image = ImagePixels{};
    if (!texture) return handle;
    texture->SetDeviceStorage(opaque ? GpuTexture::DeviceStorage::CompressedOpaque
                                     : GpuTexture::DeviceStorage::CompressedAlpha);
    GpuBackend* gpu = Gpu();
    if (gpu && gpu->OnDrawingThread()) gpu->UploadTexture(texture);
    return handle;
}

DxTexHandle DxTex_CreateFromPixels(const ImagePixels& image) { return ImageFileTexture(image, false); }

DxTexHandle DxTex_CreateFromDecodedFile(const ImagePixels& image, std::vector<uint8_t> file) {
    return ImageFileTexture(image, false, std::move(file));
}


uint32_t DxBitmap_FileSize(const void* data) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!bytes || bytes[0] != 'B' || bytes[1] != 'M') return 0;
    return Le_ReadU32(bytes + 2);
}
