// Icon layout files: where a menu screen places its animated icons and which
// icon the cursor moves to in each direction. An ini text with one section
// per icon, "000" upwards; section "099" is the last one read.
#pragma once
#include <cstdint>
#include <vector>

class CIniFile;

constexpr int32_t kIconNameSize = 32;
constexpr int32_t kIconLayoutMaxSections = 128;
// The section that ends a layout.
constexpr int32_t kIconLayoutLastSection = 99;

struct IconLayoutEntry {
    int32_t section = 0;
    int32_t patternCount = 5;       // "icon_animation_allpattern"
    char icon[kIconNameSize] = {};  // "icon"
    char hiddenIcon[kIconNameSize] = {};
    int32_t x = 0;
    int32_t y = 0;
    int32_t delay = 0;
    char on1p[kIconNameSize] = {};
    char on2p[kIconNameSize] = {};
    char on1p2p[kIconNameSize] = {};
    int32_t cursorLeft = 0;
    int32_t cursorRight = 0;
    int32_t cursorUp = 0;
    int32_t cursorDown = 0;
};

using IconLayoutList = std::vector<IconLayoutEntry>;

// False when the file cannot be loaded; otherwise appends its entries.
bool IconLayout_Load(IconLayoutList* list, const char* path);
// Appends the entries of an ini text already read.
void IconLayout_Read(IconLayoutList* list, CIniFile& ini);

void IconLayout_Init(IconLayoutList* list);
// Empties the list, keeping its storage.
void IconLayout_Clear(IconLayoutList* list);
// Gives the storage back.
void IconLayout_Free(IconLayoutList* list);
