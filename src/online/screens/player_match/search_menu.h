// The room search menu of player matches: a title row that starts the
// search, the search keyword (edited through the text entry without the
// word check: the keyword is a search key that no other player sees) and
// eight value rows from the search-setting table. Its answers go to the
// search menu's result record, which the search step turns into a search
// condition, and to the system save with the keyword, so the next visit
// starts from them.
//
// States: 0 idle, 1 opening, 2 open (waiting for Start), 3 cursor opening,
// 4 item input, 5 keyword entry, 6 closing, 8 finished. Result (set when
// closing ends): 1 search, 2 cancelled, 3 closed by the holder.
//
// The result record: [outcome (1 open, 2 search, 3 cancelled, 4 closed by
// the holder), rows 3-9, 0, 1, 0, row 1].
#pragma once
#include <cstdint>
#include <string>

#include "online/screens/player_match/config_menu.h"

constexpr int32_t kPmSearchRows = 10;
constexpr int32_t kPmSearchKeywordRow = 2;
constexpr int32_t kPmSearchListKind = 8;
constexpr int32_t kPmSearchTitleText = 7;
// The keyword as the search uses it: at most 32 characters.
constexpr int32_t kPmSearchKeywordChars = 32;

enum PmSearchState : int32_t {
    kPmSearchIdle = 0,
    kPmSearchOpening = 1,
    kPmSearchOpen = 2,
    kPmSearchCursorOpening = 3,
    kPmSearchInput = 4,
    kPmSearchKeywordEntry = 5,
    kPmSearchClosing = 6,
    kPmSearchFinished = 8,
};

class CPlayerMatchRootSearchMenuProcess : public PlayerMatchConfigMenu<NetSearchMenuHelpBox<>> {
public:
    explicit CPlayerMatchRootSearchMenuProcess(CImeServices services = {});
    ~CPlayerMatchRootSearchMenuProcess() override;

    // kind 0 or 1 shows the menu, 2 finishes it at once as a search (the
    // holder's repeat search) and returns its result; any other kind builds
    // the rows and is returned with the state unchanged.
    int32_t BuildItems(int32_t kind, int32_t value, bool skipFade);
    void Draw();
    void ResetVisuals();
    void ResetState();
    void Abort();

    void Reopen(bool animate) override;
    bool Update() override;
    void Start() override;
    bool IsIdle() const override { return state == kPmSearchIdle || state == kPmSearchFinished; }
    bool IsFinished() const override { return state == kPmSearchFinished; }

    int32_t inputSubState = 0;
    bool decided = false;
    std::string keyword;

private:
    void BuildRows(const std::string& savedKeyword);
    void HandleItemInput();
    void OpenKeywordEntry();
    void PollKeywordEntry();
    void BeginClose();
    void StoreSettings();
    void SetKeywordText(const std::string& text);
};
