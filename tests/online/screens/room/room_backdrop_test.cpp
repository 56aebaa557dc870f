// The room's backdrop on the recording device: the tiles of the room's kind
// (kinds outside 1-3 take the first), the band and the table each skipped
// alone when their texture is missing, and the info layer with its hint only
// while the info is shown.
#include "../online_screens_fixture.h"

#include "online/screens/room/room_backdrop.h"

namespace {
// Set-up gives each room kind and the table a blank texture, so a piece is missing only where a
// test takes its texture away.
class RoomBackdropTest : public OnlineScreensTest {
protected:
    void SetUp() override {
        OnlineScreensTest::SetUp();
        // The loop variable is a reference because the handles are written into the global
        // resource table, which the tiles draw from.
        for (DxTexHandle& chip : g_NetMenuRes.texRoomChip) chip = DxTex_CreateManaged(256, 192, kDxFmtA8R8G8B8);
        g_NetMenuRes.texTable = DxTex_CreateManaged(256, 128, kDxFmtA8R8G8B8);
    }
    void TearDown() override {
        for (DxTexHandle& chip : g_NetMenuRes.texRoomChip) {
            DxTex_Release(chip);
            // The table outlives the test, so released handles are set to null and cannot be met
            // by the next one. After the missing-texture test, the table and the first chip are
            // already null when they get here.
            chip = nullptr;
        }
        DxTex_Release(g_NetMenuRes.texTable);
        g_NetMenuRes.texTable = nullptr;
        OnlineScreensTest::TearDown();
    }
    static GpuTexture* Surface(DxTexHandle texture) { return DxTex_GetTexture(texture); }
};

TEST_F(RoomBackdropTest, TilesComeFromTheRoomKindsTexture) {
    struct Case {
        // Kind k takes texture k - 1, so 3 gives 2. The last three cases lie below and above the
        // range and fall back to texture 0.
        int32_t kind, texture;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {0, 0}, {4, 0}, {-7, 0}};
    for (const Case& c : cases) {
        NetRoomTiles tiles;
        tiles.kind = c.kind;
        // Taking one layer leaves the others queued, as the three reads below show, so the list is
        // emptied before each new Draw.
        ForgetDefault();
        tiles.Draw();
        const std::vector<QueuedPiece> floor = TakeLayer(NetRoomTiles::kTileLayer);
        ASSERT_EQ(floor.size(), 80u) << "eight rows of ten";
        for (const QueuedPiece& piece : floor)
            EXPECT_EQ(piece.texture, Surface(g_NetMenuRes.texRoomChip[size_t(c.texture)])) << c.kind;
        EXPECT_EQ(TakeLayer(NetRoomTiles::kBandLayer).size(), 16u) << "two caps and six middles, two rows each";
        const std::vector<QueuedPiece> table = TakeLayer(NetRoomTiles::kTableLayer);
        ASSERT_EQ(table.size(), 1u);
        EXPECT_EQ(table[0].Where(), (QueuedPiece::Place{320, 64, 256, 128, 0, 0, 256, 128}));
    }
}

TEST_F(RoomBackdropTest, MissingTexturesSkipOnlyTheirOwnPieces) {
    DxTex_Release(g_NetMenuRes.texTable);
    g_NetMenuRes.texTable = nullptr;
    // The kind stays at its default, which draws from the first chip texture; the second half
    // relies on this, as it removes only that one.
    NetRoomTiles tiles;
    ForgetDefault();
    tiles.Draw();
    EXPECT_EQ(TakeLayer(NetRoomTiles::kTileLayer).size(), 80u);
    EXPECT_EQ(TakeLayer(NetRoomTiles::kBandLayer).size(), 16u);
    EXPECT_TRUE(TakeLayer(NetRoomTiles::kTableLayer).empty());
    DxTex_Release(g_NetMenuRes.texRoomChip[0]);
    g_NetMenuRes.texRoomChip[0] = nullptr;
    ForgetDefault();
    tiles.Draw();
    // The table's texture is still gone here, so an empty queue means that the tiles and the band
    // both went with the chip.
    EXPECT_TRUE(QueuedPieces().empty());
}

TEST_F(RoomBackdropTest, InfoLayerShowsOnlyWhileTheInfoIsShown) {
    folder.Write("grpdat/Network/new/network00.pat",
                 ScreensPatternFile({"room_line00", "room_info01", "room_floor_000"}));
    // Only the menu pattern step is run. The layers are loaded from its data, so LoadNow and
    // PollLoaded have to come before Load.
    g_NetMenuRes.loadSteps = {kNetStepMenuPattern};
    g_NetMenuRes.LoadNow(false, true);
    g_NetMenuRes.PollLoaded();
    NetRoomLayers layers;
    layers.Load(&g_NetMenuRes.patMenu.data);
    ASSERT_TRUE(layers.Loaded());
    ForgetDefault();
    layers.Draw(false);
    const size_t hidden = TakeLayer(NetRoomLayers::kLayer).size();
    EXPECT_EQ(hidden, 1u) << "the line alone";
    EXPECT_EQ(TakeLayer(NetRoomLayers::kFloorLayer).size(), 1u);
    ForgetDefault();
    layers.Draw(true);
    EXPECT_GT(TakeLayer(NetRoomLayers::kLayer).size(), hidden) << "the info plate (and its hint)";
    layers.Release();
    EXPECT_FALSE(layers.Loaded());
}
}  // namespace
