// The common effects the sample game ships ("./data/effect.txt", painted by
// talvorin-effect-art) in a headless CPU battle: every mark and dust motion
// is there with pictures that show, and a landed hit or a guard spawns its
// mark at the hit point, which plays its frames and goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "battle/camera/object_drawing.h"
#include "chara/effects/effect_create.h"
#include "chara/effects/effect_manager.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/object_refs.h"
#include "sprite/chara_data_set.h"
#include "support/battle_harness.h"

namespace {

constexpr const char* kMarkMotions[] = {"Eff_Hit_PunchA", "Eff_Hit_KickA", "Eff_Hit_Guard", "Eff_Hit_GuardEx",
                                        "Eff_Hit_Counter"};
constexpr const char* kOtherMotions[] = {"Eff_Sousai", "Eff_Dust_Land", "Eff_Dust_Dash"};
constexpr int32_t kFramesToFirstHit = 3000;

const Kdx6Pattern* CommonPattern(const char* name) {
    const int32_t index = g_BtlStandalonePlayer.FindMotionIndex(name, -1);
    return index < 0 ? nullptr : g_BtlStandalonePlayer.motionList->patterns[size_t(index)].get();
}

// The game frames a motion plays before its last frame stops it.
int32_t MotionFrames(const Kdx6Pattern& pattern) {
    int32_t frames = 0;
    for (const auto& frame : pattern.frames) frames += frame->display.duration;
    return frames;
}

// The first live common effect that plays a mark, or none.
CHARA_DATA* LiveMark() {
    for (int32_t i = 0; i < g_BtlEffectList.count; ++i) {
        PL_EFFECT* effect = g_BtlEffectList.entries[i];
        if (!effect || !effect->IsLive() || effect->objectType != kEffTypeCommon) continue;
        for (const char* name : kMarkMotions)
            if (effect->anim.action == g_BtlStandalonePlayer.FindMotionIndex(name, -1)) return effect;
    }
    return nullptr;
}

// The first live effect a fighter's script raised as dust, or none.
CHARA_DATA* LiveDust() {
    for (int32_t i = 0; i < g_BtlEffectList.count; ++i) {
        PL_EFFECT* effect = g_BtlEffectList.entries[i];
        if (effect && effect->IsLive() && effect->move.mvName == "Mv_Dust") return effect;
    }
    return nullptr;
}

void ExpectInFrontOfBothFighters(const CHARA_DATA& object) {
    BtlDrawLayers layers, fighterLayers;
    BtlChara_GetDrawLayers(object, layers);
    for (int32_t side : {0, 1}) {
        BtlChara_GetDrawLayers(BattleHarness::Fighter(side), fighterLayers);
        EXPECT_GT(layers.layer, fighterLayers.layer) << "side " << side;
    }
}

class CommonEffectsTest : public testing::Test {
protected:
    // Steps the battle until `find` finds an object (at most the frames to
    // the first hit); that object, or none.
    CHARA_DATA* StepUntil(CHARA_DATA* (*find)()) {
        CHARA_DATA* found = nullptr;
        for (int32_t frame = 0; frame < kFramesToFirstHit && !found; ++frame) {
            battle.Step();
            found = find();
        }
        return found;
    }

    void SetUp() override { ASSERT_TRUE(battle.Ready()) << battle.Error(); }

    BattleHarness battle{[] {
        BattleHarnessOptions options;
        options.chara[1] = 1;
        return options;
    }()};
};

TEST_F(CommonEffectsTest, EveryMotionIsThereAndItsPicturesShow) {
    const CCharaDataSet* set = g_BtlStandalonePlayer.dataSet;
    ASSERT_TRUE(set && set->data.cuts && g_BtlStandalonePlayer.motionList);
    const std::vector<uint8_t> rows = const_cast<CCharaDataSet*>(set)->paletteTexture.Pixels();
    ASSERT_GE(rows.size(), size_t(256 * 4));
    std::vector<std::string> names(std::begin(kMarkMotions), std::end(kMarkMotions));
    names.insert(names.end(), std::begin(kOtherMotions), std::end(kOtherMotions));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Kdx6Pattern* pattern = CommonPattern(name.c_str());
        ASSERT_TRUE(pattern && !pattern->frames.empty());
        EXPECT_EQ(pattern->frames.back()->display.endAction, Kdx6End_Stop);
        for (const auto& frame : pattern->frames) {
            const int16_t sprite = frame->display.layers[0].sprite;
            ASSERT_GE(sprite, 0);
            const BmpCutImageSet& cuts = *set->data.cuts;
            ASSERT_GE(cuts.imageIndex[size_t(sprite)], 0);
            // Through the palette the battle draws it with (row 0, alpha in
            // the fourth byte) the picture shows, and its glow and edges
            // stay see-through.
            // The indices are read where the cell cache copies them from:
            // the set's index pages.
            uint8_t strongest = 0, faintest = 255;
            const BmpCutImage& image = cuts.images[size_t(cuts.imageIndex[size_t(sprite)])];
            for (int32_t i = 0; i < image.cellCount; ++i) {
                const BmpCutCell& cell = cuts.cells[size_t(image.firstCell + i)];
                if (cell.flag != 0) continue;
                const BmpCutPlacement at = BmpCut_PlaceCell(cell, cuts.gridUnit);
                ASSERT_LT(size_t(at.page), cuts.pages.size());
                const BmpCutPage& page = cuts.pages[size_t(at.page)];
                ASSERT_EQ(page.format, BmpCutPage_A8);
                for (int32_t y = 0; y < at.height; ++y)
                    for (int32_t x = 0; x < at.width; ++x) {
                        const uint8_t index = page.pixels[size_t((at.y + y) * kBmpCutPageSize + at.x + x)];
                        if (index == 0) continue;
                        strongest = std::max(strongest, rows[index * 4u + 3]);
                        faintest = std::min(faintest, rows[index * 4u + 3]);
                    }
            }
            EXPECT_GT(strongest, 0) << "picture " << sprite;
            EXPECT_LT(faintest, 128) << "picture " << sprite;
        }
    }
}

TEST_F(CommonEffectsTest, ALandedHitShowsItsMarkInFrontAtTheHitPointUntilTheMarkEnds) {
    CHARA_DATA* mark = StepUntil(LiveMark);
    ASSERT_NE(mark, nullptr) << "no hit or guard spawned a mark";
    const Kdx6Pattern* pattern = g_BtlStandalonePlayer.motionList->patterns[size_t(mark->anim.action)].get();
    ASSERT_NE(pattern, nullptr);
    EXPECT_TRUE(BtlChara_IsDrawn(*mark));
    // At the hit point: between the fighters, give or take a fighter's reach.
    const int32_t x = mark->posX / 128;
    const int32_t a = BattleHarness::Fighter(0).posX / 128, b = BattleHarness::Fighter(1).posX / 128;
    EXPECT_GE(x, std::min(a, b) - 200);
    EXPECT_LE(x, std::max(a, b) + 200);
    ExpectInFrontOfBothFighters(*mark);
    const BtlObjRef ref = BtlObjRef_Of(mark);
    int32_t frames = 0;
    for (; frames <= MotionFrames(*pattern) + 1 && BtlObjRef_Resolve(ref); ++frames) battle.Step();
    EXPECT_EQ(BtlObjRef_Resolve(ref), nullptr) << pattern->name << " still plays after " << frames << " frames";
}

// Dust of a dash or a landing rises at the feet: drawn in front of both
// fighters, it is never hidden behind their legs.
TEST_F(CommonEffectsTest, DustRaisedByAFighterDrawsInFrontOfBothFighters) {
    CHARA_DATA* dust = StepUntil(LiveDust);
    ASSERT_NE(dust, nullptr) << "no fighter raised dust";
    battle.Step();
    ASSERT_TRUE(BtlObjRef_Resolve(BtlObjRef_Of(dust)));
    ExpectInFrontOfBothFighters(*dust);
}

}  // namespace
