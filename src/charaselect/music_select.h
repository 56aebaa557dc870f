// Music select on the select screen: while a side picks its colour, up and
// down choose the music it wants for the battle from the list
// "grpdat/CSel/bgmselect.txt". The list is an ini text with sections "00" to
// "99" ("%02d", gaps allowed, taken in number order), each with "name" (the
// text shown, at most 255 characters; empty when missing) and "num" (the BGM
// number; 1 when missing); an entry whose number the BGM table does not know
// is left out. Ahead of the file's entries stand the selector's own: the
// stage's music (no choice), random (-1) and silence (-2).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "charaselect/select_records.h"

constexpr const char* kMusicSelectPath = "grpdat/CSel/bgmselect.txt";
constexpr size_t kMusicSelectNameMax = 255;
constexpr int32_t kMusicSelectRandom = -1;
constexpr int32_t kMusicSelectMute = -2;

struct MusicSelectEntry {
    int32_t number = 0;
    std::string name;
    bool chosen = true;  // false for the stage's own music
};

struct MusicSelectList {
    std::vector<MusicSelectEntry> entries;
};
extern MusicSelectList g_MusicSelectList;

// Appends the file's entries, in section order, to entries (the online
// menus' music list reads the same file). False, adding none, when the file
// is missing or unreadable.
bool MusicSelect_ReadFile(std::vector<MusicSelectEntry>& entries);
// Builds the list: the selector's three entries (in the words of the
// select's text table), then the file's (a missing or unreadable file adds
// none).
void MusicSelect_Load(MusicSelectList& list);
// The entry `step` places on from `index`, round either end.
int32_t MusicSelect_Step(const MusicSelectList& list, int32_t index, int32_t step);
// Writes the entry's choice into a selection slot: musicSet 1 with its
// number for a chosen piece, 0 with -1 for the stage's music.
void MusicSelect_Apply(const MusicSelectList& list, int32_t index, BtlSelectSlot& slot);
// The place of the slot's choice in the list (0, the stage's music, when the
// slot chose none or a piece the list no longer holds).
int32_t MusicSelect_IndexOf(const MusicSelectList& list, const BtlSelectSlot& slot);
