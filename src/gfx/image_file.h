// Game pictures: found by base name under the extensions ".dds", ".png",
// ".bmp" and ".tga" (in that order) through the file layer, decoded, and
// turned into managed textures of the picture's own size. A texture loaded
// from a file keeps the compressed file until it is first drawn or locked
// (GpuTexture::FillOnFirstUse), and its memory copy is freed once the device
// holds the pixels (GpuTexture::KeepNoCopyAfterUpload): such a texture cannot
// be locked after it was first drawn with.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/dx_texture.h"
#include "gfx/image_coverage.h"

class CDxFile;
struct ImagePixels;

// 1 and the found name (base name plus extension) in name when one candidate
// exists (name may be null); 0 when none does. The base name alone is never tried.
int DxImage_FindFile(const char* baseName, std::string* name);
// Probes, opens the found file and reads it whole into the file object,
// which the caller closes and deletes; 0 and null when any step fails.
int DxImage_OpenFile(const char* baseName, CDxFile** file);
// The picture's file read whole, not decoded: 1, or 0 (out empty) when no
// candidate exists or the read is short. Loader threads may call it.
int DxImage_ReadFile(const char* baseName, std::vector<uint8_t>* out);
// The picture decoded into memory: 1, or 0 (out empty) when no candidate
// exists, the read is short or the file cannot be decoded. It makes no
// texture, so loader threads may call it and leave the texture to the thread
// that draws.
int DxImage_Decode(const char* baseName, ImagePixels* out);
// The picture as a managed texture, or null when no candidate exists, the
// read is short or the file cannot be decoded.
DxTexHandle DxTex_LoadFromFile(const char* baseName);
// As DxTex_LoadFromFile, for a picture drawn as a shape tinted by the
// vertex colour (font pages): when it is white throughout, its texture keeps
// the alpha alone, a quarter of the memory, and reads the same.
DxTexHandle DxTex_LoadCoverageFromFile(const char* baseName);
// A texture from an image file in memory. Null data gives a blank 2 x 2
// texture; a size of 0 is taken from a bitmap header.
DxTexHandle DxTex_CreateFromMemory(const void* data, uint32_t size);
// A texture of a decoded picture; null when no texture can be made.
DxTexHandle DxTex_CreateFromPixels(const ImagePixels& image);
// The same for a picture decoded from `file`: the texture keeps the file in
// place of the pixels, when it is the smaller, and decodes it again when
// first drawn (as DxTex_LoadFromFile's textures do).
DxTexHandle DxTex_CreateFromDecodedFile(const ImagePixels& image, std::vector<uint8_t> file);
// A texture of a large backdrop picture (a stage's layers) from its file's
// bytes (DxImage_ReadFile); null when they do not decode. Its device copy may
// be stored block-compressed, lossy but unseen at a backdrop's scale
// (GpuTexture::SetDeviceStorage). The decoded picture is freed at once and,
// on the drawing thread, its pixels go to the device before this returns, so
// making several backdrops one after another holds one picture at a time.
// Where the picture shows anything, in cells of coverageCell texels, goes to
// coverage when it is given (Image_Coverage).
DxTexHandle DxTex_CreateBackdrop(const std::vector<uint8_t>& file, int32_t coverageCell = 32,
                                 ImageCoverage* coverage = nullptr);
// The file size in a bitmap header ("BM" then the 32-bit value at offset 2), else 0.
uint32_t DxBitmap_FileSize(const void* data);
