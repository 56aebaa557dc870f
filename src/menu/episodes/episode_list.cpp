/*
 * Turns the episode table into records, lists those of one character as menu rows and hands the
 * chosen talk on for replay. EpisodeList_Build fills the window, then each frame needs
 * EpisodeList_Step for input, EpisodeList_StepFade for the fade and EpisodeList_Draw for the
 * picture. rows and recordOfRow run in parallel, and the second holds indices into the record
 * vector, so Build and Step must be given the same unchanged vector. Input counts only in the open
 * state, which the fade sets, so a window that is never faded never reacts.
 */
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
constexpr int32_t kEpListColumnChara = 0;
constexpr int32_t kEpListColumnTalk = 1;
constexpr int32_t kEpListColumnTitle = 2;
constexpr int32_t kEpListColumnKind = 3;
constexpr int32_t kEpListColumnValue = 4;
constexpr int32_t kEpListColumnVariant = 5;
constexpr int32_t kEpListConditionProgress = 0;
constexpr int32_t kEpListConditionFlag = 1;
constexpr int32_t kEpListVariantNeedsSetting = 0;
constexpr int32_t kEpListVariantSettingNeeded = 2;
// At this step a fade from one end to the other takes about ten frames.
constexpr float kEpListEpisodeFadeStep = 0.1f;
constexpr int32_t kEpListCueCancel = 143;
constexpr int32_t kEpListCueMove = 150;
constexpr int32_t kEpListCueDecide = 156;

constexpr int32_t kEpListCentreX = 640;
constexpr int32_t kEpListTitleY = 204;
constexpr int32_t kEpListRowY = 260;
constexpr int32_t kEpListRowStep = 40;
constexpr int32_t kEpListBarWidth = 160;
constexpr int32_t kEpListBarLift = 4;
constexpr int32_t kEpListFrameY = 360;
constexpr int32_t kEpListFrameWidth = 320;
constexpr int32_t kEpListFrameHeight = 220;
constexpr int32_t kEpListScrollX = 946;
constexpr int32_t kEpListScrollY = 250;
constexpr int32_t kEpListDimLayer = 159;
constexpr int32_t kEpListTitleLayer = 160;
constexpr int32_t kEpListRowLayer = 161;
constexpr uint32_t kEpListRowWhite = 0xFFFFFFFFu;
constexpr uint32_t kEpListRowGrey = 0xFF808080u;
constexpr uint32_t kEpListDimColour = 0xFF000000u;

void EpisodeCue(int32_t n) { SoundEffect_GetManager().Play("normal_se", n); }

// A cell that is missing or holds only blanks.
bool EpisodeCellBlank(const char* cell) {
    if (!cell) return true;
    while (*cell == ' ' || *cell == '\t') ++cell;
    return *cell == 0;
}

// The fallback covers blank cells only: text that is not a number reads as 0 through atoi.
int32_t EpisodeCellInt(const CsvCellTable& cells, int32_t column, uint32_t row, int32_t fallback) {
    const char* cell = cells.GetCell(uint32_t(column), row);
    return EpisodeCellBlank(cell) ? fallback : int32_t(std::atoi(cell));
}

void EpisodeClose(EpisodeListWindow& w) { w.state = kEpisodeWindowClosing; }
}  // namespace

std::vector<MemoryEpisodeRecord> MemoryEpisode_ParseRecords(const CsvCellTable& cells) {
    std::vector<MemoryEpisodeRecord> records;
    // Row 0 is passed over, and a table shorter than the last line ends the loop early.
    for (uint32_t row = kEpisodeFirstLine; row <= uint32_t(kEpisodeLastLine) && row < cells.RowCount(); ++row) {
        const char* first = cells.GetCell(kEpListColumnChara, row);
        // The blank test must come first, since atoi may not be given a null pointer. A skipped
        // row does not end the list, and later rows are still read.
        if (EpisodeCellBlank(first) || std::atoi(first) == -1) continue;
        MemoryEpisodeRecord r;
        r.chara = std::atoi(first);
        const char* talk = cells.GetCell(kEpListColumnTalk, row);
        r.hasTalk = !EpisodeCellBlank(talk);
        if (r.hasTalk) r.talk = talk;
        const char* title = cells.GetCell(kEpListColumnTitle, row);
        r.title = title ? title : "";
        r.conditionKind = EpisodeCellInt(cells, kEpListColumnKind, row, 0);
        r.conditionValue = EpisodeCellInt(cells, kEpListColumnValue, row, 0);
        // A blank variant becomes -1 rather than 0, because 0 would tie the episode to the variant
        // setting.
        r.variant = EpisodeCellInt(cells, kEpListColumnVariant, row, -1);
        records.push_back(std::move(r));
    }
    return records;
}

// Condition kinds other than 0 and 1 ask for nothing. For those two a character outside the table
// fails, whatever the value, and that test also guards the array index. With a best stage of 4, a
// value of 4 passes and 5 does not.
bool MemoryEpisode_IsAvailable(int32_t chara, int32_t kind, int32_t value, int32_t variant) {
    const bool known = chara >= 0 && chara < kProgressCharaCount;
    if (kind == kEpListConditionProgress && (!known || g_SaveDataUnlocks.bestStage[chara] < value)) return false;
    // The value is a column index here, so its range is checked before the lookup.
    if (kind == kEpListConditionFlag &&
        (!known || value < 0 || value >= kBeatenColumns || !g_SaveDataUnlocks.beaten[chara][value]))
        return false;
    return !(variant == kEpListVariantNeedsSetting && g_TalkMessageOptions.storyBranch < kEpListVariantSettingNeeded);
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
    // Rows of other characters are left out, so row and record numbers drift apart. With records
    // for characters 2, 5 and 2, a list for character 2 gets recordOfRow 0, 2 and then -1 for the
    // closing row.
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
    // The cursor stays where it was at the last opening if that place still exists. A cursor at
    // index 7 in a list that now has 4 rows goes back to the top, which exists because of the
    // closing row.
    if (w.CursorIndex() >= count || w.cursorRow >= kEpisodeVisibleRows) w.cursorRow = w.topRow = 0;
}

// The bar moves first, then the list scrolls, and at the very top both wrap to the end. With 9
// rows the wrap gives cursorRow 5 and topRow 3, which is index 8; with 4 rows it gives cursorRow 3
// and topRow 0.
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
    // In a list that fits the window, or while the bar is above the last visible row, only the bar
    // moves.
    if (count <= kEpisodeVisibleRows || w.cursorRow < kEpisodeVisibleRows - 1) {
        if (++w.cursorRow + w.topRow >= count) w.cursorRow = 0;
        return;
    }
    // The bar is on the last visible row, so the list scrolls beneath it. With 9 rows, topRow goes
    // from 3 to 4, 4 + 5 reaches the count, and both return to 0.
    if (++w.topRow + w.cursorRow >= count) w.topRow = w.cursorRow = 0;
}

EpisodeListResult EpisodeList_Step(EpisodeListWindow& w, const std::vector<MemoryEpisodeRecord>& records,
                                   const EpisodeListInput& input) {
    if (w.state != kEpisodeWindowOpen) return kEpisodeListStay;
    // Movement comes before decide and cancel, which are ignored in a frame that also moves; up
    // wins over down.
    if (input.up || input.down) {
        if (input.up) EpisodeList_MoveUp(w);
        else EpisodeList_MoveDown(w);
        EpisodeCue(kEpListCueMove);
        return kEpisodeListStay;
    }
    if (input.decide) {
        // The cue sounds before the row is examined, so a greyed row is heard as well although the
        // window stays open.
        EpisodeCue(kEpListCueDecide);
        const int32_t index = w.CursorIndex();
        if (index < 0 || index >= int32_t(w.rows.size())) return kEpisodeListStay;
        const int32_t record = w.recordOfRow[size_t(index)];
        // Must be tested before the records are indexed, since the closing row's -1 is no valid
        // index.
        if (record == kEpisodeNoRecord) {
            EpisodeClose(w);
            return kEpisodeListClosed;
        }
        if (!w.rows[size_t(index)].available) return kEpisodeListStay;
        const MemoryEpisodeRecord& r = records[size_t(record)];
        char path[kEpisodePathBytes];
        // For character 3 and a talk named "_a" this gives
        // "BattleRes/talk/script/chr003/talk_chr003_a.txt". An empty talk name leaves nothing
        // between the number and the extension.
        std::snprintf(path, sizeof path, kEpisodeTalkPath, w.chara, w.chara, r.talk.c_str());
        MemoryEpisode_SetScriptAndValue(path, r.variant);
        // Outlives the fade, so a choice can still be told from a plain close afterwards;
        // EpisodeList_Build sets it back to 0.
        w.chosen = 1;
        EpisodeClose(w);
        return kEpisodeListChose;
    }
    if (input.cancel) {
        EpisodeCue(kEpListCueCancel);
        EpisodeClose(w);
        return kEpisodeListClosed;
    }
    return kEpisodeListStay;
}

void EpisodeList_StepFade(EpisodeListWindow& w) {
    ++w.frames;
    if (w.state == kEpisodeWindowOpening) {
        w.alpha += kEpListEpisodeFadeStep;
        if (w.alpha >= 1.0f) {
            w.alpha = 1.0f;
            w.state = kEpisodeWindowOpen;
        }
    } else if (w.state == kEpisodeWindowClosing) {
        w.alpha -= kEpListEpisodeFadeStep;
        // The rows are freed only when the fade is over, because EpisodeList_Draw still shows them
        // while the window closes.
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
    // The menu behind is dimmed to half black at most, in step with the window's own fade.
    DrawList_AddSolidRect(nullptr, 0, 0, 1280, 720, SysWin_FadeColour(kEpListDimColour, a * 0.5f), kEpListDimLayer, 0);
    SysWin_DrawFrame(kEpListCentreX, kEpListFrameY, kEpListFrameWidth, kEpListFrameHeight, SysWin_FadeColour(kEpListRowWhite, a), kEpListDimLayer);
    char heading[256];
    std::snprintf(heading, sizeof heading, "%s %s", title ? title : "", "<GR_MD_StoryMode>");
    SysWin_DrawFont3Text(kEpListCentreX, kEpListTitleY, heading, SysWin_FadeColour(kEpListRowWhite, a), kEpListTitleLayer, 1);
    const int32_t count = int32_t(w.rows.size());
    // A list shorter than the window stops at its last row.
    for (int32_t n = 0; n < kEpisodeVisibleRows && w.topRow + n < count; ++n) {
        const EpisodeRow& row = w.rows[size_t(w.topRow + n)];
        const uint32_t colour = SysWin_FadeColour(row.available ? kEpListRowWhite : kEpListRowGrey, a);
        SysWin_DrawFont3Text(kEpListCentreX, kEpListRowY + kEpListRowStep * n, row.title.c_str(), colour, kEpListRowLayer, 1);
    }
    // The bar takes its left edge, so half its width is subtracted: x is 640 - 80 = 560, and for
    // cursorRow 2 y is 260 + 80 - 4 = 336. It lies one layer below the row text.
    SysWin_DrawBar(kEpListCentreX - kEpListBarWidth / 2, kEpListRowY + kEpListRowStep * w.cursorRow - kEpListBarLift, kEpListBarWidth,
                   SysWin_FadeColour(kEpListRowWhite, a), kEpListTitleLayer);
    if (count > kEpisodeVisibleRows)
        SysWin_DrawScrollBar(kEpListScrollX, kEpListScrollY, w.topRow, kEpisodeVisibleRows, count, 0, kEpListFrameHeight, alpha255,
                             w.frames, kEpListRowLayer);
}
