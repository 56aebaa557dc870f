// Fixture files of the font and tile-set tests: a temporary game folder with
// PNG pages and BMFont files written by the game's own writers.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/disk_path.h"
#include "files/dx_file.h"
#include "files/lang_path.h"
#include "gfx/bm_font_file.h"
#include "gfx/draw_list.h"
#include "gfx/image_pixels.h"
#include "platform/os/folders.h"
#include "support/temp_folder.h"

// A temporary folder that is the game folder while it lives.
class TempGameFolder : public TempFolder {
public:
    TempGameFolder() : TempFolder("talvorin-fonts") { Use(); }
    // Makes this the game folder (the device fixture points it elsewhere).
    void Use() const {
        Os_SetGameFolder(Path().string());
        for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
        DiskPath_ForgetListings();
    }

    void Write(const std::string& path, const std::vector<uint8_t>& bytes) const {
        TempFolder::Write(path, bytes);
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

// The command DrawList_AddTexRect makes of these numbers, to compare queued
// glyphs with.
inline DxDrawCommand TexRectCommand(DxTexHandle texture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
                                    int32_t sy, int32_t sw, int32_t sh, uint32_t colour) {
    DxDrawList reference;
    DrawList_Init(&reference, 16, 4);
    DrawList_AddTexRect(&reference, texture, x, y, w, h, sx, sy, sw, sh, colour, 0, 1, 1);
    DxDrawCommand command = *reference.pool[0];
    reference.Release();
    return command;
}

// Two queued quads agree corner by corner: place, texture coordinates and
// colour.
inline void ExpectSameQuad(const DxDrawCommand& a, const DxDrawCommand& b) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(a.quad.v[i].x, b.quad.v[i].x) << "corner " << i;
        EXPECT_FLOAT_EQ(a.quad.v[i].y, b.quad.v[i].y) << "corner " << i;
        EXPECT_FLOAT_EQ(a.quad.v[i].u, b.quad.v[i].u) << "corner " << i;
        EXPECT_FLOAT_EQ(a.quad.v[i].v, b.quad.v[i].v) << "corner " << i;
        EXPECT_EQ(a.quad.v[i].diffuse, b.quad.v[i].diffuse) << "corner " << i;
    }
}

// Points the game at a staged sample game folder (no search prefixes but the
// language paths it names) and the user folder at a scratch folder.
inline void UseStagedGame(const std::string& userRoot, const char* stage) {
    Os_SetUserFolder(userRoot);
    Os_SetGameFolder(stage);
    for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
    LangPath_StartUp();
}
