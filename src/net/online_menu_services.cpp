#include "net/online_menu_services.h"

#include <utility>

namespace {
constexpr int32_t kBattleKindFirst = 6;
constexpr int32_t kBattleKindLast = 20;
constexpr int32_t kRoomBattleKindA = 26;
constexpr int32_t kRoomBattleKindB = 27;
constexpr int32_t kLateKindFirst = 19;
constexpr int32_t kLateKindLast = 27;

template <class T>
T* Take(T*& place) {
    return std::exchange(place, nullptr);
}

void CountCapped(int32_t& counter) {
    if (counter < kNetMemberCountCap) ++counter;
}
}  // namespace

bool NetMode_IsBattleKind(int32_t kind) {
    return (kind >= kBattleKindFirst && kind <= kBattleKindLast) || kind == kRoomBattleKindA ||
           kind == kRoomBattleKindB;
}

bool NetMode_IsKind19To27(int32_t kind) { return kind >= kLateKindFirst && kind <= kLateKindLast; }

void NetMemberMatchRecord_Clear(NetMemberMatchRecord& record) {
    record = NetMemberMatchRecord{};
    record.words[kNetMemberCleared] = -1;
}

void NetMemberMatchRecord_CountMatch(NetMemberMatchRecord& record) {
    CountCapped(record.words[kNetMemberMatchesA]);
    CountCapped(record.words[kNetMemberMatchesB]);
    ++record.words[kNetMemberMatchesAll];
}

void NetPairList_PushBack(std::vector<NetPair>& list, const NetPair& pair) { list.push_back(pair); }

NetCaption* NetCaption_TakePending(NetCaptionHolders& holders) {
    if (holders.single) return Take(holders.single);
    NetCaption* caption = Take(holders.current);
    if (holders.other == caption) holders.other = nullptr;
    return caption;
}

NetMatchingPart* NetMatchingDialog_DetachActivePart(NetMatchingSlots& slots) {
    if (slots.active) return Take(slots.active);
    return Take(slots.second);
}

NetCaption* NetMenuScene_TakePendingLoader(NetMenuSceneHolders& scene, NetCaptionHolders& holders) {
    for (int32_t i = 0; i < 4; ++i) {
        if (!scene.loaders[i]) continue;
        if (i == 3) scene.fourthWord = 0;
        return Take(scene.loaders[i]);
    }
    return NetCaption_TakePending(holders);
}

NetMatchingPart* NetMenuScene_TakeMatchingPart(NetMenuSceneHolders& scene, NetMatchingSlots& slots) {
    for (NetMatchingPart*& part : scene.matching)
        if (part) return Take(part);
    return NetMatchingDialog_DetachActivePart(slots);
}
