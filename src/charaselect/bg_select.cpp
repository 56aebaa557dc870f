/*
 * Runs the stage grid and picks the music that goes with a stage. Open builds the entry list for a
 * mode but leaves the grid idle; Start sets the cursor and arms Step, which moves it and ends on a
 * choice or a cancel, leaving the result in stage and music. LoadResources and ReleaseResources
 * handle the thumbnails apart from that cycle, and Draw works without them. The music list is
 * loaded once and handed to StageMusicSelectList, whose Pick turns its cursor into a piece number.
 * Random stages and random music both draw from g_CharaSelRand.
 */
#include "charaselect/bg_select.h"

#include <cstdio>
#include <iterator>
#include <utility>

#include "charaselect/random_picks.h"
#include "charaselect/select_texts.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "input/numpad_direction.h"
#include "scene/menu_sound.h"
#include "scene/sys_window.h"
#include "stage/stage_list.h"

namespace {
constexpr int32_t kStageColumns = 4;
constexpr int32_t kStageThumbW = 256, kStageThumbH = 144;
// A cell is 16 wider than its thumbnail, so the cursor frame, 6 out on each side, stays clear of
// the next column; the 46 left below hold the stage name.
constexpr int32_t kStageCellW = 272, kStageCellH = 190;
constexpr int32_t kStageGridTop = 150;
constexpr uint32_t kStageWhite = 0xFFFFFFFFu;
constexpr uint32_t kStageCursorColour = 0xFFF0C040u;
constexpr uint32_t kStagePlateColour = 0xFF202A40u;
constexpr uint32_t kStageShadeColour = 0xC0000000u;

// The random entry passes in every mode, before the stage table is asked about it.
bool StageListed(int32_t stage, int32_t mode) {
    if (stage == kBgSelectRandomStage) return true;
    if (!BtlBg_IsSelectable(stage)) return false;
    return mode != kBgSelectModeVersus || BtlBg_IsVsEligible(stage);
}

int32_t StageGridLeft() { return (kScreenWidth - kStageColumns * kStageCellW) / 2; }

// The bars lie inside the given rectangle, so a caller that wants the frame around something must
// enlarge the rectangle itself.
void CursorFrame(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, int32_t layer) {
    constexpr int32_t t = 4;
    DrawList_AddSolidRect(nullptr, x, y, w, t, colour, layer, 0);
    DrawList_AddSolidRect(nullptr, x, y + h - t, w, t, colour, layer, 0);
    DrawList_AddSolidRect(nullptr, x, y, t, h, colour, layer, 0);
    DrawList_AddSolidRect(nullptr, x + w - t, y, t, h, colour, layer, 0);
}
}  // namespace

CBgSelect::~CBgSelect() { ReleaseResources(); }

// One of the listed stages that may be drawn at random; without one, a
// stage drawn as a match without a pick draws it.
int32_t CBgSelect::DrawStage() const {
    // Candidates come from the entries, not the whole stage table, so a draw keeps to what the
    // mode's list allows.
    std::vector<int32_t> stages;
    for (const BgSelectEntry& entry : entries)
        if (entry.stage != kBgSelectRandomStage && BtlBg_IsRandomEligible(entry.stage)) stages.push_back(entry.stage);
    if (stages.empty()) {
        StageList_BuildForMode(0);
        return g_CharaSelPickedStage;
    }
    return stages[size_t(RandGen_Next(g_CharaSelRand, int32_t(stages.size())))];
}

void CBgSelect::LoadResources() {
    // The flag is set whatever the loads returned, so a picture that failed is not tried again
    // until ReleaseResources clears it.
    if (loaded) return;
    char path[64];
    std::snprintf(path, sizeof path, kBgSelectThumbnailPath, 0);
    randomThumbnail_ = DxTex_LoadFromFile(path);
    // The thumbnails of the stages the select order lists.
    for (int32_t i = 0; i < BtlBg_GetSelectListCount(); ++i) {
        const int32_t n = BtlBg_GetStageSelTex(BtlBg_GetSelectListEntry(i));
        // Number 0 is the random picture, loaded above. Stages sharing a number share one texture:
        // without the last test the second load would overwrite the first handle and leak it.
        if (n <= 0 || n >= kBgSelectThumbnailMax || thumbnails_[n]) continue;
        std::snprintf(path, sizeof path, kBgSelectThumbnailPath, n);
        thumbnails_[n] = DxTex_LoadFromFile(path);
    }
    loaded = 1;
}

void CBgSelect::ReleaseResources() {
    // Each handle is nulled as it is released, so the destructor running after an explicit release
    // frees nothing twice.
    for (DxTexHandle& texture : thumbnails_) DxTex_Release(std::exchange(texture, nullptr));
    DxTex_Release(std::exchange(randomThumbnail_, nullptr));
    loaded = 0;
}

void CBgSelect::ResetList() {
    entries.clear();
    for (int32_t i = 0; i < BtlBg_GetSelectListCount(); ++i) {
        const int32_t listed = BtlBg_GetSelectListEntry(i);
        if (StageListed(listed, mode)) entries.push_back({listed, kBgSelectStageMusic});
    }
    // From here the list has at least one entry and the random one leads, which makes 0 a valid
    // fallback for the cursor.
    if (entries.empty() || entries.front().stage != kBgSelectRandomStage)
        entries.insert(entries.begin(), BgSelectEntry{});
    if (cursor >= int32_t(entries.size())) cursor = 0;
}

void CBgSelect::Open(int32_t listMode, int32_t show) {
    mode = listMode;
    visible = show;
    // Step does nothing until Start; stage stays -1 until something is chosen.
    running = 0;
    stage = -1;
    music = kBgSelectStageMusic;
    ResetList();
}

void CBgSelect::Start(int32_t index) {
    cursor = index >= 0 && index < int32_t(entries.size()) ? index : 0;
    running = 1;
}

// A choice or a cancel is returned by one call only: running is cleared with it, and later calls
// answer kBgSelectRunning again, so the caller must act on it at once.
int32_t CBgSelect::Step(const BgSelectInput& input) {
    if (!running || entries.empty()) return kBgSelectRunning;
    const int32_t count = int32_t(entries.size());
    int32_t step = 0;
    if (input.dir == kDirLeft) step = -1;
    if (input.dir == kDirRight) step = 1;
    if (input.dir == kDirUp) step = -kStageColumns;
    if (input.dir == kDirDown) step = kStageColumns;
    if (step != 0) {
        // The remainder of a negative number is negative in C++, hence the second one. With 10
        // entries, up from 1 gives -3, then 7: the move wraps through the list and may change
        // column.
        cursor = ((cursor + step) % count + count) % count;
        MenuSound_Play(kMenuSoundMove);
    }
    // The move comes first, so a direction and decide in one call choose the new entry; decide
    // also wins over cancel.
    if (input.decide) {
        const BgSelectEntry& entry = entries[size_t(cursor)];
        stage = entry.stage == kBgSelectRandomStage ? DrawStage() : entry.stage;
        music = entry.music;
        running = 0;
        MenuSound_Play(kMenuSoundConfirm);
        return kBgSelectChosen;
    }
    if (input.cancel) {
        running = 0;
        MenuSound_Play(kMenuSoundBack);
        return kBgSelectCancelled;
    }
    return kBgSelectRunning;
}

void CBgSelect::Draw() const {
    if (!visible) return;
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, kStageShadeColour, layer, 0);
    SysWin_DrawFont3Text(kScreenWidth / 2, 72, CharaSelText_Get(kSelTextStageTitle), kStageWhite, layer + 3, 1);
    const int32_t left = StageGridLeft();
    char name[sizeof(BgListEntry::name)];
    for (int32_t i = 0; i < int32_t(entries.size()); ++i) {
        // Entry 5 sits in column 1, row 1: x is left + 272 + 8, y is 150 + 190 = 340.
        const int32_t x = left + (i % kStageColumns) * kStageCellW + (kStageCellW - kStageThumbW) / 2;
        const int32_t y = kStageGridTop + (i / kStageColumns) * kStageCellH;
        const int32_t stageNo = entries[size_t(i)].stage;
        const int32_t tex = BtlBg_GetStageSelTex(stageNo);
        DxTexHandle picture = stageNo == kBgSelectRandomStage ? randomThumbnail_
                              : tex > 0 && tex < kBgSelectThumbnailMax ? thumbnails_[tex]
                                                                        : nullptr;
        DrawList_AddSolidRect(nullptr, x, y, kStageThumbW, kStageThumbH, kStagePlateColour, layer + 1, 0);
        if (picture)
            DrawList_AddTexRect(nullptr, picture, x, y, kStageThumbW, kStageThumbH, 0, 0, kStageThumbW, kStageThumbH, kStageWhite, 0, layer + 2, 0);
        else if (stageNo == kBgSelectRandomStage)
            SysWin_DrawFont3Text(x + kStageThumbW / 2, y + kStageThumbH / 2 - 12, "?", kStageWhite, layer + 3, 1);
        // Cleared for each entry so that a stage without a name cannot show the previous one's; an
        // empty name shows the random text.
        name[0] = 0;
        BtlBg_GetStageName(name, stageNo);
        SysWin_DrawFont3Text(x + kStageThumbW / 2, y + kStageThumbH + 6,
                             name[0] ? name : CharaSelText_Get(kSelTextStageRandom), kStageWhite, layer + 3, 1);
        if (i == cursor) CursorFrame(x - 6, y - 6, kStageThumbW + 12, kStageThumbH + 12, kStageCursorColour, layer + 3);
    }
    SysWin_DrawFont3Text(kScreenWidth / 2, kScreenHeight - 48, CharaSelText_Get(kSelTextStageKeys), kStageWhite,
                         layer + 3, 1);
}

// The entries, cursor, stage and music survive, so the result can still be read after closing.
void CBgSelect::Close() {
    visible = 0;
    running = 0;
}

int32_t CBgSelect::FreeList() {
    entries.clear();
    cursor = 0;
    return music;
}

// A stage not in the list gives 0, the same answer as the leading random entry.
int32_t CBgSelect::IndexOfStage(int32_t wanted) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].stage == wanted) return int32_t(i);
    return 0;
}

CBgSelect& BgSelect_Get() {
    static CBgSelect select;
    return select;
}

const MusicSelectList& BgSelect_LoadMusicList() {
    static MusicSelectList list;
    static bool loaded = false;
    // The flag, not the list's size, decides, so a load that yields nothing is not repeated.
    if (!loaded) {
        MusicSelect_Load(list);
        loaded = true;
    }
    return list;
}

// The stage is only noted; the pieces are the same for each one, and the cursor stays where it was
// if it still fits.
void StageMusicSelectList::Rebuild(int32_t forStage) {
    stage = forStage;
    entries = BgSelect_LoadMusicList().entries;
    SetCursor(cursor);
}

void StageMusicSelectList::SetCursor(int32_t index) {
    cursor = index >= 0 && index < int32_t(entries.size()) ? index : 0;
}

int32_t StageMusicSelectList::Pick(int32_t pickMode) const {
    if (entries.empty()) return kBgSelectStageMusic;
    const bool inList = cursor >= 0 && cursor < int32_t(entries.size());
    const MusicSelectEntry& entry = entries[inList ? size_t(cursor) : 0];
    if (!entry.chosen) return kBgSelectStageMusic;
    // The random entry's own number goes back unless a concrete piece is asked for. Then one is
    // drawn from the chosen entries numbered 0 or more: with 3 and 7 chosen and 5 not, from 3 and
    // 7.
    if (entry.number != kMusicSelectRandom || pickMode != kMusicPickConcrete) return entry.number;
    std::vector<int32_t> pieces;
    for (const MusicSelectEntry& candidate : entries)
        if (candidate.chosen && candidate.number >= 0) pieces.push_back(candidate.number);
    if (pieces.empty()) return kBgSelectStageMusic;
    return pieces[size_t(RandGen_Next(g_CharaSelRand, int32_t(pieces.size())))];
}

StageMusicSelectList& StageMusicSelect_Get() {
    static StageMusicSelectList list;
    return list;
}
