// Which battle objects are drawn, how far hit stop shakes them and which
// draw-list layers they take.
#include <gtest/gtest.h>

#include "battle/camera/object_drawing.h"
#include "chara/effects/cut_in.h"
#include "chara/timing/stop_time.h"
#include "chara/objects/battle_object.h"

namespace {

// Feeds hand-filled objects to the draw decision, the shake offset and the layer choice, and
// compares each answer with a table. The draw decision also reads two globals, the cut-in list and
// the index of the request being shown, so the first test sets both anew for every row and clears
// them at its end. The shake and layer tables vary only fields of the object itself.
TEST(ObjectDrawing, WhichObjectsAreDrawn) {
    struct Case {
        const char* what;
        int32_t objectType;
        uint32_t objectFlags;
        uint32_t ownerFlags;
        float blackOut;  // alpha of a running cut-in; 0: none
        bool drawn;
    };
    // Fighters and effects obey different flags. Owner flag 0x2 hides a fighter but not an effect,
    // while the black-out flag hides an effect but not a fighter, and only at full alpha: 0.5
    // still draws it. The no-render flag hides both.
    const Case cases[] = {
        {"a fighter", kObjectTypeFighter, 0, 0, 0.0f, true},
        {"a fighter with the no-render flag", kObjectTypeFighter, kObjFlag_NoRender, 0, 0.0f, false},
        {"a fighter whose owner is hidden", kObjectTypeFighter, 0, 0x2, 0.0f, false},
        {"a fighter in a full black-out", kObjectTypeFighter, kObjFlag_NoRenderBlackOut, 0, 1.0f, true},
        {"an effect", 253, 0, 0x2, 0.0f, true},
        {"an effect with the no-render flag", 253, kObjFlag_NoRender, 0, 0.0f, false},
        {"an effect hidden by a full black-out", 253, kObjFlag_NoRenderBlackOut, 0, 1.0f, false},
        {"an effect under a half black-out", 253, kObjFlag_NoRenderBlackOut, 0, 0.5f, true},
        {"an effect in a full black-out without the flag", 253, 0, 0, 1.0f, true},
    };
    for (const Case& c : cases) {
        PLAYER_DATA owner;
        owner.playerFlags = c.ownerFlags;
        PL_EFFECT object;
        object.objectType = c.objectType;
        object.objectFlags = c.objectFlags;
        object.ownerPlayer = &owner;
        // Emptied for each row, so the list holds one request at most and index 0 or -1 always
        // fits it.
        g_BtlCutInList.requests.clear();
        if (c.blackOut > 0.0f) {
            BtlCutInRequest& request = g_BtlCutInList.requests.emplace_back();
            request.doneFlag = 0;
            request.alpha = c.blackOut;
        }
        // The black-out shows the first request.
        g_BtlCutInIndex = g_BtlCutInList.requests.empty() ? -1 : 0;
        EXPECT_EQ(BtlChara_IsDrawn(object), c.drawn) << c.what;
    }
    g_BtlCutInList.requests.clear();
    g_BtlCutInIndex = -1;
}

TEST(ObjectDrawing, HitStopShakeAndLayers) {
    struct Case {
        int16_t shake;
        uint8_t muki;
        int32_t offset;
    };
    // The facing only flips the sign. Shakes 1 and 3 both move by 4, 7 moves by 7 and 21 by 20,
    // while 2 gives no offset at all.
    const Case shakes[] = {
        {0, 1, 0}, {2, 1, 0}, {1, 1, 4}, {3, 0, -4}, {7, 1, 7}, {7, 0, -7}, {21, 1, 20},
    };
    for (const Case& c : shakes) {
        PL_EFFECT object;
        object.hitStopByte = c.shake;
        object.muki = c.muki;
        EXPECT_EQ(BtlChara_GetShakeOffset(object), c.offset) << "shake " << c.shake << " facing " << int(c.muki);
    }

    struct LayerCase {
        int32_t drawOrder;
        BtlDrawLayers layers;
    };
    // The layer is the draw order plus 256, so 5 gives 261 and -300 gives -44, with no clamping at
    // zero. In the first two rows the last two extras follow the order at plus 258 and plus 254
    // while the others stay fixed; in the negative rows all four are zero.
    const LayerCase layers[] = {
        {0, {256, {403, 338, 258, 254}}},
        {5, {261, {403, 338, 263, 259}}},
        {-255, {1, {0, 0, 0, 0}}},
        {-300, {-44, {0, 0, 0, 0}}},
    };
    for (const LayerCase& c : layers) {
        PL_EFFECT object;
        object.drawOrder = c.drawOrder;
        BtlDrawLayers out;
        BtlChara_GetDrawLayers(object, out);
        EXPECT_EQ(out.layer, c.layers.layer) << "order " << c.drawOrder;
        EXPECT_EQ(out.extra, c.layers.extra) << "order " << c.drawOrder;
    }
}

}  // namespace
