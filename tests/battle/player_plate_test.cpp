// The player plate's parts on the recording device: each kind's picture by
// number, part 0000 in place of a missing one, and a plate with a part
// missing that is not drawn; the names a playing replay puts on the plates,
// and when the player card's online board shows.
#include "battle/hud/player_plate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/records/net_session_state.h"
#include "gfx/gfx_fixture.h"
#include "gfx/image_pixels.h"
#include "scene/sys_string.h"
#include "script/script_test_support.h"

namespace {

// Runs the plate code on a backend that records instead of drawing, together with a temporary game
// folder for the pictures.
class PlayerPlateTest : public ScriptHostTest {
protected:
    // The device reads its shaders from a folder of its own; the game
    // folder of the plates' pictures is set after it.
    void SetUp() override {
        // The backend has to be in place before the device starts.
        Gpu_SetBackend(&gpu);
        StartTestDevice(1280, 720);
        ScriptHostTest::SetUp();
    }
    void TearDown() override {
        // The plate textures are released while the device still exists. The backend pointer is
        // cleared after the device has stopped, because it points to a member of this fixture.
        BtlPcInfo_ReleasePlateTextures();
        StopTestDevice();
        Gpu_SetBackend(nullptr);
        ScriptHostTest::TearDown();
    }
    GpuRecordingBackend gpu;
};

// Part pictures are found by a four-digit number in their file name. Just the frame kind gets
// files here, numbers 0 and 3, so the other kinds have nothing to fall back to.
TEST_F(PlayerPlateTest, PartsFallBackToPartZero) {
    ImagePixels picture;
    picture.width = picture.height = 2;
    // Four pixels for the 2 by 2 picture. What they show does not matter, since the test looks
    // only at whether a part loads, and both files can share the same bytes.
    picture.argb.assign(4, 0xFF808080u);
    std::vector<uint8_t> png;
    ASSERT_TRUE(Png_Encode(picture, &png, true));
    const std::string bytes(png.begin(), png.end());
    WriteGameFile("grpdat/Customize/plate/fr_0000.png", bytes);
    WriteGameFile("grpdat/Customize/plate/fr_0003.png", bytes);
    struct Case {
        const char* name;
        int32_t number;
        // Falling back is the caller's choice. Number 7 has no file, so it loads part 0000 when
        // allowed and nothing otherwise. A negative number means no part at all and gets no
        // fallback even when that is allowed.
        bool fallback;
        bool loaded;
    } const cases[] = {
        {"its own picture", 3, true, true},
        {"a missing part falls back", 7, true, true},
        {"a missing part without fallback", 7, false, false},
        {"a negative part has none", -1, true, false},
        {"a number past 9999 falls back", 10000, true, true},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerPlate_LoadPart(0, kPlateFrame, c.number, c.fallback), c.loaded) << c.name;
    EXPECT_FALSE(PlayerPlate_LoadPart(2, kPlateFrame, 0, true)) << "no third side";
    EXPECT_FALSE(PlayerPlate_LoadPart(0, kPlatePartKinds, 0, true)) << "no fifth kind";

    BtlPlayerPlate plate;
    PlayerPlate_LoadAll(plate, 0);
    // Loaded and ready are two different things: plateLoaded tells that loading was carried out,
    // even though the base found no picture, while PlayerPlate_IsReady wants the parts to be
    // there.
    EXPECT_EQ(plate.plateLoaded, 1);
    EXPECT_NE(plate.parts[kPlateFrame].texture, 0u);
    EXPECT_EQ(plate.parts[kPlateBase].texture, 0u) << "the base has no picture at all";
    EXPECT_FALSE(PlayerPlate_IsReady(plate)) << "a plate with a part missing is not drawn";
}

// A replay that plays back, as the replay controller would hand it over.
struct FakePlateReplay {
    bool playing = false;
    std::string names[2];
};
// Kept outside the tests, because the service is a plain function and has no other way to reach
// the names a test chooses.
FakePlateReplay g_plateReplay;
// Answers false and leaves the names alone while nothing plays; otherwise it fills in both sides,
// an unnamed side as an empty string.
bool FakePlateReplayNames(std::string* names) {
    if (!g_plateReplay.playing) return false;
    for (int32_t side = 0; side < 2; ++side) names[side] = g_plateReplay.names[side];
    return true;
}

// The plate services back to none (and the replay stopped) between tests;
// the sample game's system words name the sides no player names.
class PlateServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset also runs before each test, so that names or online words left by an earlier one
        // do not reach this one.
        Reset();
        ASSERT_EQ(SysString_Load(TALVORIN_SAMPLE_SYSSTRING), 1);
    }
    void TearDown() override {
        Reset();
        SysString_Load("/nonexistent/sysstring.ini");
    }
    static void Reset() {
        // The replay is stopped first, so that the question on the next line finds nothing playing
        // and lets the remembered names go. The services are removed after that.
        g_plateReplay = FakePlateReplay{};
        BtlPcInfo_ReplayHasPlayerData();  // forgets what an earlier playback named
        BtlPlate_SetServices(BtlPlateServices{});
        NetSession_ResetOffline();
    }
};

// The plates take the recorded names when both sides have one. With a single name missing, both
// plates show the system's PLAYER 1 and PLAYER 2, yet BtlPcInfo_ReplayPlayerName still gives what
// was recorded, so Aster stays readable there.
TEST_F(PlateServicesTest, AReplayNamesItsPlayersOnThePlates) {
    EXPECT_FALSE(BtlPcInfo_ReplayHasPlayerData()) << "no replay controller at all";
    BtlPlateServices services;
    services.replayNames = FakePlateReplayNames;
    BtlPlate_SetServices(services);
    EXPECT_FALSE(BtlPcInfo_ReplayHasPlayerData()) << "no replay playing";

    struct Case {
        const char* name;
        const char* recorded[2];
        bool hasData;
        const char* shown[2];
    } const cases[] = {
        {"both sides named", {"Aster", "Birch"}, true, {"Aster", "Birch"}},
        {"side 2 unnamed", {"Aster", ""}, false, {"PLAYER 1", "PLAYER 2"}},
        {"neither named", {"", ""}, false, {"PLAYER 1", "PLAYER 2"}},
    };
    for (const Case& c : cases) {
        // Names are remembered for as long as a playback runs. Asking once while nothing plays
        // ends the last one; otherwise this case could be shown the names of the case before.
        g_plateReplay.playing = false;
        BtlPcInfo_ReplayHasPlayerData();  // the last playback ends
        g_plateReplay = {true, {c.recorded[0], c.recorded[1]}};
        EXPECT_EQ(BtlPcInfo_ReplayHasPlayerData(), c.hasData) << c.name;
        for (int32_t side = 0; side < 2; ++side) {
            EXPECT_EQ(BtlPlate_Profile(side, 0).name, c.shown[side]) << c.name << ", side " << side + 1;
            EXPECT_EQ(BtlPcInfo_ReplayPlayerName(side), c.recorded[side]) << c.name << ", side " << side + 1;
        }
    }
}

// The names are read once and then kept. They are read again after the online flag changes, after
// a question that found nothing playing, or after an explicit forget.
TEST_F(PlateServicesTest, TheReplayNamesAreReadAgainWhenTheOnlineFlagChangesOrAPlaybackStarts) {
    BtlPlateServices services;
    services.replayNames = FakePlateReplayNames;
    BtlPlate_SetServices(services);
    g_plateReplay = {true, {"Aster", "Birch"}};
    ASSERT_TRUE(BtlPcInfo_ReplayHasPlayerData());
    // Changes the name behind the running playback, so the two checks below can tell a remembered
    // name from one read again.
    g_plateReplay.names[1] = "Cedar";
    EXPECT_TRUE(BtlPcInfo_ReplayHasPlayerData());
    EXPECT_EQ(BtlPcInfo_ReplayPlayerName(1), "Birch") << "kept while the online flag stays";
    g_NetSession.onlineBattle = 1;
    EXPECT_TRUE(BtlPcInfo_ReplayHasPlayerData());
    EXPECT_EQ(BtlPcInfo_ReplayPlayerName(1), "Cedar") << "read again under the new flag";

    g_plateReplay.playing = false;
    EXPECT_FALSE(BtlPcInfo_ReplayHasPlayerData()) << "the playback ended";
    EXPECT_EQ(BtlPcInfo_ReplayPlayerName(0), "") << "an ended playback names nobody";
    g_plateReplay = {true, {"Dune", "Elm"}};
    EXPECT_TRUE(BtlPcInfo_ReplayHasPlayerData());
    EXPECT_EQ(BtlPcInfo_ReplayPlayerName(0), "Dune") << "the next playback's names, under the same flag";

    // A playback that follows another with nothing asked in between.
    g_plateReplay = {true, {"Fir", "Gorse"}};
    // Playing stayed true and the online flag did not change, so nothing else tells that this is a
    // new playback. Without this call the names of the last one would be kept.
    BtlPcInfo_ForgetReplayNames();
    EXPECT_TRUE(BtlPcInfo_ReplayHasPlayerData());
    EXPECT_EQ(BtlPcInfo_ReplayPlayerName(1), "Gorse") << "a playback's start reads its names";
}

struct PlateBoardCall {
    int32_t side, x, y;
    bool rows;
};
std::vector<PlateBoardCall> g_plateBoards;
// Notes each request to draw the board, so a test can check whether it was asked for and with what
// values.
void RecordPlateBoard(int32_t side, int32_t x, int32_t y, bool rows) { g_plateBoards.push_back({side, x, y, rows}); }

// The online flag has to be exactly 1. In state 1 a ranked match shows the board and a room does
// not; in state 2 both show it, but the rows are still for ranked matches. State 0 shows nothing.
TEST_F(PlateServicesTest, TheOnlineBoardShowsInTheOnlineStatesOnly) {
    BtlPlateServices services;
    services.onlineBoard = RecordPlateBoard;
    BtlPlate_SetServices(services);
    struct Case {
        const char* name;
        int32_t online, state, modeKind;
        bool drawn, rows;
    } const cases[] = {
        {"offline", 0, 1, kNetModeRanked, false, false},
        {"ranked, state 1", 1, 1, kNetModeRanked, true, true},
        {"room, state 1", 1, 1, kNetModeRoom, false, false},
        {"ranked, state 2", 1, 2, kNetModeRanked, true, true},
        {"room, state 2", 1, 2, kNetModeRoom, true, false},
        {"ranked, state 0", 1, 0, kNetModeRanked, false, false},
        {"state 2 with the flag at 2", 2, 2, kNetModeRoom, false, false},
    };
    BtlPlayerPlate plate;
    // Side 1 rather than 0, so that a side lost on the way to the service would be noticed.
    plate.plateSide = 1;
    for (const Case& c : cases) {
        g_plateBoards.clear();
        g_NetSession.onlineBattle = c.online;
        g_NetSession.onlineState = c.state;
        g_NetSession.modeKind = c.modeKind;
        PlayerPlate_DrawOnlineBoard(plate, 40, 300);
        // Stops the test on a wrong count, because the checks below read the first entry.
        ASSERT_EQ(g_plateBoards.size(), c.drawn ? 1u : 0u) << c.name;
        if (!c.drawn) continue;
        EXPECT_EQ(g_plateBoards[0].side, 1) << c.name;
        EXPECT_EQ(g_plateBoards[0].x, 40) << c.name;
        EXPECT_EQ(g_plateBoards[0].y, 300) << c.name;
        EXPECT_EQ(g_plateBoards[0].rows, c.rows) << c.name;
    }
    g_plateBoards.clear();
    plate.plateSide = 2;
    PlayerPlate_DrawOnlineBoard(plate, 0, 0);
    EXPECT_TRUE(g_plateBoards.empty()) << "no third side";
}

}  // namespace
