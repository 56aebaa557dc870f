// The sample fighter ready to draw on the headless OpenGL device: its data
// set loaded from the files on disk with its textures in one colour, and the
// drawing state released again after a test.
#pragma once
#include <gtest/gtest.h>

#include "gfx/draw_list.h"
#include "gfx/dx_effect.h"
#include "sample_fighter_fixture.h"
#include "sprite/chara_data_set.h"
#include "sprite/chara_tech.h"
#include "sprite/kdx6_cell_cache.h"

inline ::testing::AssertionResult LoadSampleColour(CCharaDataSet& set, const KdxSampleOnDisk& sample, int colour) {
    if (set.Load(sample.Path("sample.kdx6").c_str(), false) != 1) return ::testing::AssertionFailure() << "data";
    if (set.LoadPalettes(sample.Path("sample").c_str()) != 1) return ::testing::AssertionFailure() << "palettes";
    set.palette.Select(colour, 0);
    if (set.CreateTextures(false) != 1) return ::testing::AssertionFailure() << "textures";
    return ::testing::AssertionSuccess();
}

// After the data sets are released: the cell cache, the shared data, the
// list and the techniques.
inline void ReleaseSampleDrawing(DxDrawList& list) {
    Kdx6Draw_CacheClear();
    CharaDataCache_ReleaseAll();
    list.Release();
    DxEffTag_ResetAll();
    CharaTech_ReleaseAll();
}
