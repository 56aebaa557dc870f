// The custom colour editor in the running game, played at the keyboard:
// main menu, Customize, Colours, Custom Colours; the fighter grid on Kesra,
// her custom colour 1 (colour 42) made part by part: the base palette 04,
// part 1 palette 06, part 2 locked, a random fill that leaves it; back to
// the grid, which writes the colours into the profile. Then Default Colours
// makes colour 42 Kesra's; the single-player colour select opens on it, and
// versus character select shows her in it. Colour 42 shares its base with
// colour 3, so what differs between the two on screen is what the other
// parts repaint. The main menu's auto-save keeps it: the game starts again
// on a copy of the user folder, and its colour list's custom colour and the
// saved profile hold what was made; started once more on a save whose
// profile is damaged, the profile starts anew and the custom colours stay.
// Screenshots: the grid with its preview, the part list, the palette list,
// the single-player colour select and character select in colours 42 and 3,
// the restarted game's colour list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "charaselect/select_records.h"
#include "flow/scene_fade.h"
#include "menu/main_menu.h"
#include "menu/single/single_menu.h"
#include "playercard/colour_list_restart.h"
#include "playercard/customize_play_support.h"
#include "playercard/customize/custom_colours.h"
#include "playercard/customize/customize_scene.h"
#include "playercard/customize/default_colours.h"
#include "playercard/record/player_result.h"
#include "playercard/screenshot_pixels.h"
#include "replay/save/system_save.h"
#include "replay/save/system_save_buffer.h"
#include "replay/save/system_save_flow.h"
#include "shell/scene_state.h"
#include "sprite/color_edit_data.h"
#include "support/game_run.h"
#include "support/restarted_game.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCustomizeItem = 4, kVersusItem = 1, kVersusCpu = 1;
constexpr int32_t kKesra = 0;
constexpr int32_t kColour42 = 42, kColourListLength = 47;
constexpr int32_t kBasePalette = 3, kPartOnePalette = 5;
const fs::path kShots = TALVORIN_SCREENSHOT_DIR;

void Keys(GameRun& game, const std::string& key, int32_t times) {
    for (int32_t i = 0; i < times; ++i) Key(game, key);
}

CustomColourEditState& Edit() { return CustomColourEdit_State(); }

bool OnScreen(GameRun& game, int32_t screen) {
    return game.StepUntil([screen] { return Edit().screen == screen && Edit().pending == kCustomEditNone && !g_SceneFade.active; },
                          300);
}

// Kesra's custom slot 0 as the profile holds it.
const uint8_t* ProfileSlot0() { return PlayerResult_GetLocalRecord().block.data() + prb::kCustomColours + kKesra * 64; }

void OpenColourSubList(GameRun& game) {
    Key(game, "S");
    Settle(game, 8);
    Key(game, "J");
}

// Side 1's colour moved with `key` round the list to `colour`, shown.
void ShowColour(GameRun& game, const std::string& key, int32_t colour) {
    for (int32_t i = 0; i < kColourListLength && g_CharaSelSides[0].color != colour; ++i) Key(game, key);
    EXPECT_EQ(g_CharaSelSides[0].color, colour);
    Settle(game, 30);
    Shot(game);
}

void MakeColour(GameRun& game) {
    ASSERT_TRUE(game.WalkToMainMenu("key J"));
    game.ChooseMode("key J", "key S", kCustomizeItem, -1);
    ASSERT_TRUE(Showing(game, kCustomizeTop)) << "scene " << g_SceneState.scene;
    OpenColourSubList(game);
    Key(game, "S");
    Key(game, "J");
    ASSERT_TRUE(Showing(game, kCustomizeCustomColours));
    ASSERT_TRUE(OnScreen(game, kCustomEditGrid));
    ASSERT_TRUE(game.StepUntil([] { return Edit().frame > kCustomEditInputFrame + 20; }, 200));
    EXPECT_EQ(Edit().chara, kKesra) << "the grid starts on the order's first fighter";
    Shot(game);

    // Kesra's part list on custom colour 1.
    Key(game, "J");
    ASSERT_TRUE(OnScreen(game, kCustomEditPartList));
    Settle(game, 4);
    EXPECT_EQ(Edit().slot, 0);
    EXPECT_EQ(Edit().swatchBuilds, 1);
    // The base colour: palette 04.
    Key(game, "J");
    ASSERT_TRUE(OnScreen(game, kCustomEditPaletteList));
    Keys(game, "S", kBasePalette);
    EXPECT_EQ(Edit().working[0], kBasePalette);
    Key(game, "J");
    ASSERT_TRUE(OnScreen(game, kCustomEditPartList));
    // Part 1: palette 06, the list shown as it stands.
    Key(game, "S");
    Key(game, "J");
    ASSERT_TRUE(OnScreen(game, kCustomEditPaletteList));
    Keys(game, "S", kPartOnePalette);
    Settle(game, 8);
    Shot(game);
    Key(game, "J");
    ASSERT_TRUE(OnScreen(game, kCustomEditPartList));
    EXPECT_EQ(Edit().working[1], kPartOnePalette);
    // Part 2 locked, then the random fill: part 2 keeps its palette.
    Key(game, "S");
    const int32_t lockedBefore = Edit().working[2];
    Key(game, "U");
    EXPECT_EQ(Edit().locks[2], 1);
    // The base and part 1 are locked too, so the fill leaves them as made.
    Keys(game, "W", 2);
    Key(game, "U");
    Key(game, "S");
    Key(game, "U");
    Key(game, "I");
    EXPECT_EQ(Edit().working[0], kBasePalette);
    EXPECT_EQ(Edit().working[1], kPartOnePalette);
    EXPECT_EQ(Edit().working[2], lockedBefore);
    for (int32_t part = 0; part < kCustomEditParts; ++part) EXPECT_LE(Edit().working[part], kCustomEditPaletteMax - 1);
    Settle(game, 8);
    Shot(game);
    int32_t made[kColourParts];
    for (int32_t part = 0; part < kColourParts; ++part) made[part] = Edit().working[part];

    // Back to the grid: the colour goes into the profile.
    Key(game, "K");
    ASSERT_TRUE(OnScreen(game, kCustomEditGrid));
    for (int32_t part = 0; part < kColourParts; ++part) EXPECT_EQ(ProfileSlot0()[part], made[part]) << "part " << part;
    Key(game, "K");
    ASSERT_TRUE(Showing(game, kCustomizeTop));

    // Default colours: Kesra's colour 42, eight rows down and two across.
    OpenColourSubList(game);
    Key(game, "J");
    ASSERT_TRUE(Showing(game, kCustomizeDefaultColourCharas));
    auto& grid = *static_cast<CCustomizeMenuDefaultColorCSel*>(Scene().menu);
    ASSERT_TRUE(game.StepUntil([&grid] { return grid.Frame() > kDefaultColourInputFrame + 5; }, 200));
    Key(game, "J");
    ASSERT_TRUE(Showing(game, kCustomizeColourList));
    auto& list = *static_cast<CCustomizeMenuColor*>(Scene().menu);
    for (int32_t i = 0; i < 8; ++i) {
        Key(game, "S");
        Settle(game, 6);
    }
    for (int32_t i = 0; i < 2; ++i) {
        Key(game, "D");
        Settle(game, 6);
    }
    ASSERT_EQ(list.Cursor(), kColour42);
    Key(game, "J");
    EXPECT_EQ(PlayerResult_GetDefaultColour(PlayerResult_GetLocalRecord(), kKesra), kColour42);
    Key(game, "K");
    ASSERT_TRUE(Showing(game, kCustomizeDefaultColourCharas));
    Key(game, "K");
    ASSERT_TRUE(Showing(game, kCustomizeTop));
    ASSERT_TRUE(LeaveCustomize(game));

    // Single Player, four places up: start on Kesra opens her colour select
    // on colour 42, then left round to colour 3, the preset of the base
    // palette; back to the main menu.
    ASSERT_TRUE(OpenSingleColourSelect(game, kCustomizeItem));
    EXPECT_EQ(g_CharaSelSides[0].color, kColour42);
    Settle(game, 30);
    Shot(game);
    ShowColour(game, "A", kBasePalette);
    Key(game, "K");
    ASSERT_TRUE(game.StepUntil([] { return SingleMenu_Get()->sub == kSingleGrid; }, 120));
    Key(game, "K");
    ASSERT_TRUE(game.StepUntil(
        [] { return g_SceneState.scene == kSceneMainMenu && MainMenu_State() == kMainMenuInput; }, 600));

    // Versus against the CPU, one place down: character select shows Kesra
    // in colour 3, then in colour 42 as made.
    Key(game, "S");
    ASSERT_TRUE(game.ChooseMode("key J", "key S", 0, kVersusCpu));
    Settle(game, 120);
    Key(game, "J");
    ASSERT_TRUE(game.StepUntil([] { return g_CharaSelSides[0].state == kSideColouring; }, 300))
        << "side 0 on " << g_CharaSelSides[0].chara << " state " << g_CharaSelSides[0].state;
    EXPECT_EQ(g_CharaSelSides[0].chara, kKesra);
    ShowColour(game, "D", kBasePalette);
    ShowColour(game, "A", kColour42);
}

// Where a screen shows Kesra: character select's panel of side 1 and the
// single-player colour select's preview (the colour numbers beside and
// below them left out).
struct ShotArea {
    int32_t left, top, right, bottom;
};
constexpr ShotArea kVersusPanel{52, 80, 364, 445};
constexpr ShotArea kSinglePreview{0, 330, 330, 640};

// The colours of an area with how many pixels show each.
std::map<uint32_t, int32_t> AreaColours(const ImagePixels& shot, ShotArea area) {
    std::map<uint32_t, int32_t> colours;
    if (shot.width < area.right || shot.height < area.bottom) return colours;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x) ++colours[Pixel(shot, x, y) & 0xFFFFFF];
    return colours;
}

// How many pixels of `made` show a colour that `preset` has no patch (larger
// than a stray edge) of.
int32_t PixelsNotIn(const std::map<uint32_t, int32_t>& made, const std::map<uint32_t, int32_t>& preset) {
    int32_t count = 0;
    for (const auto& [colour, pixels] : made) {
        const auto found = preset.find(colour);
        if (found == preset.end() || found->second < 4) count += pixels;
    }
    return count;
}

// How many pixels of an area show one of `colours`.
int32_t PixelsIn(const std::map<uint32_t, int32_t>& area, const std::set<uint32_t>& colours) {
    int32_t count = 0;
    for (const auto& [colour, pixels] : area)
        if (colours.count(colour)) count += pixels;
    return count;
}

// Kesra's custom slot 0 in the profile the system save file on disk holds.
std::string SavedSlot0(const fs::path& user) {
    const std::string bytes = RestartedGame_SystemSave(user);
    if (bytes.empty()) return {};
    return bytes.substr(kSystemPackedOffset + prb::kCustomColours + kKesra * 64, kColourParts);
}

// Changes a byte of the profile in the user folder's system save and mends
// only the packed block's own check, as a damaged profile would stand.
bool DamageProfile(const fs::path& user) {
    for (const auto& entry : fs::recursive_directory_iterator(user / "Save")) {
        if (entry.path().filename() != "SYS-DATA") continue;
        std::string bytes = ReadFileBytes(entry.path());
        if (bytes.size() < kSystemSaveBytes) return false;
        uint8_t* packed = reinterpret_cast<uint8_t*>(bytes.data()) + kSystemPackedOffset;
        packed[prb::kTitle] ^= 0x5A;
        PackedSave_Check(packed, kPackedSaveBytes, packed + kPackedCheckOffset);
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
        return true;
    }
    return false;
}

TEST(CustomColoursPlay, KesrasCustomColourMadePartByPartIsHerColour42AndStays) {
    fs::remove_all(kShots);
    const fs::path user = kShots / "user";
    std::string made;
    const int status = GameRun::Play({{}, user, {}, 1}, [&made](GameRun& game) {
        MakeColour(game);
        made.assign(reinterpret_cast<const char*>(ProfileSlot0()), kColourParts);
    });
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(made.size(), size_t(kColourParts));
    EXPECT_EQ(uint8_t(made[0]), kBasePalette);
    EXPECT_EQ(uint8_t(made[1]), kPartOnePalette);
    EXPECT_EQ(SavedSlot0(user), made) << "the auto-save kept the colour";

    // Colour 42 takes its base from palette 04, as colour 3 does, and its
    // other parts from other palettes: Kesra's pixels on character select
    // differ between the two, and the colours the parts paint there show in
    // the single-player colour select on colour 42, not on colour 3.
    const fs::path shots = user / "ScreenShot";
    const auto single42 = AreaColours(ReadPng(shots / "00000003.png"), kSinglePreview);
    const auto single3 = AreaColours(ReadPng(shots / "00000004.png"), kSinglePreview);
    const auto versus3 = AreaColours(ReadPng(shots / "00000005.png"), kVersusPanel);
    const auto versus42 = AreaColours(ReadPng(shots / "00000006.png"), kVersusPanel);
    ASSERT_FALSE(single42.empty() || single3.empty() || versus3.empty() || versus42.empty()) << "the four screenshots of Kesra";
    EXPECT_GT(PixelsNotIn(versus42, versus3), 2000) << "the parts repaint Kesra on character select";
    // The colours only colour 42 shows on character select, in patches.
    std::set<uint32_t> partColours;
    for (const auto& [colour, pixels] : versus42)
        if (pixels >= 20 && !versus3.count(colour)) partColours.insert(colour);
    EXPECT_GT(PixelsIn(single42, partColours), 2000) << "the colour select shows the parts as character select does";
    EXPECT_LT(PixelsIn(single3, partColours), 200) << "and colour 3 without them";

    // The restarted game into Kesra's colour list, which opens on colour 42.
    const fs::path again = kShots / "again";
    const RestartedGame run = ColourListRestart_Run(user, again);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.screenshots, 1) << "the restarted game's colour list";
    EXPECT_EQ(SavedSlot0(again), made);

    // The profile damaged in the file (its title, the check word left as it
    // was): the game starts it anew, the custom colours kept.
    const fs::path damaged = kShots / "damaged";
    fs::create_directories(damaged);
    for (const char* kept : {"Save", "winsave", "store_user.txt"})
        if (fs::exists(again / kept)) fs::copy(again / kept, damaged / kept, fs::copy_options::recursive);
    ASSERT_TRUE(DamageProfile(damaged));
    // In Kesra's colour list, which opens on colour 1 now, colour 2 is
    // chosen, so that the way back to the main menu saves.
    const RestartedGame third =
        RestartedGame_Run(TALVORIN_GAME_BINARY, TALVORIN_GAME_DIR, damaged, kShots / "damaged-run",
                          RestartedGame_Presses({{620, "Return"}, {730, "S"}, {742, "S"}, {754, "S"}, {766, "S"},
                                                 {820, "J"}, {960, "S"}, {990, "J"}, {1010, "J"}, {1250, "J"},
                                                 {1400, "D"}, {1440, "J"}, {1480, "K"}, {1600, "K"}, {1720, "K"},
                                                 {1740, "K"}}),
                          2300, 1430);
    ASSERT_EQ(third.status, 0);
    const std::string kept = RestartedGame_SystemSave(kShots / "damaged-run");
    ASSERT_FALSE(kept.empty());
    const uint8_t* profile = reinterpret_cast<const uint8_t*>(kept.data()) + kSystemPackedOffset;
    EXPECT_TRUE(PlayerResult_IsValidBlock(profile)) << "the profile was started anew and saved";
    EXPECT_EQ(profile[prb::kOptions + prb::kOptDefaultColour + kKesra], 1) << "its old default colour went with it";
    EXPECT_EQ(SavedSlot0(kShots / "damaged-run"), made) << "the custom colours stay";
}

}  // namespace
