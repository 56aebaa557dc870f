/*
 * Moves waiting captions and matching parts out of their holders, sorts activity kinds into ranges
 * and keeps a member's match counts; taking a pointer also empties its place, so it is handed out
 * once.
 */
#include "net/online_menu_services.h"

#include <utility>

namespace {
constexpr int32_t kNetModeBattleFirst = 6;
constexpr int32_t kNetModeBattleLast = 20;
constexpr int32_t kNetModeRoomBattleA = 26;
constexpr int32_t kNetModeRoomBattleB = 27;
constexpr int32_t kNetModeLateFirst = 19;
constexpr int32_t kNetModeLateLast = 27;

template <class T>
T* NetTakeHeld(T*& place) {
    return std::exchange(place, nullptr);
}

void NetCountCapped(int32_t& counter) {
    if (counter < kNetMemberCountCap) ++counter;
}
}  // namespace

bool NetMode_IsBattleKind(int32_t kind) {
    return (kind >= kNetModeBattleFirst && kind <= kNetModeBattleLast) || kind == kNetModeRoomBattleA ||
           kind == kNetModeRoomBattleB;
}

// Overlaps the battle kinds: 19, 20, 26 and 27 belong to both, 21 to 25 only to this range.
bool NetMode_IsKind19To27(int32_t kind) { return kind >= kNetModeLateFirst && kind <= kNetModeLateLast; }

void NetMemberMatchRecord_Clear(NetMemberMatchRecord& record) {
    record = NetMemberMatchRecord{};
    // Has to follow the assignment, which sets all the words to 0.
    record.words[kNetMemberCleared] = -1;
}

void NetMemberMatchRecord_CountMatch(NetMemberMatchRecord& record) {
    NetCountCapped(record.words[kNetMemberMatchesA]);
    NetCountCapped(record.words[kNetMemberMatchesB]);
    // Goes on past 999, where the two counters above stop.
    ++record.words[kNetMemberMatchesAll];
}

void NetPairList_PushBack(std::vector<NetPair>& list, const NetPair& pair) { list.push_back(pair); }

NetCaption* NetCaption_TakePending(NetCaptionHolders& holders) {
    if (holders.single) return NetTakeHeld(holders.single);
    NetCaption* caption = NetTakeHeld(holders.current);
    // Emptied as well when both places held one caption, or it would still be held after it was
    // handed out.
    if (holders.other == caption) holders.other = nullptr;
    return caption;
}

NetMatchingPart* NetMatchingDialog_DetachActivePart(NetMatchingSlots& slots) {
    if (slots.active) return NetTakeHeld(slots.active);
    return NetTakeHeld(slots.second);
}

NetCaption* NetMenuScene_TakePendingLoader(NetMenuSceneHolders& scene, NetCaptionHolders& holders) {
    for (int32_t i = 0; i < 4; ++i) {
        if (!scene.loaders[i]) continue;
        if (i == 3) scene.fourthWord = 0;
        return NetTakeHeld(scene.loaders[i]);
    }
    return NetCaption_TakePending(holders);
}

NetMatchingPart* NetMenuScene_TakeMatchingPart(NetMenuSceneHolders& scene, NetMatchingSlots& slots) {
    // A reference to the slot itself, so that taking the part empties the array's entry.
    for (NetMatchingPart*& part : scene.matching)
        if (part) return NetTakeHeld(part);
    return NetMatchingDialog_DetachActivePart(slots);
}
