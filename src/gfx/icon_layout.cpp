/*
 * Turns an ini text into a list of icon entries, one for each numbered section. IconLayout_Load
 * opens the file and hands it to IconLayout_Read, which walks the section numbers upwards and
 * appends a copy of one working entry for each section it finds. That working entry lives through
 * the whole walk, which is how texts pass from one section to the next.
 */
#include "gfx/icon_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/ini_file.h"

namespace {

// A missing text key keeps what the section read before had, so a layout
// names a shared icon once and later sections repeat it.
void ReadText(CIniFile& ini, const char* section, const char* key, char (&text)[kIconNameSize]) {
    const char* value = ini.GetValue(section, key);
    if (!value) return;
    // At most 31 bytes are copied, leaving room for the terminator; a longer name is cut.
    const int length = std::min(IniFile_ValueLength(value), kIconNameSize - 1);
    std::memcpy(text, value, size_t(length));
    text[length] = '\0';
}

// Only the texts carry over: a missing number takes its default again in every section, so a
// position is not inherited.
void ReadEntry(CIniFile& ini, const char* section, int32_t number, IconLayoutEntry* entry) {
    entry->section = number;
    entry->patternCount = ini.GetInt(section, "icon_animation_allpattern", 5);
    ReadText(ini, section, "icon", entry->icon);
    ReadText(ini, section, "hidden_icon", entry->hiddenIcon);
    entry->x = ini.GetInt(section, "position_x", 0);
    entry->y = ini.GetInt(section, "position_y", 0);
    entry->delay = ini.GetInt(section, "delay", 0);
    ReadText(ini, section, "on_1p", entry->on1p);
    ReadText(ini, section, "on_2p", entry->on2p);
    ReadText(ini, section, "on_1p_2p", entry->on1p2p);
    entry->cursorLeft = ini.GetInt(section, "cursor_left_icon", 0);
    entry->cursorRight = ini.GetInt(section, "cursor_right_icon", 0);
    entry->cursorUp = ini.GetInt(section, "cursor_up_icon", 0);
    entry->cursorDown = ini.GetInt(section, "cursor_down_icon", 0);
}

}  // namespace

void IconLayout_Read(IconLayoutList* list, CIniFile& ini) {
    // The texts carry over from one section to the next.
    IconLayoutEntry entry;
    for (int32_t n = 0; n < kIconLayoutMaxSections; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d", n);
        if (ini.HasSection(name)) {
            ReadEntry(ini, name, n, &entry);
            list->push_back(entry);
            continue;
        }
        // A gap: the layout may still end with its closing section.
        std::snprintf(name, sizeof name, "%03d", kIconLayoutLastSection);
        // With 000, 001 and 099 present, the gap at 002 leads here and 099 ends the list as its
        // third entry. Without a 099 the gap is skipped and the search goes on with the next
        // number.
        if (ini.HasSection(name)) {
            ReadEntry(ini, name, kIconLayoutLastSection, &entry);
            list->push_back(entry);
            return;
        }
    }
}

bool IconLayout_Load(IconLayoutList* list, const char* path) {
    CIniFile ini;
    // On failure the list keeps what it held.
    if (!ini.Load(path)) return false;
    IconLayout_Read(list, ini);
    return true;
}

void IconLayout_Init(IconLayoutList* list) { list->clear(); }

void IconLayout_Clear(IconLayoutList* list) { list->clear(); }

// The temporary takes over the storage and frees it at the end of the statement; clear() alone
// would keep the capacity.
void IconLayout_Free(IconLayoutList* list) { IconLayoutList().swap(*list); }
