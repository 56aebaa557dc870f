#include "battle/hud/tug_effects.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "battle/hud/tug_gauge_draw.h"
#include "battle/records/tug_judge.h"
#include "files/rand_gen.h"
#include "sprite/pani_anime.h"

namespace {

constexpr int32_t kEffectsLayer = 805;
constexpr int32_t kAstralLayer = 700;
constexpr int32_t kTugEffectOriginX = 640;
constexpr int32_t kTugEffectOriginY = 680;
constexpr float kJudgeFrameTime = 1.0f / 30.0f;
constexpr float kFlashFrameTime = 1.0f / 12.0f;
constexpr float kBreakFrameTime = 0.1333f;
constexpr float kAstralFrameTime = 0.25f;
constexpr int32_t kCellFlashFrames = 5;
constexpr int32_t kBreakFrames = 4;
constexpr int32_t kAstralFrames = 5;
// A cell's effects stand this far from the cell's place.
constexpr int32_t kCellEffectDx = 16;
constexpr int32_t kCellEffectDy = -14;
constexpr int32_t kJudgeEffectX = 0;
constexpr int32_t kJudgeEffectY = -8;

struct TugEffects {
    CPaniData data;
    CPaniData_AnimeManager animations;
    // What the last draw saw of the records.
    bool seen = false;
    int32_t shownCells[2] = {};
    int32_t breakState[2] = {};
    int32_t cycleIndex = 0;
    // The gauge's frame count (its blink counter) the animations were last
    // brought to.
    int32_t clock = 0;
};

// The longest stretch of battle frames one draw catches up on (an hour).
constexpr int32_t kCatchUpFrames = 60 * 60 * 60;

// Owned like the cockpit that loads and releases it: a plain pointer, so
// that nothing of it is freed by the process's exit after the device is gone.
TugEffects* g_tugEffects = nullptr;

CPaniData_Anime* AddTugEffect(TugEffects& e, const char* name, int32_t layer, int32_t x, int32_t y) {
    CPaniData_Anime* anime = e.animations.AddAnime(&e.data, name);
    anime->priority = layer;
    anime->offsetX = x;
    anime->offsetY = y;
    anime->visible = 0;
    return anime;
}

void AddTugFrames(CPaniData_Anime& anime, const char* format, int32_t side, int32_t count, float duration) {
    for (int32_t frame = 0; frame < count; ++frame) {
        char name[32];
        if (side >= 0)
            std::snprintf(name, sizeof name, format, side + 1, frame);
        else
            std::snprintf(name, sizeof name, format, frame);
        anime.AddFrame(name, duration);
    }
}

// The place of the side's k-th cell on the track.
BtlTugCellPos SideCell(int32_t side, int32_t k) { return BtlTug_CellPosition(side == 0 ? k : kTugCells - 1 - k); }

void BuildTugEffects(TugEffects& e) {
    // Looks only: the clock picks them, never the battle's generator.
    SyncRand look;
    SyncRand_Seed(look, int32_t(std::chrono::system_clock::now().time_since_epoch().count() & 0x7FFFFFFF));
    const struct {
        const char* name;
        const char* frames;
        int32_t count;
    } judges[] = {{"win1", "tug_1pwin%03d", 9}, {"win2", "tug_2pwin%03d", 9}, {"draw", "tug_draw%03d", 6}};
    for (const auto& judge : judges) {
        CPaniData_Anime* anime = AddTugEffect(e, judge.name, kEffectsLayer, kJudgeEffectX, kJudgeEffectY);
        AddTugFrames(*anime, judge.frames, -1, judge.count, kJudgeFrameTime);
        anime->AddEndTag(0);
    }
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t cell = 0; cell < kTugCells; ++cell) {
            char name[32];
            std::snprintf(name, sizeof name, "fl_%d_%02d", side, cell);
            // Placed when they start (RestartCellEffect).
            CPaniData_Anime* flash = AddTugEffect(e, name, kEffectsLayer, 0, 0);
            AddTugFrames(*flash, "rhombic_%dp%03d", side, kCellFlashFrames, kFlashFrameTime);
            flash->AddEndTag(0);
            if (cell >= kTugBreakMarks) continue;
            std::snprintf(name, sizeof name, "break_%d_%02d", side, cell);
            CPaniData_Anime* shards = AddTugEffect(e, name, kEffectsLayer, 0, 0);
            const char* set = RandGen_Next(look, 2) == 0 ? "break_a%03d" : "break_b%03d";
            char first[32];
            std::snprintf(first, sizeof first, set, 0);
            shards->AddFrame(first, float(8 + RandGen_Next(look, 8)) / 60.0f);
            AddTugFrames(*shards, set, -1, kBreakFrames, kBreakFrameTime);
            shards->AddEndTag(0);
        }
    }
    for (int32_t side = 0; side < 2; ++side) {
        char name[32];
        std::snprintf(name, sizeof name, "astsg_%dp000", side);
        CPaniData_Anime* loop = AddTugEffect(e, name, kAstralLayer, kJudgeEffectX, kJudgeEffectY);
        loop->AddLabel("loop");
        AddTugFrames(*loop, "astsg_%dp%03d", side, kAstralFrames, kAstralFrameTime);
        loop->AddTagJump("loop");
    }
}

// Plays the animation from its start at its place (a restart clears the
// place).
void RestartTugEffect(TugEffects& e, const char* name, int32_t x, int32_t y) {
    if (CPaniData_Anime* anime = e.animations.GetAnime(name)) {
        anime->ResetPlayState();
        anime->offsetX = x;
        anime->offsetY = y;
        anime->visible = 1;
    }
}

void RestartCellEffect(TugEffects& e, const char* format, int32_t side, int32_t cell) {
    char name[32];
    std::snprintf(name, sizeof name, format, side, cell);
    const BtlTugCellPos at = SideCell(side, cell);
    RestartTugEffect(e, name, at.x + kCellEffectDx, at.y + kCellEffectDy);
}

// Starts what changed in the records since the last draw: the flashes of
// newly shown cells, a break's shards, the judge's result; the astral loops
// show while their side is in astral surge.
void WatchTugRecords(TugEffects& e) {
    const BtlTugState& s = g_BtlTugState;
    for (int32_t side = 0; side < 2; ++side) {
        const BtlTugRecord& r = g_BtlTugSides[side];
        if (e.seen) {
            for (int32_t cell = std::max(e.shownCells[side], 0); cell < std::min(r.shownCells, kTugCells); ++cell)
                RestartCellEffect(e, "fl_%d_%02d", side, cell);
            if (r.breakState != e.breakState[side] && (r.breakState == kTugBroken || r.breakState == kTugBrokenTwice))
                for (int32_t k = 0; k < kTugBreakMarks; ++k) RestartCellEffect(e, "break_%d_%02d", side, k);
        }
        e.shownCells[side] = r.shownCells;
        e.breakState[side] = r.breakState;
        char name[32];
        std::snprintf(name, sizeof name, "astsg_%dp000", side);
        if (CPaniData_Anime* loop = e.animations.GetAnime(name)) loop->visible = BtlTug_IsAstralSurge(side) ? 1 : 0;
    }
    if (e.seen && s.cycleIndex != e.cycleIndex) {
        const bool left = g_BtlTugSides[0].judgeResult == kTugJudgeSurge;
        const bool right = g_BtlTugSides[1].judgeResult == kTugJudgeSurge;
        RestartTugEffect(e, left ? "win1" : right ? "win2" : "draw", kJudgeEffectX, kJudgeEffectY);
    }
    e.cycleIndex = s.cycleIndex;
    e.seen = true;
}

}  // namespace

void BtlTug_LoadGraphics(const std::vector<uint8_t>& pattern) {
    BtlTug_ReleaseGraphics();
    if (pattern.empty()) return;
    PAniDataRecord* record = PAniData_ParseMemory(pattern.data(), pattern.size(), true);
    if (!record) return;
    g_tugEffects = new TugEffects;
    g_tugEffects->data.Adopt(record);
    g_tugEffects->animations.Reserve(40);
    BuildTugEffects(*g_tugEffects);
}

void BtlTug_ReleaseGraphics() {
    delete g_tugEffects;
    g_tugEffects = nullptr;
}

void BtlTug_DrawEffects(DxDrawList* list, int32_t yOffset) {
    if (!g_tugEffects) return;
    TugEffects& e = *g_tugEffects;
    // The animations keep the battle's time, not the draws': a frame drawn
    // again (a machine waiting for its online peer, a paused battle) steps
    // nothing, and frames left undrawn (a headless run) are stepped at the
    // next draw, so the two machines of a match show them alike. What
    // changed in the records starts at the frame drawn.
    const int32_t now = g_BtlTugState.blinkCounter;
    if (now < e.clock) e.clock = 0;  // a new battle counts again
    const int32_t steps = std::min(now - e.clock, kCatchUpFrames);
    e.clock = now;
    if (steps > 0) {
        for (int32_t i = 1; i < steps; ++i) e.animations.Update();
        WatchTugRecords(e);
        e.animations.Update();
    }
    const DxMatrix origin = DxMatrix_Translation(float(kTugEffectOriginX), float(kTugEffectOriginY + yOffset), 0.0f);
    for (const std::unique_ptr<CPaniData_Anime>& anime : e.animations.animations) anime->matrix = origin;
    e.data.drawList = list;
    e.animations.Draw();
}

bool BtlTug_EffectVisible(const char* name) {
    const CPaniData_Anime* anime = g_tugEffects ? g_tugEffects->animations.GetAnime(name) : nullptr;
    return anime && anime->visible != 0;
}
