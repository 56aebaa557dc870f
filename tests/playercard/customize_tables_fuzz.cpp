// Feeds the customize scene's readers whatever a broken data file could
// hold: the first byte picks the file (the four item tables, the scene's
// text table, the top menu's structure, a card menu's entries, the title
// word table, the fighter icons' layout), the rest is the file. Whatever is read, a table keeps within its 256 rows with a name
// on every row and a category the part knows; the menu structure's items,
// sub-items and codes stay inside their arrays; every text row is null or a
// text of the file's bytes; the title word table keeps within its 8192
// slots, every word in one of the 37 categories with an id the owned flags
// hold; the colour screens' icon layout keeps its entries and gives each
// usable entry its animation, whatever names its icons carry; the announcer
// table keeps within its 64 rows, every name and voice folder terminated,
// every voice folder one that names a folder and no announcer without its
// flags available; the announcer menu's layout gives every picture number
// an entry of the layout; the colour editor's texts stay within their 20
// and point into the file.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/disk_path.h"
#include "files/dx_file.h"
#include "flow/customize_unlock.h"
#include "platform/os/folders.h"
#include "playercard/customize/announcer_menu.h"
#include "playercard/customize/announcer_table.h"
#include "playercard/customize/card_menus.h"
#include "playercard/customize/chara_icons.h"
#include "playercard/customize/custom_colours.h"
#include "playercard/customize/customize_texts.h"
#include "playercard/customize/item_tables.h"
#include "playercard/customize/title_word_table.h"

namespace {
std::filesystem::path g_folder;

void Check(bool ok) {
    if (!ok) std::abort();
}

void WriteFile(const std::string& path, const uint8_t* bytes, size_t size) {
    const std::filesystem::path file = g_folder / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
    DiskPath_ForgetListings();
}

void CheckTable(int32_t part) {
    const CustomizeItemTable& table = *CustomizeItemTable_Get(part);
    Check(table.count >= 0 && table.count <= kCustomizeItemRows);
    for (int32_t i = 0; i < table.count; ++i) {
        const CustomizeItemRow& row = table.rows[size_t(i)];
        Check(row.index == i && row.name != nullptr && row.price >= 0);
        Check(CustomizeItemTable_CategoryName(part, row.category) != nullptr);
        Check(CustomizeItemTable_FindId(part, row.id) != nullptr);
    }
}

void CheckLayout(const CsvCellTable& cells) {
    const CustomizeMenuLayout layout = CustomizeMenuLayout_Read(cells);
    Check(layout.topCount >= 0 && layout.topCount <= kCustomizeMainItems);
    Check(layout.rowCount >= 0 && layout.rowCount <= kCustomizeMenuRows);
    for (int32_t item = 0; item < kCustomizeMainItems; ++item) {
        Check(layout.subCount[size_t(item)] >= 0 && layout.subCount[size_t(item)] <= kCustomizeSubItemsMax);
        Check(layout.topRow[size_t(item)] >= -1 && layout.topRow[size_t(item)] < kCustomizeMenuRows);
    }
    for (int32_t id = -1; id < 1000; id += 7) CustomizeMenuLayout_Description(layout, id);
    const CustomizeEntryTexts texts = CustomizeEntryTexts_Read(cells);
    Check(texts.count >= 0 && texts.count <= kCustomizeMenuRows);
    for (int32_t i = 0; i < texts.count; ++i)
        if (texts.label[size_t(i)]) Check(std::strlen(texts.label[size_t(i)]) < (size_t(1) << 24));
}
void CheckTitleWords() {
    const TitleWordTable& table = TitleWordTable_Get();
    Check(table.count >= 0 && table.count <= kTitleWordSlots && size_t(table.count) == table.slots.size());
    for (int32_t i = 0; i < table.count; ++i) {
        const TitleWordRow& slot = table.slots[size_t(i)];
        Check(slot.index == i);
        if (!slot.word) continue;
        Check(slot.category >= 0 && slot.category < kTitleWordCategories);
        Check(slot.id >= 0 && slot.id < kTitleWordSlots);
        const TitleWordRow& found = table.slots[size_t(TitleWordTable_FindById(slot.id))];
        Check(found.id == slot.id && found.index <= i);
    }
}

void CheckAnnouncers() {
    Check(AnnouncerTable.count >= 0 && AnnouncerTable.count <= kAnnouncerRows);
    for (int32_t i = 0; i < AnnouncerTable.count; ++i) {
        const AnnouncerRow& row = AnnouncerTable.rows[size_t(i)];
        Check(std::memchr(row.name, 0, sizeof row.name) != nullptr);
        Check(std::memchr(row.voiceFolder, 0, sizeof row.voiceFolder) != nullptr);
        Check(!row.voiceFolder[0] || Announcer_IsSafeVoiceFolder(row.voiceFolder));
        if (row.flag < 0 || row.flag >= kAnnouncerFlags) Check(!Announcer_IsAvailable(row));
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string folder = (std::filesystem::temp_directory_path() / "talvorin-customize-tables-fuzz-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    g_folder = folder;
    Os_SetGameFolder(folder);
    for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (g_folder.empty()) LLVMFuzzerInitialize(nullptr, nullptr);
    if (size < 1) return 0;
    const uint8_t pick = data[0] % 12;
    const uint8_t* body = data + 1;
    const size_t bodySize = size - 1;
    if (pick < kCardPartCount) {
        WriteFile(CustomizeItemTable_Path(pick), body, bodySize);
        CustomizeItemTable_Load(pick);
        CheckTable(pick);
        CustomizeItemTable_Release(pick);
    } else if (pick == 4) {
        WriteFile("System/str_jp/CustomizeText.csv", body, bodySize);
        CustomizeText_Load();
        for (int32_t row = -1; row <= kCustomizeTextRows; ++row) {
            const char* text = CustomizeText(row);
            Check(row >= 0 && row < kCustomizeTextRows ? true : text == nullptr);
            Check(CustomizeTextOrEmpty(row) != nullptr);
        }
        CustomizeText_Release();
    } else if (pick == 8) {
        WriteFile("grpdat/Customize/CharaSelAnim.ini", body, bodySize);
        const IconLayoutList layout = CustomizeIcons_ReadLayout(kCustomizeIconLayout);
        Check(layout.size() <= size_t(kIconLayoutMaxSections) + 1);
        CustomizePatterns icons;
        CustomizeIcons_Build(icons, layout);
        icons.anims.Update();
        icons.Release();
    } else if (pick == 9) {
        AnnouncerTable_Read(reinterpret_cast<const char*>(body), bodySize);
        CheckAnnouncers();
    } else if (pick == 10) {
        WriteFile("grpdat/Customize/CustomizeMainMenuCharaSelAnim.ini", body, bodySize);
        const IconLayoutList layout = CustomizeIcons_ReadLayout(kAnnouncerIconLayout);
        for (int32_t picture : {-1, 0, 1, 99, 100, 2147483647}) {
            const int32_t entry = AnnouncerMenu_IconFor(layout, picture);
            Check(entry == 0 || (entry > 0 && size_t(entry) < layout.size()));
        }
    } else if (pick == 11) {
        WriteFile("System/str_jp/CustomizeColorText.csv", body, bodySize);
        CustomColourTexts texts;
        if (CustomColourTexts_Load(texts, "System/str_jp/CustomizeColorText.csv"))
            for (const char* text : texts.text)
                if (text) Check(text >= texts.csv.file.Data() && text < texts.csv.file.Data() + texts.csv.file.Size() + 1);
    } else if (pick == 7) {
        TitleWordTable_Read(reinterpret_cast<const char*>(body), bodySize);
        CheckTitleWords();
        TitleWordTable_Release();
    } else {
        const char* path = pick == 5 ? "System/str_jp/CustomizeMenuText.csv" : kCardTextsMenuPath;
        WriteFile(path, body, bodySize);
        CustomizeCsv file;
        if (file.Load(path)) CheckLayout(file.cells);
    }
    return 0;
}
