// The title words menu (sub-menu kind 8, from the card texts menu): the
// player composes the card's title from up to three words of the title word
// table (title_word_table.h), browsing its 37 categories one at a time with
// the shoulder buttons. A word must be owned to be used; every word costs
// 50 IP, bought after a question or all at once. The title so far stands on
// a title frame above the list with the word under the cursor after it, in
// yellow while it fits and red when it would make the title longer than 26
// bytes. A third word, or the start button, asks whether to set the title;
// yes writes it into the local profile and its words into the save and
// returns to the card texts menu (kind 6). Cancel takes the last word back,
// or with none leaves the profile as it was.
//
// Without "System/str_jp/CustomizeTitleText.csv" the menu still opens, with
// no category names.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "playercard/customize/customize_menu.h"
#include "playercard/customize/customize_texts.h"
#include "playercard/customize/title_word_table.h"

constexpr int32_t kTitleWordsMax = 3;
constexpr size_t kTitleBytesMax = 26;
constexpr int32_t kTitleWordPrice = 50;
constexpr int32_t kTitleTextRows = 39;

class CCustomizeTitleWords final : public CCustomizeMenuBase {
public:
    CCustomizeTitleWords();
    ~CCustomizeTitleWords() override;

    void Load() override;
    void Finish() override;
    int32_t Update() override;
    void Draw(uint32_t colour, int32_t layer) override;

    // What the menu stands at (tests and the picture checks).
    const std::vector<const TitleWordRow*>& Rows() const { return lists_[size_t(category_)]; }
    int32_t Category() const { return category_; }
    int32_t CursorRow() const { return cursorRow_; }
    int32_t TopRow() const { return topRows_[size_t(category_)]; }
    bool OwnedOnly() const { return ownedOnly_; }
    int32_t WordCount() const { return wordCount_; }
    const std::string& Word(int32_t i) const { return words_[size_t(i)]; }
    // The chosen words joined into the title (PlayerBoard_JoinTitleWords),
    // with a candidate word after them when one is given.
    std::string ComposeTitle(const char* candidate = nullptr) const;
    const TitleWordRow* RowAtCursor() const;
    // The candidate under the cursor fits after the words chosen.
    bool CandidateFits() const;
    bool AskingSetTitle() const { return confirmPending_; }
    const char* CategoryText(int32_t row) const;
    static bool IsOwned(const TitleWordRow& row);
    // The price of every word of the table still not owned.
    static int64_t BuyAllCost();

private:
    void BuildLists(bool ownedOnly);
    int32_t HandleInput();
    int32_t HandleDialogResult(int32_t result);
    void MoveCursor(int32_t step);
    void StepCategory(int32_t step);
    void AddWord(int32_t id);
    void ApplyTitle();
    void AskSetTitle();
    void AskBuy(const TitleWordRow& row);
    void AskBuyAll();
    void TellNothingToBuy();
    void TellNotEnoughPoints();
    void TellTitleTooLong();
    void DrawTitleFrame(uint32_t colour) const;
    void DrawRows(uint32_t colour) const;
    void DrawCategoryIcons(uint32_t colour) const;

    CustomizePatterns screen_;
    CustomizePatterns cursors_;
    CustomizeCsv texts_;
    std::array<const char*, kTitleTextRows> categoryTexts_{};
    std::array<std::vector<const TitleWordRow*>, kTitleWordCategories> allLists_;
    std::array<std::vector<const TitleWordRow*>, kTitleWordCategories> lists_;
    const TitleWordRow* pendingWord_ = nullptr;
    bool ownedOnly_ = false;
    int64_t buyAllTotal_ = 0;
    int32_t cursorRow_ = 0;
    int32_t category_ = 0;
    std::array<int32_t, kTitleWordCategories> topRows_{};
    int32_t shownRows_ = 13;
    std::array<std::string, kTitleWordsMax> words_;
    int32_t wordCount_ = 0;
    bool confirmPending_ = false;
    int32_t guideCounter_ = 0;
    int32_t barIndex_ = 0;
    // A held direction stops the cursor at the ends of the list; a fresh
    // press wraps.
    bool upHeld_ = false;
    bool downHeld_ = false;
};
