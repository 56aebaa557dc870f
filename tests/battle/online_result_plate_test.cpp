// The online ranked result over the end of the match: both players' plates,
// faded in with the display, only in an online battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/hud/player_plate.h"
#include "battle/loop/round_state.h"
#include "battle/records/net_session_state.h"
#include "chara/state/battle_flow_state.h"
#include "gfx/draw_list.h"
#include "gfx/gfx_fixture.h"
#include "gfx/image_pixels.h"
#include "script/script_test_support.h"

namespace {

// Checks which pictures the online result queues for drawing and how they are faded. SetUp starts
// a recording GPU backend and a device, writes small plate pictures, loads both sides' plates from
// them and puts the round into the result display. A test then calls BtlRound_DrawOnlineResult,
// and Pieces reads the textured quads back from the default draw list instead of looking at
// pixels. The pictures must exist before the plates load, and the device must outlive the
// textures.
constexpr int32_t kPlateLayer = 1025;

struct PlatePiece {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t alpha = 0;
};

class OnlineResultPlateTest : public ScriptHostTest {
protected:
    void SetUp() override {
        Gpu_SetBackend(&gpu);
        StartTestDevice(1280, 720);
        ScriptHostTest::SetUp();
        DrawList_InitDefault();
        // Part 0000 of each kind, a grey picture: the plates' own parts
        // fall back to it.
        std::vector<uint8_t> png;
        ASSERT_TRUE(Png_Encode(ImagePixels{2, 2, std::vector<uint32_t>(4, 0xFF808080u)}, &png, true));
        for (const char* kind : {"fr", "pa", "ch", "ba"})
            WriteGameFile(std::string("grpdat/Customize/plate/") + kind + "_0000.png", {png.begin(), png.end()});
        for (int32_t side = 0; side < kBtlSideCount; ++side) {
            // The record is blanked first, so the plate loads from default settings and not from
            // what another test left.
            g_BtlPlayerRecords[side] = BTL_PLAYER_RECORD{};
            PlayerPlate_LoadAll(g_BtlPlayerRecords[side].plate, side);
        }
        g_BtlRoundState = BtlRoundState{};
        g_BtlRoundState.finishState = kFinishOnlineResult;
        g_BtlRoundState.displayStage = 11;
        g_BtlRoundState.displayAlpha = 0.5f;
    }
    void TearDown() override {
        g_BtlRoundState = BtlRoundState{};
        NetSession_ResetOffline();
        for (BTL_PLAYER_RECORD& record : g_BtlPlayerRecords) record = BTL_PLAYER_RECORD{};
        // The textures go while the device that made them is still running; the device and the
        // backend follow.
        BtlPcInfo_ReleasePlateTextures();
        DrawList_FreeDefault();
        StopTestDevice();
        Gpu_SetBackend(nullptr);
        ScriptHostTest::TearDown();
    }

    // The textured pieces queued on the plates' layer.
    static std::vector<PlatePiece> Pieces() {
        std::vector<PlatePiece> pieces;
        // Layers are chained into one list, each starting with a head node. Stopping at the next
        // head keeps the following layer's commands out of the count.
        for (const DrawNode* node = DrawList_Default()->layers[kPlateLayer].next; node && node->kind != kDrawCmdHead;
             node = node->next) {
            const DxDrawCommand& c = *static_cast<const DxDrawCommand*>(node);
            if (!c.quad.state.texture) continue;
            // The first corner stands for the whole quad: its position, and its alpha from the top
            // byte of the diffuse colour.
            pieces.push_back({int32_t(c.quad.v[0].x), int32_t(c.quad.v[0].y), c.quad.v[0].diffuse >> 24});
        }
        return pieces;
    }
    GpuRecordingBackend gpu;
};

TEST_F(OnlineResultPlateTest, BothPlatesShowWithTheDisplaysAlphaOnlyOnline) {
    struct Case {
        const char* what;
        int32_t online;
        int32_t stage;
        size_t pieces;  // four pictures a plate
    };
    // Four pictures for each of two plates make 8. The other rows each change one condition,
    // online or stage, so either alone must be enough to show nothing.
    const Case cases[] = {
        {"an online battle's result shows both plates", 1, 11, 8},
        {"offline nothing shows", 0, 11, 0},
        {"before the display starts nothing shows", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the offline row would still find the 8 pieces queued by the row before it.
        DrawList_Reset(DrawList_Default());
        g_NetSession.onlineBattle = c.online;
        g_BtlRoundState.displayStage = c.stage;
        BtlRound_DrawOnlineResult();
        const std::vector<PlatePiece> pieces = Pieces();
        ASSERT_EQ(pieces.size(), c.pieces);
        for (const PlatePiece& piece : pieces) {
            EXPECT_TRUE(piece.x == 80 || piece.x == 688) << piece.x;
            EXPECT_EQ(piece.y, 48);
            // A display alpha of 0.5 gives 0.5 * 255 = 127.5, cut down to 127.
            EXPECT_EQ(piece.alpha, 127u);
        }
    }
}

}  // namespace
