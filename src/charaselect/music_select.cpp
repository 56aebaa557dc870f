/*
 * Builds the music list from three fixed entries and the ini file, and converts between a place in
 * that list and the music fields of a selection slot. MusicSelect_Apply and MusicSelect_IndexOf
 * are inverses for entries with distinct numbers. Both rely on the stage's music standing at place
 * 0.
 */
#include "charaselect/music_select.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "charaselect/select_texts.h"
#include "files/ini_file.h"
#include "sound/bgm_table.h"

MusicSelectList g_MusicSelectList;

namespace {
constexpr int32_t kMusicSections = 100;
constexpr int32_t kMusicNumberMissing = 1;
}  // namespace

bool MusicSelect_ReadFile(std::vector<MusicSelectEntry>& entries) {
    CIniFile file;
    if (!file.Load(kMusicSelectPath)) return false;
    for (int32_t section = 0; section < kMusicSections; ++section) {
        char name[12];
        std::snprintf(name, sizeof name, "%02d", section);
        if (!file.HasSection(name)) continue;
        MusicSelectEntry entry;
        if (const char* text = file.GetValue(name, "name"))
            entry.name.assign(text, std::min(size_t(IniFile_ValueLength(text)), kMusicSelectNameMax));
        const char* number = file.GetValue(name, "num");
        entry.number = number ? int32_t(std::strtol(number, nullptr, 10)) : kMusicNumberMissing;
        // `chosen` keeps its default of true, so every piece from the file counts as a real
        // choice.
        if (Bgm_IsValidNo(entry.number)) entries.push_back(std::move(entry));
    }
    return true;
}

void MusicSelect_Load(MusicSelectList& list) {
    // Assigning replaces the old entries, so loading again does not double the list.
    list.entries = {{0, CharaSelText_Get(kSelTextStageMusic), false},
                    {kMusicSelectRandom, CharaSelText_Get(kSelTextRandomMusic), true},
                    {kMusicSelectMute, CharaSelText_Get(kSelTextSilence), true}};
    MusicSelect_ReadFile(list.entries);
}

int32_t MusicSelect_Step(const MusicSelectList& list, int32_t index, int32_t step) {
    const int32_t count = int32_t(list.entries.size());
    if (count == 0) return 0;
    // The remainder of a negative number is negative in C++, hence the added count: with 5
    // entries, -1 gives -1, then 4.
    return ((index + step) % count + count) % count;
}

void MusicSelect_Apply(const MusicSelectList& list, int32_t index, BtlSelectSlot& slot) {
    // A place outside the list is written as the stage's music.
    const bool inList = index >= 0 && size_t(index) < list.entries.size();
    const bool chosen = inList && list.entries[size_t(index)].chosen;
    slot.musicSet = chosen ? 1 : 0;
    slot.musicNo = chosen ? list.entries[size_t(index)].number : -1;
}

int32_t MusicSelect_IndexOf(const MusicSelectList& list, const BtlSelectSlot& slot) {
    if (!slot.musicSet) return 0;
    // When two entries share a number, the first one is found.
    for (size_t index = 0; index < list.entries.size(); ++index)
        if (list.entries[index].chosen && list.entries[index].number == slot.musicNo) return int32_t(index);
    return 0;
}
