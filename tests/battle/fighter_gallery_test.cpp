// A gallery of the sample fighters as the battle draws them: for each
// fighter and colour, a headless CPU battle with that fighter on the left and
// the other on the right, stopped in the round intro and put into a pose
// (standing, and the wind-up, active and recovery frames of one attack),
// drawn over the stage's backdrop and written as
// "<build>/gallery/<fighter>_c<colour>_<pose>.png". Each picture must show
// the fighter in its own colour set. Two sheets put the fighters' boxes side
// by side: "colours.png" (every fighter standing in every colour) and
// "<fighter>_attack.png" (the attack's three phases in colour 0).
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle/camera/battle_camera.h"
#include "battle/camera/object_drawing.h"
#include "chara/motion/chara_animation.h"
#include "gfx/draw_list.h"
#include "sprite/chara_tech.h"
#include "sprite/palette_file.h"
#include "support/battle_harness.h"
#include "support/gl_picture.h"
#include "support/stage_on_screen.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 720;
constexpr int32_t kStandApart = 150;  // pixels either side of the centre
constexpr int32_t kIntroFrames = 4;   // update passes before the pose is set

struct GalleryFighter {
    const char* name;
    int32_t chara;       // number in the character table
    const char* attack;  // the pattern whose three phases are shown
};
constexpr GalleryFighter kFighters[] = {{"kesra", 0, "straight"}, {"ombrel", 1, "kick"}};

struct GalleryPose {
    std::string name;
    int32_t pattern = 0;
    int32_t frame = 0;
};

int16_t PictureOf(const Kdx6Frame& frame) { return frame.display.layers[0].sprite; }

bool Attacks(const Kdx6Frame& frame) {
    return frame.at && !frame.attackBoxes.empty() && Kdx6Box_IsValid(frame.attackBoxes[0].get());
}

// Standing, then the attack's wind-up (the last picture before its first
// attack frame), active frame and recovery (the first picture after the
// attack frames that differs from the active one).
std::vector<GalleryPose> PosesOf(const PLAYER_DATA& fighter, const char* attack) {
    std::vector<GalleryPose> poses{{"stand", 0, 0}};
    const int32_t pattern = fighter.FindMotionIndex(attack, -1);
    EXPECT_GE(pattern, 0) << attack;
    if (pattern < 0) return poses;
    const auto& frames = fighter.motionList->patterns[size_t(pattern)]->frames;
    const auto first = std::find_if(frames.begin(), frames.end(), [](const auto& f) { return Attacks(*f); });
    EXPECT_NE(first, frames.end()) << attack << " never attacks";
    if (first == frames.end()) return poses;
    const int32_t active = int32_t(first - frames.begin());
    const int16_t picture = PictureOf(**first);
    int32_t windUp = active;
    while (windUp > 0 && PictureOf(*frames[size_t(windUp)]) == picture) --windUp;
    int32_t recovery = active;
    while (recovery + 1 < int32_t(frames.size()) &&
           (Attacks(*frames[size_t(recovery)]) || PictureOf(*frames[size_t(recovery)]) == picture))
        ++recovery;
    poses.push_back({"windup", pattern, windUp});
    poses.push_back({"active", pattern, active});
    poses.push_back({"recovery", pattern, recovery});
    return poses;
}

// The opaque colours of a colour set that the other set does not have: the
// fighter's tinted shades.
std::vector<uint32_t> OwnColours(const PaletteFile& palettes, int32_t colour) {
    const auto opaque = [&](int32_t set) {
        std::vector<uint32_t> colours;
        const BmpCutPalette& palette = palettes.palettes[size_t(set)];
        for (size_t i = 0; i < 256; ++i)
            if (palette[i * 4 + 3] == 255)
                colours.push_back(uint32_t(palette[i * 4]) << 16 | uint32_t(palette[i * 4 + 1]) << 8 |
                                  palette[i * 4 + 2]);
        return colours;
    };
    const std::vector<uint32_t> other = opaque(1 - colour);
    std::vector<uint32_t> own;
    for (uint32_t c : opaque(colour))
        if (std::find(other.begin(), other.end(), c) == other.end()) own.push_back(c);
    return own;
}

bool Near(uint32_t pixel, uint32_t colour) {
    for (int shift : {0, 8, 16}) {
        const int a = int(pixel >> shift & 0xFF), b = int(colour >> shift & 0xFF);
        if (std::abs(a - b) > 2) return false;
    }
    return true;
}

// Pixels of the box (x0..x1, y0..y1) that show one of the colours.
int32_t CountMatching(const ImagePixels& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                      const std::vector<uint32_t>& colours) {
    int32_t count = 0;
    for (int32_t y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
        for (int32_t x = std::max(x0, 0); x < std::min(x1, kWidth); ++x) {
            const uint32_t pixel = screen.argb[size_t(y) * kWidth + size_t(x)];
            count += std::any_of(colours.begin(), colours.end(), [&](uint32_t c) { return Near(pixel, c); });
        }
    return count;
}

void WritePng(const ImagePixels& image, const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Png_Encode(image, &bytes));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// The part of the screen inside the box.
ImagePixels Crop(const ImagePixels& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    ImagePixels part;
    part.width = x1 - x0;
    part.height = y1 - y0;
    part.argb.assign(size_t(part.width) * size_t(part.height), 0xFF000000u);
    for (int32_t y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
        for (int32_t x = std::max(x0, 0); x < std::min(x1, kWidth); ++x)
            part.argb[size_t(y - y0) * size_t(part.width) + size_t(x - x0)] = screen.argb[size_t(y) * kWidth + size_t(x)];
    return part;
}

// Pictures of one height side by side.
ImagePixels SideBySide(const std::vector<ImagePixels>& parts) {
    ImagePixels sheet;
    sheet.height = parts.empty() ? 0 : parts[0].height;
    for (const ImagePixels& part : parts) sheet.width += part.width;
    sheet.argb.resize(size_t(sheet.width) * size_t(sheet.height));
    int32_t left = 0;
    for (const ImagePixels& part : parts) {
        for (int32_t y = 0; y < sheet.height; ++y)
            std::copy_n(&part.argb[size_t(y) * size_t(part.width)], part.width,
                        &sheet.argb[size_t(y) * size_t(sheet.width) + size_t(left)]);
        left += part.width;
    }
    return sheet;
}

class FighterGallery : public GlPictureTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        ASSERT_EQ(CharaTech_LoadAll(), kCharaTechCount);
        DrawList_Init(&list, kDefaultDrawListLayers, 256);
        std::filesystem::create_directories(TALVORIN_GALLERY_OUT);
    }
    void TearDown() override {
        stage.Release();
        DrawList_Free(&list);
        GlPictureTest::TearDown();
    }

    // Both fighters on the floor facing each other, drawn over the backdrop.
    ImagePixels Screen() {
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget | kDxClearZBuffer, 0xFF000000u);
        DrawList_Reset(&list);
        stage.Draw(&list);
        for (int32_t side : {1, 0}) BtlChara_Draw(BattleHarness::Fighter(side), &list);
        EXPECT_EQ(DrawList_Flush(&list), 1);
        return Picture();
    }

    DxDrawList list;
    StageOnScreen stage;
};

TEST_F(FighterGallery, EachFighterIsDrawnInItsColourSetInEveryPose) {
    const std::filesystem::path out(TALVORIN_GALLERY_OUT);
    std::vector<ImagePixels> standing;
    for (const GalleryFighter& subject : kFighters) {
        std::vector<ImagePixels> attack;
        PaletteFile palettes;
        {
            const std::string path = std::string(TALVORIN_GALLERY_GAME) + "/data/" + subject.name + "/" +
                                     subject.name + ".pal";
            std::ifstream in(path, std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            ASSERT_TRUE(PaletteFile_Read(bytes.data(), bytes.size(), &palettes)) << path;
            ASSERT_GE(palettes.palettes.size(), 2u) << path;
        }
        // Per pose, the matching pixels of each colour set in each picture.
        std::vector<std::array<int32_t, 2>> ownCounts, otherCounts;
        for (int32_t colour : {0, 1}) {
            SCOPED_TRACE(std::string(subject.name) + " colour " + std::to_string(colour));
            BattleHarnessOptions options;
            options.chara[0] = subject.chara;
            options.chara[1] = 1 - subject.chara;
            options.color[0] = colour;
            options.color[1] = 0;
            BattleHarness battle{options};
            ASSERT_TRUE(battle.Ready()) << battle.Error();
            for (int32_t i = 0; i < kIntroFrames; ++i) battle.Step();
            stage.Load();

            PLAYER_DATA& fighter = BattleHarness::Fighter(0);
            PLAYER_DATA& partner = BattleHarness::Fighter(1);
            fighter.posX = -kStandApart * 128;
            partner.posX = kStandApart * 128;
            fighter.posY = partner.posY = 0;
            fighter.muki = fighter.mukiLast = 0;
            partner.muki = partner.mukiLast = 1;
            Chara_SetActionFrame(partner, 0, 0);
            BtlCameraPoint foot{fighter.posX, 0};
            BtlCamera_WorldToScreen(foot);

            const std::vector<GalleryPose> poses = PosesOf(fighter, subject.attack);
            ownCounts.resize(poses.size());
            otherCounts.resize(poses.size());
            for (size_t p = 0; p < poses.size(); ++p) {
                Chara_SetActionFrame(fighter, poses[p].pattern, poses[p].frame);
                const ImagePixels screen = Screen();
                WritePng(screen, out / (std::string(subject.name) + "_c" + std::to_string(colour) + "_" +
                                      poses[p].name + ".png"));
                // The fighter's box: a step either side of its foot, from
                // above its head down to the floor.
                const int32_t x0 = foot.x - 160, x1 = foot.x + 200, y0 = foot.y - 340, y1 = foot.y + 4;
                const ImagePixels box = Crop(screen, x0, y0, x1, y1 + 40);
                if (p == 0) standing.push_back(box);
                else if (colour == 0) attack.push_back(box);
                ownCounts[p][colour] = CountMatching(screen, x0, y0, x1, y1, OwnColours(palettes, colour));
                otherCounts[p][colour] = CountMatching(screen, x0, y0, x1, y1, OwnColours(palettes, 1 - colour));
            }
        }
        for (size_t p = 0; p < ownCounts.size(); ++p) {
            for (int32_t colour : {0, 1}) {
                SCOPED_TRACE(std::string(subject.name) + " pose " + std::to_string(p) + " colour " +
                             std::to_string(colour));
                EXPECT_GT(ownCounts[p][colour], 400) << "too little of the colour set's shades";
                EXPECT_GT(ownCounts[p][colour], 4 * otherCounts[p][colour]) << "the other set's shades show";
            }
        }
        WritePng(SideBySide(attack), out / (std::string(subject.name) + "_attack.png"));
    }
    WritePng(SideBySide(standing), out / "colours.png");
}

}  // namespace
