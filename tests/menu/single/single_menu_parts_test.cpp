// The single-player menu's parts without a window: the records panel, the
// colour list and its moves, the text table, the voice player's timing with
// fake voices, the cursor handshake of the preview thread and the grid's
// character numbers.
#include <gtest/gtest.h>

#include <climits>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "battle/records/chara_table.h"
#include "charaselect/colour_rules.h"
#include "menu/single/chara_voice_player.h"
#include "menu/single/single_result_record.h"
#include "menu/single/single_colour_select.h"
#include "menu/single/single_menu.h"
#include "menu/single/single_menu_text.h"
#include "menu/single/single_records_panel.h"
#include "boot/scene_game_end.h"
#include "platform/os/folders.h"
#include "replay/save/system_save.h"
#include "replay/save/system_save_flow.h"
#include "scene/scene_resource_thread.h"
#include "scene/sys_string.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "support/temp_folder.h"

namespace {

TEST(SingleRecordsPanel, ScoreGroupsOfThreeDigitsOverTheWhole64BitRange) {
    const struct {
        uint64_t score;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1002003, "1,002,003"},
        {4294967296ull, "4,294,967,296"},  // past 32 bits: a 32-bit format would wrap
        {UINT64_MAX, "18,446,744,073,709,551,615"},
    };
    for (const auto& c : cases) EXPECT_EQ(SingleRecords_FormatScore(c.score), c.text) << c.score;
}

class SingleRecordsTexts : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string words = (folder.Path() / "sysstring.ini").string();
        std::ofstream(words) << "[SysString]\r\nNum = 140\r\n137 = WIN\r\n138 = WINS\r\n";
        ASSERT_EQ(SysString_Load(words.c_str()), 1);
        for (int32_t n = 0; n < kSingleModeTextCount; ++n) texts += (n == 37 ? "Best" : n == 35 ? "Open" : "") + std::string("\r\n");
        cells.Parse(texts.data(), uint32_t(texts.size()));
        SingleModeText_Fill(&cells);
    }
    void TearDown() override {
        SingleModeText_Fill(nullptr);
        SysString_Load((folder.Path() / "missing.ini").string().c_str());
    }
    TempFolder folder{"talvorin-single"};
    std::string texts;
    CsvCellTable cells;
};

TEST_F(SingleRecordsTexts, ACharacterWithoutRecordsShowsDashesAndItsLessonLine) {
    const SingleResultRecord record;
    for (int32_t chara : {0, 40}) {
        const SingleRecordsPanel panel = SingleRecords_Build(record, chara);
        EXPECT_EQ(panel.values[0], "Open");
        EXPECT_EQ(panel.values[1], "----");
        EXPECT_EQ(panel.values[2], "--'--\"--");
        EXPECT_EQ(panel.values[3], "-----");
        EXPECT_EQ(panel.values[4], "0/0(0%)") << chara;
    }
}

TEST_F(SingleRecordsTexts, RecordsShowTheirValuesAndTheUnitWordFollowsTheCount) {
    SingleResultRecord record;
    SingleCharaRecord& r = record.profile.charas[1];
    r.bestScore = 1234567;
    r.bestTime = 60 * 83 + 30;  // 1'23"50
    r.lessonsCleared = 3;
    r.lessonCount = 4;
    const struct {
        int32_t count;
        int32_t survival;
        const char* text;
    } counts[] = {{1, 0, "Best 1 WIN"}, {2, 0, "Best 2 WINS"}, {0, 1, "Best 0 WIN"}, {0, 0, "-----"}};
    for (const auto& c : counts) {
        r.bestCount = c.count;
        r.survival = c.survival;
        const SingleRecordsPanel panel = SingleRecords_Build(record, 1);
        EXPECT_EQ(panel.values[1], "Best 1,234,567");
        EXPECT_EQ(panel.values[2], "Best 01'23\"50");
        EXPECT_EQ(panel.values[3], c.text);
        EXPECT_EQ(panel.values[4], "3/4(75%)");
    }
}

TEST(SingleModeText, MissingAndBlankLinesAreNull) {
    std::string text = "head\r\nfirst,x\r\n\r\n,after an empty cell\r\n";
    CsvCellTable cells;
    cells.Parse(text.data(), uint32_t(text.size()));
    SingleModeText_Fill(&cells);
    EXPECT_STREQ(SingleModeText_Get(1), "first");
    EXPECT_EQ(SingleModeText_Get(2), nullptr);
    EXPECT_EQ(SingleModeText_Get(3), nullptr);
    EXPECT_EQ(SingleModeText_Get(43), nullptr);
    EXPECT_EQ(SingleModeText_Get(44), nullptr);
    SingleModeText_Fill(nullptr);
    EXPECT_EQ(SingleModeText_Get(1), nullptr);
}

TEST(SingleColour, TheListHoldsPresetsAndCustomsAndTheUnlockedOnes) {
    CharaSel_ResetColourCounts();
    CharaSel_SetColourCount(0, kCharaSelColourNumbers);
    CharaSel_SetColourCount(1, kCharaSelColourNumbers);
    SingleResultRecord record;
    const std::vector<int32_t> plain = SingleColour_List(record, 0);
    EXPECT_EQ(plain, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 42, 43, 44, 45, 46}));
    record.profile.colourUnlock[0] = 1u << 0 | 1u << 5;
    const std::vector<int32_t> unlocked = SingleColour_List(record, 0);
    EXPECT_EQ(unlocked.size(), 17u);
    EXPECT_EQ(unlocked[10], 10);
    EXPECT_EQ(unlocked[11], 15);
    EXPECT_EQ(SingleColour_List(record, 99).size(), 10u);
    // Decide keeps only what the record allows.
    EXPECT_EQ(SingleColour_Clean(record, 0, 15), 15);
    EXPECT_EQ(SingleColour_Clean(record, 0, 11), 0);
    EXPECT_EQ(SingleColour_Clean(record, 1, 15), 0);
    EXPECT_EQ(SingleColour_Clean(record, 0, 44), 44);
    EXPECT_EQ(SingleColour_Clean(record, 99, 12), 0);
    // A fighter with two palettes offers those two presets and the customs.
    CharaSel_SetColourCount(0, 2);
    EXPECT_EQ(SingleColour_List(record, 0), (std::vector<int32_t>{0, 1, 42, 43, 44, 45, 46}));
    CharaSel_ResetColourCounts();
}

TEST(SingleColour, MovesWrapRoundTheList) {
    CharaSel_ResetColourCounts();
    const std::vector<int32_t> list = SingleColour_List(SingleResultRecord{}, 0);  // 15 places
    const std::vector<int32_t> shortList = {0, 1, 2, 3, 4};
    const struct {
        const std::vector<int32_t>* list;
        int32_t colour;
        int32_t places;
        int32_t expected;
    } cases[] = {
        {&list, 0, -1, 46},         // left from the first place: the last
        {&list, 46, 1, 0},          // right from the last: the first
        {&list, 8, 10, 3},          // place 8 + 10 = 18, past the end by the length
        {&list, 3, -10, 8},         // place 3 - 10 = -7, plus the length
        {&list, 42, 10, 5},         // place 10 + 10 = 20, minus 15: place 5
        {&shortList, 2, -10, 4},    // -8 + 5 is still below 0: the last place
        {&list, 20, 1, 1},          // a colour not in the list counts as the first place
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharaSel_StepInList(*c.list, c.colour, c.places), c.expected) << c.colour << " " << c.places;
}

TEST(SinglePlayerResult, TheFavouriteColourOutlivesTheRecordsReset) {
    g_SingleProfileTemplate = SingleProfile{};
    SingleResult_SetFavouriteColour(0, 1, 7);
    SingleResult_BeginPlay(0);
    EXPECT_EQ(SingleResult_FavouriteColour(g_SingleResults[0], 1), 7);
    EXPECT_EQ(g_SingleResults[0].startFlags[0], 1);
    // Outside the profile nothing is written and 0 comes back.
    SingleResult_SetFavouriteColour(0, 40, 3);
    EXPECT_EQ(SingleResult_FavouriteColour(g_SingleResults[0], 40), 0);
    g_SingleProfileTemplate = SingleProfile{};
    SingleResult_Reset(&g_SingleResults[0]);
}

// Voices the test plays by hand: the worker "loads" by marking the slots,
// and slot 0 plays until the test ends it.
class FakeVoices final : public CharaVoiceBank {
public:
    explicit FakeVoices(std::vector<int32_t>* plays, bool* firstPlaying, bool loads = true)
        : plays_(plays), firstPlaying_(firstPlaying), loads_(loads) {}
    void Load(int32_t chara) override {
        for (bool& slot : held_) slot = loads_ && chara >= 0;
    }
    void Free() override {
        for (bool& slot : held_) slot = false;
    }
    bool Has(int32_t slot) const override { return held_[slot]; }
    void Play(int32_t slot) override {
        plays_->push_back(slot);
        if (slot == 0) *firstPlaying_ = true;
    }
    bool IsPlaying(int32_t slot) const override { return slot == 0 && *firstPlaying_; }
    void StopAll() override {}

private:
    std::vector<int32_t>* plays_;
    bool* firstPlaying_;
    bool loads_;
    bool held_[kCharaVoiceSlots] = {};
};

// Steps one frame and lets a load it asked for finish, so the frame a line
// plays on never depends on the worker's speed.
void VoiceFrame(CharaVoicePlayer& player) {
    player.Step();
    player.WaitIdle();
}

TEST(CharaVoicePlayerTest, TheFirstLineComes300FramesAfterAMoveAndTheSecond300AfterItEnds) {
    std::vector<int32_t> plays;
    bool firstPlaying = false;
    CharaVoicePlayer player(std::make_unique<FakeVoices>(&plays, &firstPlaying));
    player.Start();
    player.OnCursor(1);
    int32_t frame = 0;
    for (; plays.empty() && frame < 1000; ++frame) VoiceFrame(player);
    EXPECT_EQ(frame - 1, kCharaVoiceDelay) << "the frame the first line played on";
    ASSERT_EQ(plays, (std::vector<int32_t>{0}));
    // While the first line plays the wait for the second does not count.
    for (int32_t i = 0; i < 500; ++i) VoiceFrame(player);
    EXPECT_EQ(plays.size(), 1u);
    firstPlaying = false;
    for (frame = 0; plays.size() < 2 && frame < 1000; ++frame) VoiceFrame(player);
    // 300 counted frames: the one the first line started on, then 299 more
    // once it has ended.
    EXPECT_EQ(frame, kCharaVoiceDelay);
    EXPECT_EQ(plays, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(player.State(), kCharaVoiceIdle);
    player.Stop();
    EXPECT_EQ(player.RequestWord(), kCharaVoiceWorkerEnded);
}

TEST(CharaVoicePlayerTest, TheDecideLinePlaysOnceLoadedAndAnEmptySlotPlaysNothing) {
    std::vector<int32_t> plays;
    bool firstPlaying = false;
    {
        CharaVoicePlayer player(std::make_unique<FakeVoices>(&plays, &firstPlaying));
        player.Start();
        player.OnDecide(0);
        VoiceFrame(player);  // asks for the load
        VoiceFrame(player);  // loaded: plays
        EXPECT_EQ(plays, (std::vector<int32_t>{2}));
        EXPECT_EQ(player.State(), kCharaVoiceIdle);
    }
    plays.clear();
    CharaVoicePlayer silent(std::make_unique<FakeVoices>(&plays, &firstPlaying, false));
    silent.Start();
    silent.OnDecide(0);
    for (int32_t i = 0; i < 3; ++i) VoiceFrame(silent);
    EXPECT_TRUE(plays.empty());
    EXPECT_EQ(silent.State(), kCharaVoiceIdle);
}

TEST(ColourPreviewThreadTest, TheCursorCountsAsSettledOnceThePassHasSeenIt) {
    SingleMenuShared shared;
    shared.cursorIndex.store(1);
    EXPECT_EQ(shared.cursorSettled.load(), 0);
    ColourPreviewThread::RunOnce(shared);
    EXPECT_EQ(shared.seenIndex.load(), 1);
    EXPECT_EQ(shared.cursorSettled.load(), 1);
    // A record with no character is left alone; one with a character the
    // table does not know ends loaded with nothing in it.
    EXPECT_EQ(shared.previews[0].state.load(), kSinglePreviewIdle);
    shared.previews[1].chara.store(40);
    ColourPreviewThread::RunOnce(shared);
    EXPECT_EQ(shared.previews[1].state.load(), kSinglePreviewLoaded);
    EXPECT_EQ(shared.previews[1].set.data.patterns, nullptr);
}

// A run that waits for its loaders relies on this: a preview asked for
// before WaitPass has been read when it returns, whatever point of its pass
// the running thread had reached.
TEST(ColourPreviewThreadTest, APreviewAskedForBeforeAWaitedPassHasBeenReadWhenItEnds) {
    SingleMenuShared shared;
    ColourPreviewThread thread;
    thread.Start(&shared);
    for (int32_t chara = 40; chara < 90; ++chara) {
        SinglePreview_Request(shared.previews[0], chara, 0);
        thread.WaitPass();
        ASSERT_EQ(shared.previews[0].state.load(), kSinglePreviewLoaded) << "character " << chara;
    }
    thread.Stop();
}

TEST(SingleMenuGrid, EntriesPastThePortraitsOrTheTableNameNoCharacter) {
    BtlCharaTbl_Reset();
    for (int32_t n = 0; n < 2; ++n) {
        BtlCharaEntry entry;
        entry.live = 1;
        entry.index = n;
        entry.nameShort = n == 0 ? "kesra" : "ombrel";
        g_BtlCharaTable.entries.push_back(entry);
    }
    CSingleMenuCS menu;
    menu.loader.load.layout.resize(31);
    const struct {
        int32_t entry;
        int32_t chara;
    } cases[] = {{0, 0}, {1, 1}, {2, -1}, {27, -1}, {28, -1}, {30, -1}, {31, -1}, {-1, -1}};
    for (const auto& c : cases) EXPECT_EQ(SingleMenu_EntryChara(menu, c.entry), c.chara) << c.entry;
    // With a table as long as the layout the portraits still bound it.
    g_BtlCharaTable.entries.resize(31, g_BtlCharaTable.entries[0]);
    EXPECT_EQ(SingleMenu_EntryChara(menu, 27), 27);
    EXPECT_EQ(SingleMenu_EntryChara(menu, 28), -1);
    BtlCharaTbl_Reset();
}

}  // namespace

namespace {

// Scene 47 run by the switcher with no game folder at all: nothing can be
// read.
class SingleMenuScene : public ::testing::Test {
protected:
    void SetUp() override {
        SceneState_Reset();
        SingleMenuMemory = SingleMenuMemoryRecord{};
        SceneProc_UnregisterAll();
        SceneProc_Register(kSceneSingleMenu, SingleMenu_SceneStep);
        Scene_Change(kSceneSingleMenu);
    }
    void TearDown() override {
        SingleMenu_SetLoaderHold(nullptr);
        SingleMenu_Release();
        SceneProc_UnregisterAll();
        SceneState_Reset();
    }
};

TEST_F(SingleMenuScene, AMenuWhoseFilesCannotBeReadStillOpensWithNullTexts) {
    for (int32_t frame = 0; frame < 40 && !(SingleMenu_Get() && SingleMenu_Get()->outer == kSingleRunning); ++frame) {
        SceneProc_Dispatch(1);
        if (CSingleMenuCS* m = SingleMenu_Get(); m && m->outer == kSingleLoading) SceneResourceThread_Join(&m->loader);
    }
    CSingleMenuCS* m = SingleMenu_Get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->outer, kSingleRunning) << "the now-loading screen must not stay for ever";
    EXPECT_TRUE(m->loaded);
    for (int32_t n = 0; n < kSingleModeTextCount; ++n) EXPECT_EQ(SingleModeText_Get(n), nullptr) << n;
    EXPECT_EQ(m->rows.count, 0);
}

// After the fade-in the auto-save starts when it is due, unless an unlock
// notice waits to be shown.
TEST_F(SingleMenuScene, TheAutoSaveWaitsWhileAnUnlockNoticeIsPending) {
    TempFolder user{"talvorin-single-save"};
    Os_SetUserFolder(user.Path().string());
    SaveDataFlow_Init();
    SaveDataFlow_SetAutoAnswer(true);
    for (const bool notice : {true, false}) {
        SCOPED_TRACE(notice ? "with a notice" : "without");
        SingleMenu_Release();
        Scene_Change(kSceneSingleMenu);
        g_UnlockNotices = UnlockNotices{};
        g_UnlockNotices.notices[2] = notice ? 1 : 0;
        SystemSave_Settings()[kSysSettingAutoSave] = 1;
        g_SystemSave.dirty = true;
        bool saved = false;
        for (int32_t frame = 0; frame < 60; ++frame) {
            SceneProc_Dispatch(1);
            CSingleMenuCS* m = SingleMenu_Get();
            if (m->outer == kSingleLoading) SceneResourceThread_Join(&m->loader);
            saved = saved || m->outer == kSingleSaving;
        }
        EXPECT_EQ(saved, !notice);
        if (notice) EXPECT_FALSE(SaveDataFlow_IsBusy());
    }
    SingleMenu_Release();
    SaveDataFlow_Release();
    g_UnlockNotices = UnlockNotices{};
    g_SystemSave.dirty = false;
}

// The loader held inside its body until the test lets it go.
std::mutex g_holdMutex;
std::condition_variable g_holdWake;
bool g_holdEntered = false;
bool g_holdReleased = false;
void HoldLoader() {
    std::unique_lock<std::mutex> lock(g_holdMutex);
    g_holdEntered = true;
    g_holdWake.notify_all();
    g_holdWake.wait(lock, [] { return g_holdReleased; });
}

TEST_F(SingleMenuScene, LeavingWhileTheLoaderIsHeldJoinsEveryThread) {
    g_holdEntered = g_holdReleased = false;
    SingleMenu_SetLoaderHold(HoldLoader);
    SceneProc_Dispatch(1);  // enters, starts the voice worker and the loader
    {
        std::unique_lock<std::mutex> lock(g_holdMutex);
        g_holdWake.wait(lock, [] { return g_holdEntered; });
    }
    ASSERT_NE(SingleMenu_Get(), nullptr);
    EXPECT_EQ(SingleMenu_Get()->outer, kSingleLoading);
    // The release (a return to the title, or the game closing) runs on its
    // own thread while the loader is still held; it can only end once the
    // loader has been let go and joined.
    std::thread leave([] { SingleMenu_Release(); });
    {
        std::lock_guard<std::mutex> lock(g_holdMutex);
        g_holdReleased = true;
    }
    g_holdWake.notify_all();
    leave.join();
    EXPECT_EQ(SingleMenu_Get(), nullptr);
}

}  // namespace
