// The ranking display (scene 17): this machine's rankings as eight
// full-screen boards over an animated background. Left and right step
// through the boards, decide leaves for the boot sequence (once more than
// 60 frames have passed since the display was built), cancel builds the
// display again. No music plays while it runs.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "files/text_table.h"

#include "gfx/dx_texture.h"
#include "menu/ranking/rank_font.h"
#include "menu/ranking/rank_lists.h"
#include "menu/ranking/ranking_boards.h"
#include "sprite/pani_anime.h"

constexpr int32_t kRankingPages = 8;

enum RankingRequest : int32_t {
    kRankingNext = 1,
    kRankingRestart = 4,
    kRankingPrevious = 8,
};

// The background: the pattern "./grpdat/Ranking/rank_BG00.pat" with its
// animations built here, and a noise flash every 30-89 frames. The flash's
// generator is seeded from the seconds clock; it belongs to no battle.
class CRankingSceneBG {
public:
    virtual ~CRankingSceneBG() { Release(); }
    void Load();
    int32_t Update();
    int32_t Draw();
    void Release();

    int32_t loaded = 0;
    int32_t noiseCountdown = -1;
    CPaniData pattern;
    CPaniData_AnimeManager animations;
};

class CRankingScene {
public:
    CRankingScene();
    virtual ~CRankingScene();
    int32_t Load();
    void Release();
    void Update();
    void Draw();
    // The board of a page (0-7).
    CRankingBoard& Board(int32_t page);

    CRankFontResource font;
    CRankingSceneBG background;
    // The sample board's rows (System/str_jp/RankingSampleText.csv): ten
    // places, then ten player names.
    CCsvTextData sampleText;
    std::vector<std::unique_ptr<CRankCharaResource>> charaPictures;
    std::array<DxTexHandle, kRankingPages> boardPictures{};
    DxTexHandle rowFramePicture = nullptr;
    DxTexHandle chartPicture = nullptr;
    int32_t page = 0;
    int32_t baseLayer = 10;
    int32_t requests = 0;
    float fade = 1.0f;
    int32_t fadeDirection = 1;

    CRankingScene_Score score;
    CRankingScene_VsWin vsWin;
    CRankingScene_CardRIP cardRip;
    CRankingScene_CardVs cardVs;
    CRankingScene_CharaUsage charaUsage;
    CRankingScene_Diagram diagram;
    CRankingScene_TimeAttack timeAttack;
    CRankingScene_ScoreAttack scoreAttack;

    // The picture set of a character number, null outside 0-63 and for a
    // character without pictures.
    const CRankCharaResource* Pictures(int32_t chara) const;
};

struct CScene_Ranking {
    int32_t frameCount = 0;
    int32_t exitRequest = 0;
    int32_t pageStep = 0;
    int32_t exitNow = 0;
    std::unique_ptr<CRankingScene> rankingScene;
    // A display left this frame: its drawing is queued, so it is deleted
    // only after the frame's flush (at the start of the next frame).
    std::unique_ptr<CRankingScene> leaving;
    // Where the last arcade run's entries landed on the score and the
    // versus-win boards (place and side), -1 when this run made none;
    // game over and game clear start each run's positions afresh.
    int32_t newScoreEntry[2] = {-1, -1};
    int32_t newVsWinEntry[2] = {-1, -1};
};
extern CScene_Ranking g_SceneRanking;

int32_t SceneProc_Ranking();
// Forgets the new-entry positions of the last run.
void Ranking_ResetNewEntries();
// Scene 17 with the switcher; the display deleted by the release of all
// scenes, the new-entry positions reset by game over and game clear.
void Ranking_Register();
// Before each frame's scene: the display left in the previous frame, whose
// drawing has been flushed by now, deleted.
void Ranking_ReleaseLeft();
// Any display, current or left, deleted (shutdown; tests).
void Ranking_Delete();
