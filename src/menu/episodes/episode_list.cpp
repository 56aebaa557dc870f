#include "menu/episodes/episode_list.h"

#include <cstdio>
#include <cstdlib>

#include "battle/records/progress_records.h"
#include "gfx/draw_list.h"
#include "scene/sys_window.h"
#include "sound/sound_effect_manager.h"
#include "talk/memory_episode.h"
#include "talk/talk_services.h"

namespace {
constexpr int32_t kColumnChara = 0;
constexpr int32_t kColumnTalk = 1;
constexpr int32_t kColumnTitle = 2;
constexpr int32_t kColumnKind = 3;
constexpr int32_t kColumnValue = 4;
constexpr int32_t kColumnVariant = 5;
constexpr int32_t kConditionProgress = 0;
constexpr int32_t kConditionFlag = 1;
constexpr int32_t kVariantNeedsSetting = 0;
constexpr int32_t kVariantSettingNeeded = 2;
constexpr float kEpisodeFadeStep = 0.1f;
constexpr int32_t kCueCancel = 143;
constexpr int32_t kCueMove = 150;
constexpr int32_t kCueDecide = 156;

constexpr int32_t kCentreX = 640;
constexpr int32_t kTitleY = 204;
constexpr int32_t kRowY = 260;
constexpr int32_t kRowStep = 40;
constexpr int32_t kBarWidth = 160;
constexpr int32_t kBarLift = 4;
constexpr int32_t kFrameY = 360;
constexpr int32_t kFrameWidth = 320;
constexpr int32_t kFrameHeight = 220;
constexpr int32_t kScrollX = 946;
constexpr int32_t kScrollY = 250;
constexpr int32_t kDimLayer = 159;
constexpr int32_t kTitleLayer = 160;
constexpr int32_t kRowLayer = 161;
constexpr uint32_t kRowWhite = 0xFFFFFFFFu;
constexpr uint32_t kRowGrey = 0xFF808080u;
constexpr uint32_t kDimColour = 0xFF000000u;

void Cue(int32_t n) { SoundEffect_GetManager().Play("normal_se", n); }

// A cell that is missing or holds only blanks.
bool IsBlank(const char* cell) {
    if (!cell) return true;
    while (*cell == ' ' || *cell == '\t') ++cell;
    return *cell == 0;
}

int32_t CellInt(const CsvCellTable& cells, int32_t column, uint32_t row, int32_t fallback) {
    const char* cell = cells.GetCell(uint32_t(column), row);
    return IsBlank(cell) ? fallback : int32_t(std::atoi(cell));
}

void Close(EpisodeListWindow& w) { w.state = kEpisodeWindowClosing; }
}  // namespace

std::vector<MemoryEpisodeRecord> MemoryEpisode_ParseRecords(const CsvCellTable& cells) {
    std::vector<MemoryEpisodeRecord> records;
    for (uint32_t row = kEpisodeFirstLine; row <= uint32_t(kEpisodeLastLine) && row < cells.RowCount(); ++row) {
        const char* first = cells.GetCell(kColumnChara, row);
        if (IsBlank(first) || std::atoi(first) == -1) continue;
        MemoryEpisodeRecord r;
        r.chara = std::atoi(first);
        const char* talk = cells.GetCell(kColumnTalk, row);
        r.hasTalk = !IsBlank(talk);
        if (r.hasTalk) r.talk = talk;
        const char* title = cells.GetCell(kColumnTitle, row);
        r.title = title ? title : "";
        r.conditionKind = CellInt(cells, kColumnKind, row, 0);
        r.conditionValue = CellInt(cells, kColumnValue, row, 0);
        r.variant = CellInt(cells, kColumnVariant, row, -1);
        records.push_back(std::move(r));
    }
    return records;
}

bool MemoryEpisode_IsAvailable(int32_t chara, int32_t kind, int32_t value, int32_t variant) {
    const bool known = chara >= 0 && chara < kProgressCharaCount;
    if (kind == kConditionProgress && (!known || g_SaveDataUnlocks.bestStage[chara] < value)) return false;
    if (kind == kConditionFlag &&
        (!known || value < 0 || value >= kBeatenColumns || !g_SaveDataUnlocks.beaten[chara][value]))
        return false;
    return !(variant == kVariantNeedsSetting && g_TalkMessageOptions.storyBranch < kVariantSettingNeeded);
}

void EpisodeList_Build(EpisodeListWindow& w, const std::vector<MemoryEpisodeRecord>& records, int32_t chara,
                       const char* closingText, int32_t previousSub) {
    w.previousSub = previousSub;
    w.state = kEpisodeWindowOpening;
    w.alpha = 0.0f;
    w.chosen = 0;
    w.chara = chara;
    w.rows.clear();
    w.recordOfRow.clear();
    for (size_t i = 0; i < records.size(); ++i) {
        const MemoryEpisodeRecord& r = records[i];
        if (r.chara != chara) continue;
        w.rows.push_back({r.title, MemoryEpisode_IsAvailable(chara, r.conditionKind, r.conditionValue, r.variant)});
        w.recordOfRow.push_back(int32_t(i));
    }
    // The closing row's condition (progress 0, no variant) always holds.
    w.rows.push_back({closingText ? closingText : "", true});
    w.recordOfRow.push_back(kEpisodeNoRecord);
    const int32_t count = int32_t(w.rows.size());
    if (w.CursorIndex() >= count || w.cursorRow >= kEpisodeVisibleRows) w.cursorRow = w.topRow = 0;
}

void EpisodeList_MoveUp(EpisodeListWindow& w) {
    const int32_t count = int32_t(w.rows.size());
    if (w.cursorRow > 0) {
        --w.cursorRow;
    } else if (w.topRow > 0) {
        --w.topRow;
    } else if (count >= kEpisodeVisibleRows) {
        w.cursorRow = kEpisodeVisibleRows - 1;
        w.topRow = count - kEpisodeVisibleRows;
    } else {
        w.topRow = 0;
        w.cursorRow = count > 0 ? count - 1 : 0;
    }
}

void EpisodeList_MoveDown(EpisodeListWindow& w) {
    const int32_t count = int32_t(w.rows.size());
    if (count <= kEpisodeVisibleRows || w.cursorRow < kEpisodeVisibleRows - 1) {
        if (++w.cursorRow + w.topRow >= count) w.cursorRow = 0;
        return;
    }
    if (++w.topRow + w.cursorRow >= count) w.topRow = w.cursorRow = 0;
}

EpisodeListResult EpisodeList_Step(EpisodeListWindow& w, const std::vector<MemoryEpisodeRecord>& records,
                                   const EpisodeListInput& input) {
    if (w.state != kEpisodeWindowOpen) return kEpisodeListStay;
    if (input.up || input.down) {
        if (input.up) EpisodeList_MoveUp(w);
        else EpisodeList_MoveDown(w);
        Cue(kCueMove);
        return kEpisodeListStay;
    }
    if (input.decide) {
        Cue(kCueDecide);
        const int32_t index = w.CursorIndex();
        if (index < 0 || index >= int32_t(w.rows.size())) return kEpisodeListStay;
        const int32_t record = w.recordOfRow[size_t(index)];
        if (record == kEpisodeNoRecord) {
            Close(w);
            return kEpisodeListClosed;
        }
        if (!w.rows[size_t(index)].available) return kEpisodeListStay;
        const MemoryEpisodeRecord& r = records[size_t(record)];
        char path[kEpisodePathBytes];
        std::snprintf(path, sizeof path, kEpisodeTalkPath, w.chara, w.chara, r.talk.c_str());
        MemoryEpisode_SetScriptAndValue(path, r.variant);
        w.chosen = 1;
        Close(w);
        return kEpisodeListChose;
    }
    if (input.cancel) {
        Cue(kCueCancel);
        Close(w);
        return kEpisodeListClosed;
    }
    return kEpisodeListStay;
}

void EpisodeList_StepFade(EpisodeListWindow& w) {
    ++w.frames;
    if (w.state == kEpisodeWindowOpening) {
        w.alpha += kEpisodeFadeStep;
        if (w.alpha >= 1.0f) {
            w.alpha = 1.0f;
            w.state = kEpisodeWindowOpen;
        }
    } else if (w.state == kEpisodeWindowClosing) {
        w.alpha -= kEpisodeFadeStep;
        if (w.alpha < 0.0f) {
            w.alpha = 0.0f;
            w.rows.clear();
            w.recordOfRow.clear();
            w.state = kEpisodeWindowGone;
        }
    }
}

void EpisodeList_Draw(const EpisodeListWindow& w, const char* title) {
    if (w.state == kEpisodeWindowClosed || w.state == kEpisodeWindowGone) return;
    const float a = w.alpha;
    const int32_t alpha255 = int32_t(a * 255.0f);
    DrawList_AddSolidRect(nullptr, 0, 0, 1280, 720, SysWin_FadeColour(kDimColour, a * 0.5f), kDimLayer, 0);
    SysWin_DrawFrame(kCentreX, kFrameY, kFrameWidth, kFrameHeight, SysWin_FadeColour(kRowWhite, a), kDimLayer);
    char heading[256];
    std::snprintf(heading, sizeof heading, "%s %s", title ? title : "", "<GR_MD_StoryMode>");
    SysWin_DrawFont3Text(kCentreX, kTitleY, heading, SysWin_FadeColour(kRowWhite, a), kTitleLayer, 1);
    const int32_t count = int32_t(w.rows.size());
    for (int32_t n = 0; n < kEpisodeVisibleRows && w.topRow + n < count; ++n) {
        const EpisodeRow& row = w.rows[size_t(w.topRow + n)];
        const uint32_t colour = SysWin_FadeColour(row.available ? kRowWhite : kRowGrey, a);
        SysWin_DrawFont3Text(kCentreX, kRowY + kRowStep * n, row.title.c_str(), colour, kRowLayer, 1);
    }
    SysWin_DrawBar(kCentreX - kBarWidth / 2, kRowY + kRowStep * w.cursorRow - kBarLift, kBarWidth,
                   SysWin_FadeColour(kRowWhite, a), kTitleLayer);
    if (count > kEpisodeVisibleRows)
        SysWin_DrawScrollBar(kScrollX, kScrollY, w.topRow, kEpisodeVisibleRows, count, 0, kFrameHeight, alpha255,
                             w.frames, kRowLayer);
}
