#include "gfx/screenshot.h"

#include "files/byte_order.h"
#include "files/dx_file.h"
#include "gfx/dx_device.h"
#include "gfx/image_pixels.h"
#include "platform/gpu/gpu_objects.h"

#include <cstdio>

int32_t g_ScreenshotRequest = kScreenshotNone;

namespace {
constexpr const char* kFolder = "./ScreenShot";
constexpr const char* kExtension = ".png";
// Eight digits.
constexpr uint32_t kMaxNumber = 100000000;

// Reads a render target over its logical size from the device, and any
// other texture whole from its memory copy (a picture has one until it is
// first drawn).
bool ReadTexture(DxTexHandle texture, ImagePixels* image) {
    GpuTexture* gpu = DxTex_GetTexture(texture);
    if (!gpu) return false;
    const bool target = gpu->Use() == GpuTextureUse::RenderTarget;
    image->width = target ? DxTex_GetWidth(texture) : gpu->Width();
    image->height = target ? DxTex_GetHeight(texture) : gpu->Height();
    if (!Image_SizeAllowed(image->width, image->height)) return false;
    image->argb.resize(size_t(image->width) * size_t(image->height));
    if (target)
        return DxDevice_ReadPixels(DxTex_GetSurface(texture), 0, 0, image->width, image->height,
                                   image->argb.data()) == 1;
    const uint8_t* pixels = gpu->Pixels();
    if (!pixels || DxTex_GetFormat(texture) != kDxFmtA8R8G8B8) return false;
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x)
            image->argb[size_t(y) * image->width + x] = Le_ReadU32(pixels + size_t(y) * gpu->Pitch() + x * 4);
    return true;
}

bool ReadBackBuffer(ImagePixels* image) {
    image->width = DxDevice_GetBackBufferWidth();
    image->height = DxDevice_GetBackBufferHeight();
    if (!Image_SizeAllowed(image->width, image->height)) return false;
    image->argb.resize(size_t(image->width) * size_t(image->height));
    return DxDevice_ReadPixels(nullptr, 0, 0, image->width, image->height, image->argb.data()) == 1;
}

// The file appears whole or not at all: CDxFile writes a temporary file and
// renames it into place when closed.
void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    CDxFile file;
    if (!file.OpenWrite(name.c_str())) return;
    file.Write(bytes.data(), uint32_t(bytes.size()));
    file.Close();
}
}  // namespace

void Screenshot_Request() { g_ScreenshotRequest = kScreenshotOnce; }

bool Screenshot_IsRequested() { return g_ScreenshotRequest != kScreenshotNone; }

// The folder is made under the user folder, where the files are written and
// where the numbering looks for them.
int Screenshot_MakeFileName(std::string* name) {
    if (!DxFile_DirExists(kFolder) && !DxFile_MakeDirectories(kFolder)) return 0;
    char text[64];
    for (uint32_t n = 0; n < kMaxNumber; ++n) {
        std::snprintf(text, sizeof text, "%s/%08u%s", kFolder, n, kExtension);
        if (!DxFile_Exists(text)) {
            *name = text;
            return 1;
        }
    }
    return 0;
}

int Screenshot_Save(DxTexHandle texture) {
    if (g_ScreenshotRequest == kScreenshotNone) return 0;
    std::string name;
    if (!Screenshot_MakeFileName(&name)) return 0;
    ImagePixels image;
    std::vector<uint8_t> png;
    if ((texture ? ReadTexture(texture, &image) : ReadBackBuffer(&image)) && Png_Encode(image, &png))
        WriteFile(name, png);
    if (g_ScreenshotRequest != kScreenshotEveryFrame) g_ScreenshotRequest = kScreenshotNone;
    return 1;
}
