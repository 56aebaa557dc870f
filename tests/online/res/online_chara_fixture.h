// The online character resources' fixtures: a character table of two live
// fighters (ids 0 and 1, "kesra" and "ombrel") and a dead entry 5
// ("ghost"), tiny avatar projects and palettes written by the game's own
// writers (through the character tool's description reader), 8-bit dot
// faces from the BMP writer, and the record's fixture pack to put them in.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "battle/records/chara_table.h"
#include "chara_description.h"
#include "chara_files.h"
#include "gfx/image_bmp.h"
#include "online/res/avatar_set.h"
#include "online_res_fixture.h"
#include "sprite/palette_file.h"

// A fighter of one 8 x 16 picture of index 1: red in colour 0, blue in
// colour 1, standing in pattern 0.
inline CharaBuild OnlineChara_TinyBuild(const std::string& name) {
    const std::string text = "name " + name +
                             "\ncolours 2\ncolour 0 1 200 0 0\ncolour 1 1 0 0 200\n"
                             "picture 0 8 16\nrect 0 0 8 16 1\npattern 0 stand\nframe 0 10 loop 0\n";
    CharaBuild build;
    std::string error;
    EXPECT_TRUE(CharaDescription_Build(text, &build, &error)) << error;
    return build;
}

// The avatar project "ava_<name>.txt" with its data and cut files, and the
// palettes "data/chr<id>/<name>.pal".
inline void OnlineChara_AddAvatar(std::map<std::string, std::string>& files, int32_t id, const std::string& name) {
    const CharaBuild build = OnlineChara_TinyBuild(name);
    for (const CharaFile& file : CharaFiles_Encode("ava_" + name, "ava_" + name + ".txt", *build.patterns, build.cuts,
                                                   build.palettes))
        files["grpdat/Network/new/avater/" + file.name] = std::string(file.bytes.begin(), file.bytes.end());
    char folder[32];
    std::snprintf(folder, sizeof folder, "data/chr%03d/", id);
    const std::vector<uint8_t> palettes = PaletteFile_Write(build.palettes);
    files[folder + name + ".pal"] = std::string(palettes.begin(), palettes.end());
}

// An 8-bit picture whose index at (x, y) is (x + 16 y) mod 256, entry i of
// its colour table (blue i, green 2i, red 3i, reserved 4i).
inline std::vector<uint8_t> OnlineChara_Bmp(int32_t width, int32_t height) {
    std::vector<uint8_t> indices(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) indices[size_t(y * width + x)] = uint8_t(x + 16 * y);
    std::array<uint32_t, kBmpPaletteEntries> colours{};
    for (uint32_t i = 0; i < kBmpPaletteEntries; ++i)
        colours[i] = uint32_t(uint8_t(4 * i)) << 24 | uint32_t(uint8_t(3 * i)) << 16 | uint32_t(uint8_t(2 * i)) << 8 | i;
    return Bmp_Encode8(width, height, indices, colours);
}

inline std::string OnlineChara_Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The record's fixture with the character table of the header.
class OnlineCharaTest : public OnlineResTest {
protected:
    void SetUp() override {
        OnlineResTest::SetUp();
        savedTable = g_BtlCharaTable;
        g_BtlCharaTable.entries.assign(6, BtlCharaEntry{});
        for (const auto& [id, name] : {std::pair{0, "kesra"}, {1, "ombrel"}, {5, "ghost"}}) {
            g_BtlCharaTable.entries[size_t(id)].nameShort = name;
            g_BtlCharaTable.entries[size_t(id)].live = id == 5 ? 0 : 1;
        }
        g_BtlCharaTable.order = {0, 1, 5};
    }
    void TearDown() override {
        NetAvatarSet_Release(record);
        NetDotFace_ReleaseAll(record);
        CharaDataCache_ReleaseAll();
        g_BtlCharaTable = savedTable;
        OnlineResTest::TearDown();
    }

    BtlCharaTable savedTable;
};
