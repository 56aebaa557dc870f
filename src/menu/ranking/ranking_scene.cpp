/*
 * Runs the ranking display as a scene: SceneProc_Ranking, called once a frame, builds a
 * CRankingScene on entry, turns pad input into request bits, then updates and draws it. Update
 * consumes the bits, picks the one active board and advances the counters; Draw queues background,
 * boards and fade on layers. g_SceneRanking holds the display and its exit state. A display that
 * ends is only moved to the leaving pointer, because its queued drawing still uses its pictures;
 * Ranking_ReleaseLeft deletes it a frame later.
 */
#include "menu/ranking/ranking_scene.h"

#include <cstdio>

#include "boot/boot_services.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "gfx/screen_target.h"
#include "input/pad_state.h"
#include "scene/scene_leave.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "sound/bgm_player.h"
#include "files/rand_gen.h"
#include "sound/sync_rand.h"

CScene_Ranking g_SceneRanking;

namespace {
constexpr const char* kRankingBackgroundPattern = "./grpdat/Ranking/rank_BG00.pat";
constexpr const char* kRankingSampleTextPath = "System/str_jp/RankingSampleText.csv";
// Frame lengths are written in sixtieths of a second and handed to AddFrame in seconds, so 3 *
// kFrameSeconds is 0.05 s.
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int32_t kNoiseAnimations = 5;
constexpr int32_t kNoiseLayer = 11;
constexpr int32_t kDecideDelay = 60;
constexpr uint32_t kRankingGreen = 0xFF006400u;

struct NoiseAnime {
    const char* name;
    const char* frames;  // pattern name prefix
    int32_t count;
};
constexpr NoiseAnime kNoise[kNoiseAnimations] = {
    {"noise_0", "noise_a", 2}, {"noise_1", "noise_b", 2}, {"noise_2", "noise_c", 2},
    {"noise_3", "noise_d", 2}, {"noise_4", "noise_e", 4},
};

// The loop itself is not set up here: the caller adds the frames and then a jump back to index 0.
CPaniData_Anime* AddLooping(CRankingSceneBG& bg, const char* name, int32_t layer) {
    CPaniData_Anime* anime = bg.animations.AddAnime(&bg.pattern, name);
    anime->priority = layer;
    anime->offsetX = 640;
    anime->offsetY = 360;
    anime->visible = 1;
    return anime;
}

void DeleteDisplay() {
    g_SceneRanking.rankingScene.reset();
    g_SceneRanking.leaving.reset();
}

// The display leaves at the end of this frame; the flush still draws from
// its pictures, so it goes at the start of the next one.
void LeaveDisplay() {
    // Only the pointer moves; the display keeps its address, so its boards' owner pointers stay
    // valid. A display still parked in leaving would be deleted by this assignment.
    g_SceneRanking.leaving = std::move(g_SceneRanking.rankingScene);
    Bgm_Stop();
}
}  // namespace

void CRankingSceneBG::Load() {
    Release();
    noiseCountdown = -1;
    pattern.Load(kRankingBackgroundPattern);
    // The 24 frames bg_a000 to bg_d005 last 100 ticks each, 2400 ticks or 40 seconds a round.
    CPaniData_Anime* bgAnime = AddLooping(*this, "bg", 10);
    char frame[32];
    for (const char part : {'a', 'b', 'c', 'd'})
        for (int32_t i = 0; i < 6; ++i) {
            std::snprintf(frame, sizeof frame, "bg_%c%03d", part, i);
            bgAnime->AddFrame(frame, 100 * kFrameSeconds);
        }
    bgAnime->AddJumpToIndex(0);
    CPaniData_Anime* bar = AddLooping(*this, "bar", 11);
    for (int32_t i = 0; i < 4; ++i) {
        std::snprintf(frame, sizeof frame, "cinesco_%02d", i);
        bar->AddFrame(frame, 800 * kFrameSeconds);
    }
    bar->AddJumpToIndex(0);
    for (const NoiseAnime& noise : kNoise) {
        CPaniData_Anime* anime = animations.AddAnime(&pattern, noise.name);
        for (int32_t i = 0; i < noise.count; ++i) {
            std::snprintf(frame, sizeof frame, "%s%02d", noise.frames, i);
            anime->AddFrame(frame, 3 * kFrameSeconds);
        }
        // The noise animations get an end tag where the two above get a jump, and they stay hidden
        // until Update picks one.
        anime->AddEndTag(0);
        anime->priority = kNoiseLayer;
        anime->visible = 0;
    }
    loaded = 1;
}

int32_t CRankingSceneBG::Update() {
    animations.Update();
    // Starting from -1, the first update flashes at once. A countdown of 30 lets 30 updates return
    // here and the 31st flash.
    if (--noiseCountdown >= 0) return 1;
    // Seeded again from the seconds clock at every flash, as a plain local
    // generator: nothing of it belongs to a battle. A run with a pinned seed
    // flashes alike however long its frames take.
    SyncRand rand;
    SyncRand_Seed(rand, SyncRand_SecondsSeed());
    char name[16];
    // The number drawn must match a name in kNoise, so a change to the table's names or count has
    // to keep noise_0, noise_1 and so on in step. The animation is drawn before the countdown, and
    // swapping the two draws would change both results for a given seed.
    std::snprintf(name, sizeof name, "noise_%01d", RandGen_Next(rand, kNoiseAnimations));
    const int32_t index = animations.FindAnimeIndex(name);
    if (index >= 0) {
        CPaniData_Anime& anime = *animations.animations[size_t(index)];
        // The same animation can be picked again later, so it is rewound before it is shown.
        anime.ResetPlayState();
        anime.priority = kNoiseLayer;
        anime.visible = 1;
        anime.offsetX = 640;
        anime.offsetY = 360;
    }
    noiseCountdown = RandGen_Next(rand, 60) + 30;
    return 1;
}

int32_t CRankingSceneBG::Draw() {
    animations.Draw();
    return 1;
}

// The animations were added with a pointer to the pattern, so they go before it.
void CRankingSceneBG::Release() {
    animations.Release();
    pattern.Free();
    loaded = 0;
}

CRankingScene::CRankingScene() {
    charaPictures.reserve(kRankCharaPictures);
    // The boards are members of the scene, so the pointer back to it holds for their whole life.
    for (int32_t p = 0; p < kRankingPages; ++p) Board(p).owner = this;
}

CRankingScene::~CRankingScene() { Release(); }

// Maps a page number, which must be 0-7, to its board. This order is neither the drawing order nor
// that of the picture indices: page 2 is cardRip, which was constructed with picture 4.
CRankingBoard& CRankingScene::Board(int32_t p) {
    CRankingBoard* boards[kRankingPages] = {&score, &vsWin, &cardRip, &cardVs, &scoreAttack, &timeAttack, &charaUsage, &diagram};
    return *boards[p];
}

const CRankCharaResource* CRankingScene::Pictures(int32_t chara) const {
    // The range follows the vector's size, so before Load and after Release every number gives
    // null.
    if (chara < 0 || chara >= int32_t(charaPictures.size())) return nullptr;
    return charaPictures[size_t(chara)].get();
}

int32_t CRankingScene::Load() {
    Release();
    for (int32_t n = 0; n < kRankCharaPictures; ++n) {
        charaPictures.push_back(std::make_unique<CRankCharaResource>());
        charaPictures.back()->Load(n);
    }
    font.Load();
    background.Load();
    sampleText.Load(kRankingSampleTextPath);
    char path[64];
    for (int32_t i = 0; i < kRankingPages; ++i) {
        std::snprintf(path, sizeof path, "./grpdat/Ranking/rank_t%03d", i);
        boardPictures[size_t(i)] = DxTex_LoadFromFile(path);
    }
    rowFramePicture = DxTex_LoadFromFile("./grpdat/Ranking/score_Board00");
    chartPicture = DxTex_LoadFromFile("./grpdat/Ranking/diagram_Board00");
    // Set only after Release at the top has cleared the requests. It makes the first Update zero
    // the current board's counter and rebuild its list.
    requests |= kRankingRestart;
    return 1;
}

// Besides freeing the pictures this puts the fade back to full black and drops pending requests,
// so a later Load starts with a fresh fade-in. The page number is kept.
void CRankingScene::Release() {
    charaPictures.clear();
    sampleText.Clear();
    background.Release();
    font.Release();
    for (DxTexHandle& picture : boardPictures) RankPicture_Release(picture);
    RankPicture_Release(rowFramePicture);
    RankPicture_Release(chartPicture);
    fade = 1.0f;
    fadeDirection = 1;
    requests = 0;
}

void CRankingScene::Update() {
    background.Update();
    for (int32_t p = 0; p < kRankingPages; ++p) Board(p).active = 0;
    bool restart = (requests & kRankingRestart) != 0;
    // Next wins when both direction bits are set. The page wraps, 7 to 0 and 0 to 7, and a change
    // of page always restarts the board it lands on.
    if (requests & kRankingNext) {
        page = page == kRankingPages - 1 ? 0 : page + 1;
        restart = true;
    } else if (requests & kRankingPrevious) {
        page = page == 0 ? kRankingPages - 1 : page - 1;
        restart = true;
    }
    CRankingBoard& current = Board(page);
    current.active = 1;
    if (restart) {
        current.frameCounter = 0;
        current.Rebuild();
    }
    // Every counter runs, but a board's value is zeroed when it becomes current, so what it
    // counted while hidden has no effect. The increment follows the reset, so a restarted board is
    // first drawn at frame 1.
    for (int32_t p = 0; p < kRankingPages; ++p) ++Board(p).frameCounter;
    if (fadeDirection > 0) {
        // Takes about 20 updates from black to clear. The clamp keeps rounding from leaving a
        // negative value, which Draw would turn into a wrong alpha.
        fade -= 0.05f;
        if (fade <= 0.0f) {
            fade = 0.0f;
            fadeDirection = 0;
        }
    }
    requests = 0;
}

void CRankingScene::Draw() {
    background.Draw();
    CRankingBoard* order[kRankingPages] = {&score, &vsWin, &cardRip, &cardVs, &charaUsage, &diagram, &timeAttack, &scoreAttack};
    // All boards are called, but Update left only one active and the others draw nothing, so they
    // can share one layer.
    for (CRankingBoard* board : order) {
        board->layer = baseLayer + 10;
        board->Draw();
    }
    // The fade becomes the alpha byte of black: 0.95 gives 242, hence 0xF2000000. With baseLayer
    // 10 it lies on layer 110, the boards on 20.
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenTargetWidth, kScreenTargetHeight, uint32_t(int32_t(fade * 255.0f)) << 24,
                          baseLayer + 100, 1);
}

int32_t SceneProc_Ranking() {
    CScene_Ranking& s = g_SceneRanking;
    if (g_SceneEntered != kEnteredNone) {
        s.rankingScene.reset();
        Bgm_Stop();
        s.rankingScene = std::make_unique<CRankingScene>();
        s.rankingScene->Load();
        Bgm_Stop();
        // The new-entry positions are left alone here; Ranking_ResetNewEntries clears them.
        s.frameCount = s.exitRequest = s.exitNow = s.pageStep = 0;
        g_SceneEntered = kEnteredNone;
    }
    bool decide = false, cancel = false;
    for (int32_t pad = 0; pad < 2; ++pad) {
        PadState view;
        PadState_GetPadBase(view, pad);
        // Both pads steer, and when they press opposite ways in one frame the second pad decides.
        if (view.dir.newDir == 6) s.pageStep = 1;
        else if (view.dir.newDir == 4) s.pageStep = -1;
        decide = decide || PadState_CheckDecide(view, kPadTestPressed);
        cancel = cancel || PadState_CheckCancel(view, kPadTestPressed);
    }
    // Decide is remembered until the delay has passed, while cancel acts at once and is ignored if
    // decide is pressed in the same frame. Cancel marks the scene as just entered, so this display
    // is parked below and the next call builds a new one.
    if (decide) s.exitRequest = 1;
    else if (cancel) g_SceneEntered = kEnteredJust;
    if (CRankingScene* display = s.rankingScene.get()) {
        if (s.pageStep != 0) display->requests |= s.pageStep > 0 ? kRankingNext : kRankingPrevious;
        display->Update();
        // The count is tested before it is raised, so the earliest exit is the call that finds 61,
        // the 62nd since the build. A decide pressed on the fifth call waits until then.
        if (s.exitRequest && s.frameCount > kDecideDelay) s.exitNow = 1;
        ++s.frameCount;
        // Cleared after use, so one press turns one page.
        s.pageStep = 0;
        display->Draw();
        DrawList_AddSolidRect(nullptr, 0, 0, kScreenTargetWidth, kScreenTargetHeight, kRankingGreen, 0, 1);
    }
    SceneLeaveAllowed = 1;
    const bool toTitle = Scene_MustReturnToTitle() != 0;
    if (toTitle) Scene_ReturnToTitle();
    if (!s.exitNow && g_SceneEntered == kEnteredNone) return 1;
    // Skipped after cancel, where the entered mark already asks for a rebuild, and when the return
    // to the title has been taken instead.
    if (!toTitle && g_SceneEntered == kEnteredNone) Scene_Change(kSceneBoot, kEnteredJust);
    LeaveDisplay();
    return 1;
}

void Ranking_Delete() { DeleteDisplay(); }

void Ranking_ReleaseLeft() { g_SceneRanking.leaving.reset(); }

void Ranking_ResetNewEntries() {
    for (int32_t i = 0; i < 2; ++i) g_SceneRanking.newScoreEntry[i] = g_SceneRanking.newVsWinEntry[i] = -1;
}

void Ranking_Register() {
    SceneProc_Register(kSceneRanking, SceneProc_Ranking);
    // The services are copied, two entries are replaced and the whole is set again, so entries
    // registered by others survive.
    BootServices boot = g_BootServices;
    boot.menu.deleteRanking = Ranking_Delete;
    boot.menu.resetRankingEntries = Ranking_ResetNewEntries;
    Boot_SetServices(boot);
}
