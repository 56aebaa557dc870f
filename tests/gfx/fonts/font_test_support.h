// Fixture files of the font and tile-set tests: a temporary game folder with
// PNG pages and BMFont files written by the game's own writers.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/disk_path.h"
#include "files/dx_file.h"
#include "gfx/bm_font_file.h"
#include "gfx/image_pixels.h"
#include "platform/os/folders.h"

class TempGameFolder {
public:
    TempGameFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "talvorin-fonts-XXXXXX").string();
        if (mkdtemp(pattern.data())) root = pattern;
        Use();
    }
    // Makes this the game folder (the device fixture points it elsewhere).
    void Use() const {
        Os_SetGameFolder(root.string());
        for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
        DiskPath_ForgetListings();
    }
    ~TempGameFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    void Write(const std::string& path, const std::vector<uint8_t>& bytes) const {
        const std::filesystem::path full = root / path;
        std::filesystem::create_directories(full.parent_path());
        FILE* file = std::fopen(full.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        DiskPath_ForgetListings();
    }

    void WritePng(const std::string& path, int32_t width, int32_t height) const {
        ImagePixels image;
        image.width = width;
        image.height = height;
        image.argb.assign(size_t(width) * size_t(height), 0xFFFFFFFFu);
        std::vector<uint8_t> png;
        ASSERT_TRUE(Png_Encode(image, &png, true));
        Write(path, png);
    }

    std::filesystem::path root;
};

inline BMFontGlyph TestGlyph(uint32_t id, int32_t x, int32_t width, int32_t height, int32_t xoffset,
                             int32_t yoffset, int32_t xadvance) {
    BMFontGlyph glyph;
    glyph.id = id;
    glyph.x = x;
    glyph.width = width;
    glyph.height = height;
    glyph.xoffset = xoffset;
    glyph.yoffset = yoffset;
    glyph.xadvance = xadvance;
    return glyph;
}
