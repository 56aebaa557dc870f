// What the ranking boards show of each character: its ranking pictures,
// and the two lists rebuilt from the character statistics each time their
// board is shown: the usage list (share of all uses) and the matchup chart.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/dx_texture.h"

constexpr int32_t kRankCharaPictures = 64;
constexpr int32_t kRankListCharas = 32;

// Releases a ranking picture when there is one and nulls the handle.
void RankPicture_Release(DxTexHandle& picture);

// The four ranking pictures of one character, each possibly null.
class CRankCharaResource {
public:
    virtual ~CRankCharaResource();
    // 0 with no pictures for a character the table does not have live,
    // alive and named.
    int32_t Load(int32_t n);
    void Release();

    int32_t character = -1;
    DxTexHandle scoreFace = nullptr;
    DxTexHandle cardFace = nullptr;
    DxTexHandle chartLabel = nullptr;
    DxTexHandle chartHeader = nullptr;
};

struct CharaUsageEntry {
    int32_t chara;
    int32_t count;
    int32_t share;  // hundredths of a percent
};

class CListCharaUsage {
public:
    virtual ~CListCharaUsage() = default;
    int32_t Build();

    int32_t total = 0;
    std::vector<CharaUsageEntry> entries;
    std::vector<int32_t> rowOfCharacter;
};

struct MatchupSlot {
    int32_t chara = -1;
    int32_t value = 0;
};
struct DiagramRow {
    int32_t chara = -1;
    int32_t total = 0;
    MatchupSlot slots[kRankCharaPictures];
};

class CListDiagramRank {
public:
    virtual ~CListDiagramRank() = default;
    int32_t Build();

    std::vector<DiagramRow> rows;
    std::vector<int32_t> rowOfCharacter;
};
