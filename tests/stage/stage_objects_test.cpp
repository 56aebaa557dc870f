// The stage objects over a small stage of their own: what "object.txt" gives
// (flag words, priorities, tags the loader ignores), what a stage without
// objects or with a broken file keeps, when the objects and the scene's
// clock step, the queued draw, and the snapshot block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/draw_list.h"
#include "platform/gpu/recording_backend.h"
#include "script/script_test_support.h"
#include "sprite/pat_writer.h"
#include "sprite/sprite_fixture.h"
#include "stage/stage_battle_state.h"
#include "stage/stage_list.h"
#include "stage/stage_load.h"
#include "stage/stage_objects.h"
#include "stage/stage_scene_pass.h"
#include "stage/stage_services.h"
#include "support/gl_picture.h"

namespace {

// Stage 1 has objects; stage 2 none.
constexpr const char* kList = R"(
BgList <- {
    Bg_001 = { DataFile = "yard" },
    Bg_002 = { DataFile = "bare" },
};
)";

// data000 only "alpha"; data001 both flags, a priority past the last layer
// and a tag the loader does not know; data003 (after a gap) starts late.
constexpr const char* kObjects = R"(
BgObject <- {
    panidata = "things.pat",
    data000 = [
        { tag = "flag", val = ["alpha"] },
        { tag = "startpos", x = 100, y = -50, z = 0 },
        { tag = "frm", name = "A", wait = 2 },
        { tag = "frm", name = "B", wait = 2 },
        { tag = "jmp", val = 0 },
    ],
    data001 = [
        { tag = "flag", val = ["zenable", "alpha", "shiny"] },
        { tag = "prio", val = 500 },
        { tag = "wobble", val = 3 },
        { tag = "frm", name = "A" },
    ],
    data003 = [
        { tag = "startdelay", val = 10 },
        { tag = "frm", name = "B", wait = 5 },
    ],
};
)";

std::string PatternFile() {
    // Patterns "A" and "B" are the names that the "frm" tags of the object file ask for. Both draw
    // the same 8 by 8 part of a single white page.
    PatFileDesc desc;
    desc.pages.push_back(SolidPage(0xFFFFFFFF));
    desc.parts.push_back({1, MakePart(0, 0, 0, 8, 8), 0});
    desc.patterns.push_back({0, "A", {{0, MakeRef(1, 10, 0)}}});
    desc.patterns.push_back({1, "B", {{0, MakeRef(1, 30, 0)}}});
    const std::vector<uint8_t> bytes = PatFile_Write(desc);
    // The string is built from a range, not from a character pointer, so zero bytes inside the
    // pattern file do not cut it short.
    return std::string(bytes.begin(), bytes.end());
}

// What the two hold services answer. The service lambdas capture nothing and read the global below
// on each call, so a test can change the hold after set-up.
struct Hold {
    int32_t halt = 0;
    bool stopped = false;
};
Hold g_hold;

// Runs the objects on a recording backend, so pattern pages can become textures without a real
// device. Stage, list, services and device are global and are taken down after each test.
class StageObjectsTest : public ScriptHostTest {
protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        // The pattern pages become textures on a device.
        Gpu_SetBackend(&gpu);
        // The device starts on the backend set just before, so the two calls cannot change places.
        StartTestDevice(1280, 720);
        UseGameFolder(root / "game");
        g_hold = Hold{};
        BtlStageServices services;
        services.haltState = [] { return g_hold.halt; };
        services.stopped = [] { return g_hold.stopped; };
        BtlStage_SetServices(services);
        // The stage list keeps only stages whose folder exists. "bare" holds no file and must be
        // made by hand; "yard" comes into being with the pattern file written below, so both are
        // there before the list is loaded.
        std::filesystem::create_directories(root / "game" / "bg" / "bare");
        WriteGameFile("bg/BgList.txt", kList);
        WriteGameFile("bg/yard/things.pat", PatternFile());
        ASSERT_EQ(BtlBg_LoadStageList(), 1);
    }
    void TearDown() override {
        // The stage is released while the device still runs, since its objects hold textures
        // there. The backend is unset last because the device uses it until it stops, and it is a
        // member that dies with the fixture.
        BtlBg_ReleaseStage();
        BtlBg_FreeStageList();
        BtlStage_SetServices({});
        StopTestDevice();
        Gpu_SetBackend(nullptr);
    }
    // Loads the stage and sets the battle up on it, as the battle's set-up does.
    static void SetUpBattleOn(int32_t stage) {
        // Once both calls are done the objects are in place at their starting state; the tests
        // read them without loading them again. Calling this again, as the halt test does for each
        // case, starts them afresh.
        BtlBg_LoadStage(stage);
        BtlBg_ResetEffects();
    }
    static std::vector<uint8_t> Saved() {
        std::vector<uint8_t> bytes(4096);
        // The buffer shrinks to the size the save reports, so comparing two results covers only
        // bytes that were really written.
        bytes.resize(BtlBg_SaveObjectState(bytes.data(), bytes.size()));
        return bytes;
    }

    GpuRecordingBackend gpu;
};

TEST_F(StageObjectsTest, TheObjectFileGivesOneObjectPerMemberWithItsFlagWordAndHeldPriority) {
    WriteGameFile("bg/yard/object.txt", kObjects);
    SetUpBattleOn(1);
    // The missing data002 neither ends the reading nor leaves an empty place: data003 becomes
    // object 2, and index 3 is past the end.
    ASSERT_EQ(BtlBg_GetObjectCount(), 3) << "members data000, data001 and data003";
    EXPECT_EQ(BtlBg_GetObjectFlags(0), kBgObjectAlpha) << "only \"alpha\": flag word 2";
    EXPECT_EQ(BtlBg_GetObjectFlags(1), kBgObjectZEnable | kBgObjectAlpha) << "unknown flag names are ignored";
    EXPECT_EQ(BtlBg_GetObjectFlags(2), 0);
    EXPECT_EQ(BtlBg_GetObjectFlags(3), 0) << "no such object";

    // The priority past the last layer is drawn on the last one.
    DxDrawList list;
    DrawList_Init(&list, kBgObjectLayers, 64);
    // The last argument picks which objects are queued: true takes those with the depth test, here
    // data001, and false the others. Priority 500 is held to the last layer; the check on dropped
    // commands shows that the list did not have to refuse it.
    BtlBg_QueueObjects(&list, DxMatrix_Identity(), 0xFFFFFFFFu, 0, true);
    EXPECT_EQ(QuadsInLayer(list, kBgObjectLayers - 1).size(), 1u) << "the depth-tested object alone";
    EXPECT_EQ(list.droppedCommands, 0);
    // Without the reset the depth-tested quad would still be in the list when the flat objects are
    // counted.
    DrawList_Reset(&list);
    BtlBg_QueueObjects(&list, DxMatrix_Identity(), 0xFF808080u, 0, false);
    const auto flat = QuadsInLayer(list, 0);
    // Two objects have no depth test. Only data000 is drawn, on layer 0 because it sets no
    // priority.
    ASSERT_EQ(flat.size(), 1u) << "data003 still waits for its start";
    EXPECT_EQ(flat[0]->quad.v[0].diffuse, 0xFF808080u) << "the objects take the stage colour";
    list.Release();
}

TEST_F(StageObjectsTest, WhatLeavesAStageWithoutObjects) {
    struct Case {
        const char* label;
        int32_t stage;
        const char* objects;  // null: no file
    };
    // The case without a file uses stage 2, whose folder never gets one. The others overwrite the
    // same file of stage 1, so their order does not matter.
    const Case cases[] = {
        {"no object.txt", 2, nullptr},
        {"no BgObject table", 1, "Other <- {};"},
        {"a pattern file that is not there", 1, R"(BgObject <- { panidata = "gone.pat", data000 = [] };)"},
        {"no pattern file named", 1, R"(BgObject <- { data000 = [ { tag = "frm", name = "A" } ] };)"},
        {"a script that does not run", 1, "BgObject <- {"},
    };
    for (const Case& c : cases) {
        if (c.objects) WriteGameFile("bg/yard/object.txt", c.objects);
        // The result is left unchecked because what matters is that the stage counts as loaded
        // after its objects have failed, which is checked below.
        BtlBg_LoadStage(c.stage);
        EXPECT_FALSE(BtlBg_LoadObjects()) << c.label;
        EXPECT_EQ(BtlBg_GetObjectCount(), 0) << c.label;
        EXPECT_TRUE(BtlBg_IsStageLoaded()) << c.label << ": the stage and its scene stay";
        // Releasing here keeps one case's stage from making the next case's checks pass.
        BtlBg_ReleaseStage();
    }
}

TEST_F(StageObjectsTest, HaltStopsObjectsAndSceneStopTimeOnlyTheObjects) {
    WriteGameFile("bg/yard/object.txt", kObjects);
    struct Case {
        const char* label;
        Hold hold;
        bool objectsMove;
        bool clockMoves;
    };
    const Case cases[] = {
        {"running", {0, false}, true, true},
        {"halted", {-1, false}, false, false},
        {"stop time holds the stage", {0, true}, false, true},
        {"second hold", {-2, false}, false, false},
    };
    for (const Case& c : cases) {
        // A fresh set-up gives each case the same starting objects. The hold is set only
        // afterwards, so it acts on the updates and not on the set-up.
        SetUpBattleOn(1);
        g_hold = c.hold;
        const std::vector<uint8_t> before = Saved();
        const int32_t clock = g_BtlBgClock;
        for (int i = 0; i < 5; ++i) BtlBg_UpdateObjects();
        // The save block stands for the objects' movement: if five updates leave its bytes equal,
        // nothing in the objects has advanced.
        EXPECT_EQ(Saved() != before, c.objectsMove) << c.label;
        EXPECT_EQ(g_BtlBgClock != clock, c.clockMoves) << c.label;
    }
}

TEST_F(StageObjectsTest, TheSnapshotBlockPutsThePlayStateBackAndAShortBlockChangesNothing) {
    WriteGameFile("bg/yard/object.txt", kObjects);
    SetUpBattleOn(1);
    for (int i = 0; i < 3; ++i) BtlBg_UpdateObjects();
    const std::vector<uint8_t> saved = Saved();
    ASSERT_FALSE(saved.empty());
    for (int i = 0; i < 7; ++i) BtlBg_UpdateObjects();
    const std::vector<uint8_t> later = Saved();
    // The two states must differ, or the comparisons below would pass even if loading did nothing.
    ASSERT_NE(later, saved);

    // One byte too few is enough to refuse the block: the result is 0 bytes read, where a full
    // load returns the block's whole size.
    EXPECT_EQ(BtlBg_LoadObjectState(saved.data(), saved.size() - 1), 0u);
    EXPECT_EQ(Saved(), later) << "a block cut short leaves the objects as they were";

    EXPECT_EQ(BtlBg_LoadObjectState(saved.data(), saved.size()), saved.size());
    EXPECT_EQ(Saved(), saved);
    // Seven updates again, as many as between the two saves, so equal bytes show that the block
    // holds all the state that these updates depend on.
    for (int i = 0; i < 7; ++i) BtlBg_UpdateObjects();
    EXPECT_EQ(Saved(), later) << "the objects play on from the loaded state as they did";
}

}  // namespace
