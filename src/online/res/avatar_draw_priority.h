// The avatars' draw-priority offsets: one number per character id, read from
// the first cell of each row of
// "grpdat/Network/new/avater/AvaterDrawPriorityOffset.csv" (row n for id n,
// at most 100 rows, the first blank row ending the table). The room screen
// draws an avatar on layer 41 and its companion drawing (the name) on layer
// 45, each raised by the character's offset, so a tall fighter can stand
// behind a small one.
//
// The online resource load reads the table in its own step; only the game
// thread reads it, once that load has ended.
#pragma once
#include <cstdint>

constexpr const char* kNetAvatarDrawPriorityPath = "grpdat/Network/new/avater/AvaterDrawPriorityOffset.csv";
constexpr int32_t kNetAvatarDrawPriorities = 100;
constexpr int32_t kNetAvatarLayer = 41;
constexpr int32_t kNetAvatarCompanionLayer = 45;

// Reads the table again; without the file there is none (every offset 0).
void NetAvatarDrawPriority_Load();
// The offset of a character id (the file's, held within -1000 to 1000): 0
// outside 0-99 and without a table.
int32_t NetAvatarDrawPriority_Get(int32_t chara);
void NetAvatarDrawPriority_Release();
bool NetAvatarDrawPriority_Loaded();

// The layers the room screen draws a character's avatar and its companion on.
inline int32_t NetAvatar_Layer(int32_t chara) { return kNetAvatarLayer + NetAvatarDrawPriority_Get(chara); }
inline int32_t NetAvatar_CompanionLayer(int32_t chara) {
    return kNetAvatarCompanionLayer + NetAvatarDrawPriority_Get(chara);
}
