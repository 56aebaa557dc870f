// The battle's announcements with the art talvorin-announce-art paints,
// drawn on the headless OpenGL stack over the sample stage picture: every
// frame a call builds is in the files, each call shows its words in their
// colours with their light rim (lettering, not a flat box), and a pattern
// file whose page lost its picture draws nothing there and says so once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "battle/hud/announce.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "gfx/image_pixels.h"
#include "platform/os/folders.h"
#include "sprite/pat_writer.h"
#include "support/gl_picture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kRim = 0xFFFFF6E0u;
// Where the calls show their words: above the fighters' heads.
constexpr int32_t kWordsLeft = 340, kWordsTop = 190, kWordsRight = 940, kWordsBottom = 370;

bool Near(uint32_t a, uint32_t b, int32_t within) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int32_t(a >> shift & 0xFF) - int32_t(b >> shift & 0xFF)) > within) return false;
    return true;
}

// Pixels in the words' box near the colour that the call changed.
int32_t CountDrawn(const ImagePixels& screen, const ImagePixels& bare, uint32_t colour) {
    int32_t count = 0;
    for (int32_t y = kWordsTop; y < kWordsBottom; ++y)
        for (int32_t x = kWordsLeft; x < kWordsRight; ++x) {
            const size_t at = size_t(y) * kWidth + size_t(x);
            if (screen.argb[at] != bare.argb[at] && Near(screen.argb[at], colour, 12)) ++count;
        }
    return count;
}

int32_t CountChanged(const ImagePixels& screen, const ImagePixels& bare) {
    int32_t count = 0;
    for (size_t i = 0; i < screen.argb.size(); ++i) count += screen.argb[i] != bare.argb[i];
    return count;
}

int32_t CountLines(const std::string& log, const std::string& what) {
    int32_t count = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++count;
    return count;
}

void Step(CBtlAnnounceCall& call, int32_t updates) {
    for (int32_t i = 0; i < updates; ++i) call.Update();
}

class AnnouncePicture : public GlPictureTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        fs::create_directories(folder / "grpdat/Demo");
        fs::copy_file(TALVORIN_STAGE_PICTURE, folder / "grpdat/Demo/stage_sample.png");
        Os_SetGameFolder(folder.Path().string());
        stage = DxTex_LoadFromFile("./grpdat/Demo/stage_sample");
        ASSERT_NE(stage, nullptr);
        DrawList_Init(&list, 1024, 4096);
        BtlAnnounce_ResetAll();
    }
    void TearDown() override {
        g_BtlAnnounce.roundPatterns.drawList = g_BtlAnnounce.tutorialPatterns.drawList = nullptr;
        g_BtlAnnounce.Release();
        g_BtlAnnounceKo.Release();
        g_BtlAnnounceWinner.Release();
        BtlAnnounce_ResetAll();
        DxTex_Release(stage);
        list.Release();
        GlPictureTest::TearDown();
    }

    void PaintArt() {
        const std::string paint = std::string(TALVORIN_ANNOUNCE_ART) + " " + folder.Path().string();
        ASSERT_EQ(std::system(paint.c_str()), 0) << paint;
    }

    // The announcement files loaded from the folder, drawing into the test's list.
    void LoadPatterns() {
        g_BtlAnnounce.LoadPatterns();
        g_BtlAnnounce.roundPatterns.drawList = g_BtlAnnounce.tutorialPatterns.drawList = &list;
    }

    // The stage picture over the whole screen, the calls over it.
    ImagePixels Screen() {
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        DrawList_Reset(&list);
        DrawList_AddTexRect(&list, stage, 0, 0, kWidth, kHeight, 0, 0, DxTex_GetWidth(stage), DxTex_GetHeight(stage),
                            0xFFFFFFFFu, 0, 0, 0);
        BtlAnnounce_DrawAll();
        EXPECT_EQ(DrawList_Flush(&list), 1);
        return Picture();
    }

    TempFolder folder{"talvorin-announce-picture"};
    DxTexHandle stage = nullptr;
    DxDrawList list;
};

// Every frame name a call builds, for every kind of call, names a pattern
// in its file (the winner's character name patterns are not shipped).
TEST_F(AnnouncePicture, EveryFrameACallBuildsIsInTheFiles) {
    PaintArt();
    LoadPatterns();
    // Start-up and the wake-up load both ask for the files: one copy is read.
    const PAniDataRecord* loaded = g_BtlAnnounce.roundPatterns.record.get();
    ASSERT_NE(loaded, nullptr);
    g_BtlAnnounce.LoadPatterns();
    EXPECT_EQ(g_BtlAnnounce.roundPatterns.record.get(), loaded);
    const auto expectResolved = [](const CBtlAnnounceCall& call, const std::string& what) {
        ASSERT_FALSE(call.animations.animations.empty()) << what;
        for (size_t i = 0; i < call.animations.animations.size(); ++i) {
            CPaniData_Anime& anime = *call.animations.animations[i];
            if (anime.data == &g_BtlAnnounce.namePatterns[0] || anime.data == &g_BtlAnnounce.namePatterns[1]) continue;
            for (const auto& tag : anime.tags) {
                if (tag->kind != kPAniTagFrame) continue;
                EXPECT_TRUE(anime.data->ResolveTagPattern(tag.get()))
                    << what << ": " << call.animations.names[i] << " frame " << tag->PatternName();
            }
        }
    };
    CBtlAnnounce_Round& round = g_BtlAnnounce.round;
    for (const int32_t index : {-2, -1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12}) {
        round.Reset();
        round.roundIndex = index;
        round.Start();
        expectResolved(round, "round call " + std::to_string(index));
    }
    // The opening with version numbers that between them use every digit.
    for (int32_t d = 0; d < 10; ++d) {
        round.Reset();
        round.roundIndex = 0;
        round.version[0] = 10 + d;
        round.version[1] = d;
        round.version[2] = 9 - d;
        round.Start();
        expectResolved(round, "opening, version digit " + std::to_string(d));
    }
    g_BtlAnnounce.fight.Start();
    expectResolved(g_BtlAnnounce.fight, "fight");
    for (const int32_t kind : {0, 1, 2, 3, 4, 8, 9}) {
        g_BtlAnnounceKo.Reset();
        g_BtlAnnounceKo.koKind = kind;
        g_BtlAnnounceKo.Start();
        expectResolved(g_BtlAnnounceKo, "KO kind " + std::to_string(kind));
    }
    const struct {
        int32_t result, side, perfect;
    } winners[] = {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}, {4, 0, 0}};
    for (const auto& w : winners) {
        g_BtlAnnounceWinner.Reset();
        g_BtlAnnounceWinner.result = w.result;
        g_BtlAnnounceWinner.winnerSide = w.side;
        g_BtlAnnounceWinner.perfect = w.perfect;
        g_BtlAnnounceWinner.Start();
        expectResolved(g_BtlAnnounceWinner, "winner result " + std::to_string(w.result) + " side " +
                                                std::to_string(w.side) + " perfect " + std::to_string(w.perfect));
    }
}

// Each call at the frame it holds on shows its words: pixels of the words'
// colour and of the light rim round them, where the stage was.
TEST_F(AnnouncePicture, EachCallShowsItsWords) {
    PaintArt();
    LoadPatterns();
    const ImagePixels bare = Screen();
    struct Case {
        const char* words;
        uint32_t colour;
        std::function<void()> play;  // starts the call and runs it to the frame it holds on
    };
    const auto ko = [](int32_t kind, int32_t updates) {
        g_BtlAnnounceKo.koKind = kind;
        g_BtlAnnounceKo.Start();
        Step(g_BtlAnnounceKo, updates);
    };
    const auto winner = [](int32_t result) {
        g_BtlAnnounceWinner.result = result;
        g_BtlAnnounceWinner.winnerSide = 0;
        g_BtlAnnounceWinner.Start();
        Step(g_BtlAnnounceWinner, 40);
    };
    const Case cases[] = {
        {"ROUND 1", 0xFFF2C14Au,
         [] {
             // The first round's opening, revealed as the round flow asks.
             CBtlAnnounce_Round& round = g_BtlAnnounce.round;
             round.roundIndex = 0;
             round.Start();
             round.versionState = 1;
             Step(round, 131);
         }},
        {"FIGHT", 0xFFF06A2Au,
         [] {
             g_BtlAnnounce.fight.Start();
             Step(g_BtlAnnounce.fight, 20);
         }},
        {"K.O.", 0xFFE03A3Au, [&] { ko(0, 40); }},
        {"TIME UP", 0xFF5A8AF0u, [&] { ko(4, 40); }},
        {"SUCCESS", 0xFF40C080u, [&] { ko(8, 90); }},
        {"1P WINS", 0xFFE04848u, [&] { winner(1); }},
        {"DRAW", 0xFFC8CCD8u, [&] { winner(4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        BtlAnnounce_ResetAll();
        c.play();
        const ImagePixels screen = Screen();
        EXPECT_GT(CountDrawn(screen, bare, c.colour), 400) << "the words' colour";
        EXPECT_GT(CountDrawn(screen, bare, kRim), 400) << "the rim round the letters";
        // The calls keep to their band: the fighters' feet stay as they were.
        for (size_t at = 650 * kWidth; at < 651 * kWidth; at += 40) EXPECT_EQ(screen.argb[at], bare.argb[at]);
        g_BtlAnnounce.ReleaseAnimations();
        g_BtlAnnounceKo.Release();
        g_BtlAnnounceWinner.Release();
    }
}

// A page whose picture is missing draws none of its parts - no untextured
// box in the part's colour - and its load logs that once; the same file
// with the picture draws it.
TEST_F(AnnouncePicture, APageWithoutItsPictureDrawsNothing) {
    ImagePixels solid{64, 16, std::vector<uint32_t>(64 * 16, 0xFF20C040u)};
    std::vector<uint8_t> png;
    ASSERT_TRUE(Png_Encode(solid, &png, true));
    const struct {
        const char* name;
        std::vector<uint8_t> image;
        bool drawn;
    } cases[] = {
        {"a picture that loads", png, true},
        {"a picture that does not decode", std::vector<uint8_t>(png.begin(), png.begin() + 40), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatFileDesc desc;
        PatPageDesc page;
        page.name = "round_d00_0";
        page.width = 64;
        page.height = 16;
        page.image = c.image;
        desc.pages.push_back(page);
        PatPartDesc part;
        part.number = 1;
        part.part.width = part.part.height = 256;  // the whole page: 256 steps across any page
        part.part.size[0] = 256;
        part.part.size[1] = 64;
        part.part.centreX = 128;
        part.part.centreY = 32;
        desc.parts.push_back(part);
        PAniPartRef ref;
        ref.partNumber = 1;
        ref.y = -80;
        for (const char* frame : {"dv_divide008", "dv_divide009"})
            desc.patterns.push_back({int32_t(desc.patterns.size()), frame, {{0, ref}}});
        const std::vector<uint8_t> bytes = PatFile_Write(desc);
        fs::create_directories(folder / "grpdat/Announce");
        std::ofstream(folder / "grpdat/Announce/round_d00.pat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

        testing::internal::CaptureStderr();
        LoadPatterns();
        const ImagePixels bare = Screen();
        BtlAnnounce_ResetAll();
        g_BtlAnnounce.fight.Start();
        Step(g_BtlAnnounce.fight, 20);
        const ImagePixels screen = Screen();
        const std::string log = testing::internal::GetCapturedStderr();
        if (c.drawn) {
            EXPECT_EQ(screen.argb[size_t(280) * kWidth + 640], 0xFF20C040u);
            EXPECT_EQ(CountChanged(screen, bare), 256 * 64);
            EXPECT_EQ(CountLines(log, "has no picture"), 0) << log;
        } else {
            EXPECT_EQ(CountChanged(screen, bare), 0) << "nothing drawn where the part stands";
            EXPECT_EQ(CountLines(log, "pattern page \"round_d00_0\" has no picture"), 1) << log;
        }
        g_BtlAnnounce.Release();
    }
}

}  // namespace
