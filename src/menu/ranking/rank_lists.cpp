/*
 * Loads a character's ranking pictures and builds the two sorted lists from g_CharaStats. Each
 * Build refreshes those shared statistics first, collects the listed characters in number order
 * and sorts them highest first. The sort is stable, so ties stay in character order. Last comes
 * rowOfCharacter, which leads from a character number back to its row and so must be filled after
 * the sort.
 */
#include "menu/ranking/rank_lists.h"

#include <algorithm>
#include <string>

#include "battle/records/chara_table.h"
#include "gfx/image_file.h"
#include "menu/ranking/chara_result_stats.h"

namespace {
DxTexHandle LoadPicture(const std::string& path) { return DxTex_LoadFromFile(path.c_str()); }

// Null covers both an unlisted character and a table not yet refreshed, whose rows still hold -1.
const CharaStatRow* ListedRow(int32_t chara) {
    for (const CharaStatRow& row : g_CharaStats.rows)
        if (row.chara == chara) return row.rank < kCharaStatUnlisted ? &row : nullptr;
    return nullptr;
}

template <class Rows>
void FillRowOfCharacter(std::vector<int32_t>& rowOfCharacter, const Rows& rows) {
    // Characters missing from the list keep -1. The rows must hold numbers from 0 to 31, as both
    // Build loops ensure.
    rowOfCharacter.assign(kRankListCharas, -1);
    for (size_t i = 0; i < rows.size(); ++i) rowOfCharacter[size_t(rows[i].chara)] = int32_t(i);
}
}  // namespace

void RankPicture_Release(DxTexHandle& picture) {
    if (picture) DxTex_Release(picture);
    picture = nullptr;
}

CRankCharaResource::~CRankCharaResource() { Release(); }

int32_t CRankCharaResource::Load(int32_t n) {
    // Runs before the name check, so a failed load also leaves the previous character's pictures
    // released.
    if (character >= 0) Release();
    // The short name is there only for live, alive entries.
    const char* name = BtlCharaTbl_GetNameShort(n);
    if (!name || !*name) return 0;
    const std::string base = "./grpdat/Ranking/";
    scoreFace = LoadPicture(base + "score_face/score_face_" + name);
    cardFace = LoadPicture(base + "rip_face/rip_face_" + name);
    chartLabel = LoadPicture(base + "diagram_face/diagram_" + name + "_00");
    chartHeader = LoadPicture(base + "diagram_face/diagram_" + name + "_01");
    character = n;
    return 1;
}

void CRankCharaResource::Release() {
    for (DxTexHandle* picture : {&scoreFace, &cardFace, &chartLabel, &chartHeader}) RankPicture_Release(*picture);
    character = -1;
}

int32_t CListCharaUsage::Build() {
    total = 0;
    entries.clear();
    CharaUsageStats_Refresh();
    for (int32_t c = 0; c < kRankListCharas; ++c) {
        const CharaStatRow* row = ListedRow(c);
        if (!row) continue;
        entries.push_back({c, row->useCount, 0});
        total += row->useCount;
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CharaUsageEntry& a, const CharaUsageEntry& b) { return a.count > b.count; });
    for (CharaUsageEntry& entry : entries)
        entry.share = total == 0 ? 0 : int32_t(float(entry.count) / float(total) * 10000.0f);
    FillRowOfCharacter(rowOfCharacter, entries);
    return int32_t(entries.size());
}

int32_t CListDiagramRank::Build() {
    rows.clear();
    CharaDiagramStats_Refresh();
    for (int32_t c = 0; c < kRankListCharas; ++c) {
        const CharaStatRow* stats = ListedRow(c);
        if (!stats) continue;
        DiagramRow row;
        row.chara = c;
        for (int32_t k = 0; k < kRankListCharas; ++k) {
            if (k == c || !ListedRow(k)) continue;
            // Slots go by the opponent's character number, not by list row, so sorting the rows
            // does not disturb them. The character itself and unlisted opponents keep chara -1 and
            // stay out of the total.
            row.slots[k] = {k, stats->matchup[k]};
            row.total += stats->matchup[k];
        }
        rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const DiagramRow& a, const DiagramRow& b) { return a.total > b.total; });
    FillRowOfCharacter(rowOfCharacter, rows);
    return int32_t(rows.size());
}
