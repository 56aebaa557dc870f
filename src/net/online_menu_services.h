// Small services the online menus share: which online activities lead to a
// battle, the per-member match records of a room, the list of value pairs,
// and taking the waiting caption or the active matching part out of the
// places that hold them. The online menus own the holders; these only move
// the pointers.
#pragma once
#include <cstdint>
#include <vector>

// Online activity kinds that end in a battle: 6-20, 26 and 27.
bool NetMode_IsBattleKind(int32_t kind);
bool NetMode_IsKind19To27(int32_t kind);

// One room member's match record (nine per room): a state word first (3:
// the member is present), two match counters held at 999, a word that reads
// -1 once cleared, an uncapped counter, and a 64-byte block.
constexpr int32_t kNetMemberRecordWords = 30;
constexpr int32_t kNetMemberRecordBlockBytes = 64;
constexpr int32_t kNetMemberCountCap = 999;
enum NetMemberRecordWord : int32_t {
    kNetMemberState = 0,
    kNetMemberMatchesA = 2,
    kNetMemberMatchesB = 3,
    kNetMemberCleared = 7,
    kNetMemberMatchesAll = 28,
};
struct NetMemberMatchRecord {
    int32_t words[kNetMemberRecordWords] = {};
    uint8_t block[kNetMemberRecordBlockBytes] = {};
};
void NetMemberMatchRecord_Clear(NetMemberMatchRecord& record);
void NetMemberMatchRecord_CountMatch(NetMemberMatchRecord& record);

struct NetPair {
    int32_t first = 0;
    int32_t second = 0;
};
void NetPairList_PushBack(std::vector<NetPair>& list, const NetPair& pair);

// The online menus' one-line caption and the matching dialog's parts, only
// ever passed along by pointer here.
struct NetCaption;
struct NetMatchingPart;

// Where a caption waits: a single slot in front of a pair (current, other).
struct NetCaptionHolders {
    NetCaption* single = nullptr;
    NetCaption* current = nullptr;
    NetCaption* other = nullptr;
};
// The matching dialog's active part, and the slot behind it.
struct NetMatchingSlots {
    NetMatchingPart* active = nullptr;
    NetMatchingPart* second = nullptr;
};
// The online menu scene's own places: four loader captions (the fourth with
// a word cleared along with it) and three matching parts.
struct NetMenuSceneHolders {
    NetCaption* loaders[4] = {};
    int32_t fourthWord = 0;
    NetMatchingPart* matching[3] = {};
};

// The single slot's caption when set (and the slot emptied); otherwise the
// pair's current one, emptied, the other place emptied too when it held the
// same caption. Null when nothing waits.
NetCaption* NetCaption_TakePending(NetCaptionHolders& holders);
NetMatchingPart* NetMatchingDialog_DetachActivePart(NetMatchingSlots& slots);
// The scene's first set holder, in order, emptied; else the global ones.
NetCaption* NetMenuScene_TakePendingLoader(NetMenuSceneHolders& scene, NetCaptionHolders& holders);
NetMatchingPart* NetMenuScene_TakeMatchingPart(NetMenuSceneHolders& scene, NetMatchingSlots& slots);
