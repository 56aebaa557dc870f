// What one online menu hands to the next: the player-match create menu's two
// texts, the root menu's last choice and its requests, the search menu's
// search, the rank-match character select's words and search mode, and the
// two pending selections (the stage background and the character
// illustration) that the menus ask their loaders for.
//
// Each record exists once for the whole run and keeps its contents across
// screens and visits of the online menus; only the screens that own a
// record reset it.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

struct CPlayerMatchCreateMenuDrawData {
    std::string text1;
    std::string text2;

    void ClearTexts();
};

struct CPlayerMatchRootMenuResult {
    int32_t choice = 0;  // 0, 1 the two fixed paths, 2-6 the items

    void SetChoice1() { choice = 1; }
    void ClearChoice() { choice = 0; }
};

struct CPlayerMatchRootMenuConfig {
    uint8_t flags[5] = {};
    int32_t value1 = 0;
    int32_t value2 = 0;

    void Reset() { *this = CPlayerMatchRootMenuConfig(); }
};

constexpr int32_t kNetSearchConditionWords = 11;
using NetSearchCondition = std::array<int32_t, kNetSearchConditionWords>;

struct CPlayerMatchSearchMenuResult {
    int32_t kind = 0;  // 1 a search from the first path; 2-4 the search kinds
    NetSearchCondition condition{};

    // A search from the first path: the condition zeroed, kind 1.
    void Start();
    void Clear();
};

struct CRankMatchCharaSelectResult {
    static constexpr std::array<int32_t, 4> kDefaults = {0, 0, 0x7FFFFFFF, 0x7FFFFFFF};
    std::array<int32_t, 4> words = kDefaults;

    // The first two words back to 0.
    void Clear();
};

struct CRankMatchCharaSelectDrawData {
    int32_t id = -1;
    int32_t words[2] = {};
    uint8_t flag = 0;
    std::array<std::array<int32_t, 6>, 32> entries{};

    void Reset() { *this = CRankMatchCharaSelectDrawData(); }
};

struct CRankMatchSearchModeResult {
    int32_t mode = 0;
};

// A selection the loader is asked for: current is what it shows, requested
// what the menus asked for; changed is set while a different request waits
// (the loader polls it once a frame).
class NetSelectRequest {
public:
    explicit NetSelectRequest(int32_t resetValue) : resetValue_(resetValue) { Reset(); }

    void Set(int32_t value);
    // The waiting request becomes current.
    int32_t Take();
    // Asks for value; asking for the value already shown changes nothing,
    // so an earlier different request stays pending.
    void Request(int32_t value);
    void Reset() { Set(resetValue_); }

    int32_t current = 0;
    int32_t requested = 0;
    std::atomic<uint8_t> changed{0};

private:
    int32_t resetValue_;
};

CPlayerMatchCreateMenuDrawData& CPlayerMatchCreateMenuDrawData_Get();
CPlayerMatchRootMenuResult& CPlayerMatchRootMenuResult_Get();
CPlayerMatchRootMenuConfig& CPlayerMatchRootMenuConfig_Get();
CPlayerMatchSearchMenuResult& CPlayerMatchSearchMenuResult_Get();
CRankMatchCharaSelectResult& CRankMatchCharaSelectResult_Get();
CRankMatchCharaSelectDrawData& CRankMatchCharaSelectDrawData_Get();
CRankMatchSearchModeResult& CRankMatchSearchModeResult_Get();
// The stage background (resets to 1) and the illustration (resets to -1).
NetSelectRequest& NetSelectRequest_StageBackground();
NetSelectRequest& NetSelectRequest_Illustration();
