// The eight ranking boards: each draws one full-screen page of the ranking
// display when it is the current one. Every board has a title band that
// slides and fades in, a white rule and up to ten rows that appear one after
// another (row r from frame 4r, fully shown 25 frames later), each with its
// rank mark and row frame. The entrance is a pure function of the board's
// frame counter, so it plays again whenever the board becomes current.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "menu/ranking/rank_font.h"
#include "menu/ranking/rank_lists.h"
#include "replay/save/save_record_rules.h"

class CRankingScene;

constexpr int32_t kRankingRows = 10;

// Row r's opacity at frame n: 0 up to 4r, then rising over 25 frames.
float RankingRow_Alpha(int32_t n, int32_t r);
// The colour of that opacity over the rgb given.
uint32_t RankingRow_Colour(float alpha, uint32_t rgb = 0xFFFFFF);
// The placeholder boards' values: score attack (20 - r) x 4999999995 in 64
// bits, time attack 120013 + 18001 r frames packed as minutes << 16 |
// seconds << 8 | hundredths.
uint64_t RankingScoreAttack_Value(int32_t r);
uint32_t RankingTimeAttack_Value(int32_t r);
uint32_t Ranking_PackFrames(uint32_t frames);

// A stored ranking name: at most its eight bytes, also when no zero ends it.
std::string RankEntry_Name(const char (&name)[kRankNameBytes]);

// The matchup chart's grid for m rows: column width f, last column w, row
// height h.
struct DiagramGrid {
    int32_t f, w, h;
};
DiagramGrid RankingDiagram_Grid(int32_t m);

class CRankingBoard {
public:
    explicit CRankingBoard(int32_t pictureIndex, bool twoPieceTitle)
        : picture(pictureIndex), twoPiece(twoPieceTitle) {}
    virtual ~CRankingBoard() = default;
    // 0 when inactive or without an owner (nothing drawn), else 1.
    int32_t Draw();
    // A restart: the board's list, when it has one, built again.
    virtual void Rebuild() {}

    CRankingScene* owner = nullptr;
    int32_t layer = 0;
    int32_t active = 0;
    int32_t frameCounter = 0;

protected:
    virtual void DrawRows() = 0;
    // The row frame and rank mark that end every row; the row's frame position.
    void FinishRow(int32_t r, uint32_t colour) const;
    // The board picture's band (source y 96) at (X + dx, Y).
    void DrawBand(int32_t r, int32_t dx, int32_t width, uint32_t colour) const;
    // The character's face (score face or member-card face), when it has one.
    void DrawFace(int32_t r, int32_t chara, bool cardFace, uint32_t colour) const;
    // A row of the score or versus-win ranking: band, face, the value's
    // drawing, the stored name and the row's end.
    void DrawEntryRow(int32_t r, int32_t chara, const char (&name)[kRankNameBytes],
                      const std::function<void(const CRankFontResource&)>& value) const;
    void DrawPlaceholderTexts(int32_t r, int32_t textX) const;
    // A row of a board without data: its pictures and value (drawn in the
    // row colour), the shop and name lines at X + textX, the row's end.
    void DrawPlaceholderRow(int32_t r, int32_t textX, const std::function<void(uint32_t)>& pictures) const;
    static int32_t RowX(int32_t r) { return 84 + 20 * r; }
    static int32_t RowY(int32_t r) { return 100 + 58 * r; }

    int32_t picture;
    bool twoPiece;
};

class CRankingScene_Score : public CRankingBoard {
public:
    CRankingScene_Score() : CRankingBoard(0, true) {}
protected:
    void DrawRows() override;
};
class CRankingScene_VsWin : public CRankingBoard {
public:
    CRankingScene_VsWin() : CRankingBoard(1, true) {}
protected:
    void DrawRows() override;
};
class CRankingScene_CardRIP : public CRankingBoard {
public:
    CRankingScene_CardRIP() : CRankingBoard(4, false) {}
protected:
    void DrawRows() override;
};
class CRankingScene_CardVs : public CRankingBoard {
public:
    CRankingScene_CardVs() : CRankingBoard(5, false) {}
protected:
    void DrawRows() override;
};
class CRankingScene_ScoreAttack : public CRankingBoard {
public:
    CRankingScene_ScoreAttack() : CRankingBoard(6, false) {}
protected:
    void DrawRows() override;
};
class CRankingScene_TimeAttack : public CRankingBoard {
public:
    CRankingScene_TimeAttack() : CRankingBoard(7, false) {}
protected:
    void DrawRows() override;
};
class CRankingScene_CharaUsage : public CRankingBoard {
public:
    CRankingScene_CharaUsage() : CRankingBoard(2, true) { list.Build(); }
    void Rebuild() override { list.Build(); }
    CListCharaUsage list;
protected:
    void DrawRows() override;
};
class CRankingScene_Diagram : public CRankingBoard {
public:
    CRankingScene_Diagram() : CRankingBoard(3, true) { list.Build(); }
    void Rebuild() override { list.Build(); }
    CListDiagramRank list;
protected:
    void DrawRows() override;
};

// The character of a member-card row r: walking the select order from its
// last entry towards its second, the (r + 1)th selectable character; r
// when there are fewer.
int32_t RankingCardRip_Chara(int32_t r);
