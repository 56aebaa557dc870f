/*
 * Reads the announcer CSV into the global AnnouncerTable and answers what the player may use.
 * AnnouncerTable_Load passes the file's bytes to AnnouncerTable_Read, which refills the table from
 * empty. The owned and on flags are bytes inside the system save image, reached through
 * AnnouncerFlag so that one range check covers reads and writes. Off flags are not held here but
 * go to a callback, which must be registered before they have any effect.
 */
#include "playercard/customize/announcer_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/csv_cell_table.h"
#include "files/file_text.h"
#include "replay/save/system_save.h"

AnnouncerTableData AnnouncerTable;

namespace {
constexpr uint32_t kAnnouncerCellName = 0, kAnnouncerCellPicture = 1, kAnnouncerCellKind = 2, kAnnouncerCellVoice = 3, kAnnouncerCellFlag = 4, kAnnouncerCellContent = 5;
constexpr int32_t kAnnouncerContentLast = 33;
// The customize block's two tables of 64 flags: owned, then on.
constexpr size_t kAnnouncerOwnedFlags = kSysCustomize + 16897;
// The on table begins where the owned table ends: 16897 + 64 = 16961. Raising kAnnouncerFlags
// without moving it would make the two overlap.
constexpr size_t kAnnouncerOnFlags = kSysCustomize + 16961;

AnnouncerOffServices g_announcerOff;

// A cell that starts with a line break counts as missing, just like a null or empty one.
const char* AnnouncerPresent(const CsvCellTable& cells, uint32_t column, uint32_t row) {
    const char* cell = cells.GetCell(column, row);
    return cell && *cell && *cell != '\r' && *cell != '\n' ? cell : nullptr;
}

int32_t AnnouncerDecimal(const char* text) { return int32_t(std::strtol(text, nullptr, 10)); }

// Gives null for an index outside the table, so callers must test the pointer before using it.
uint8_t* AnnouncerFlag(size_t table, int32_t flag) {
    return flag >= 0 && flag < kAnnouncerFlags ? g_SystemSave.image.data() + table + size_t(flag) : nullptr;
}

void AnnouncerSetFlag(size_t table, int32_t flag, bool value) {
    uint8_t* at = AnnouncerFlag(table, flag);
    // Any nonzero byte counts as set. Writing the state a flag already has leaves the byte alone
    // and does not mark the save dirty.
    if (!at || (*at != 0) == value) return;
    *at = value ? 1 : 0;
    g_SystemSave.dirty = true;
}
}  // namespace

bool Announcer_IsSafeVoiceFolder(const char* folder) {
    return folder && *folder && !std::strchr(folder, '/') && !std::strchr(folder, '\\') && !std::strstr(folder, "..");
}

void AnnouncerTable_Read(const char* bytes, size_t size) {
    AnnouncerTable = AnnouncerTableData{};
    // The table is already empty at this point, so rejected input leaves no old rows behind. The
    // size limit keeps the cast to uint32_t below from losing bits.
    if (!bytes || size == 0 || size >= UINT32_MAX) return;
    std::vector<char> text(bytes, bytes + size);
    // The terminator follows the copied bytes and is not part of the size given to the cell
    // reader.
    text.push_back('\0');
    CsvCellTable cells(text.data(), uint32_t(size));
    // Starts at 1 to pass over the header row.
    for (uint32_t line = 1; AnnouncerTable.count < kAnnouncerRows; ++line) {
        const char* name = AnnouncerPresent(cells, kAnnouncerCellName, line);
        const char* picture = AnnouncerPresent(cells, kAnnouncerCellPicture, line);
        const char* kind = AnnouncerPresent(cells, kAnnouncerCellKind, line);
        const char* flag = AnnouncerPresent(cells, kAnnouncerCellFlag, line);
        const char* content = AnnouncerPresent(cells, kAnnouncerCellContent, line);
        if (!name || !picture || !kind || !flag || !content) break;
        AnnouncerRow& row = AnnouncerTable.rows[size_t(AnnouncerTable.count)];
        // Text is copied into the row because the buffer behind the cells goes away when this
        // function returns.
        std::snprintf(row.name, sizeof row.name, "%s", name);
        row.picture = AnnouncerDecimal(picture);
        row.kind = AnnouncerDecimal(kind);
        row.flag = AnnouncerDecimal(flag);
        row.content = AnnouncerDecimal(content);
        // A folder that could step out of the voices' folder gives no voice.
        const char* voice = AnnouncerPresent(cells, kAnnouncerCellVoice, line);
        // A name of 16 or more characters is dropped and not cut to 15, since a shortened name
        // would point to a different folder.
        if (voice && std::strlen(voice) < sizeof row.voiceFolder && Announcer_IsSafeVoiceFolder(voice))
            std::snprintf(row.voiceFolder, sizeof row.voiceFolder, "%s", voice);
        ++AnnouncerTable.count;
    }
}

void AnnouncerTable_Load() {
    FileText file;
    if (!file.Load(kAnnouncerTablePath)) {
        AnnouncerTable = AnnouncerTableData{};
        return;
    }
    AnnouncerTable_Read(file.Data(), file.Size());
}

bool SaveAnnouncer_Owned(int32_t flag) {
    const uint8_t* at = AnnouncerFlag(kAnnouncerOwnedFlags, flag);
    return at && *at != 0;
}

bool SaveAnnouncer_On(int32_t flag) {
    const uint8_t* at = AnnouncerFlag(kAnnouncerOnFlags, flag);
    return at && *at != 0;
}

void SaveAnnouncer_SetOwned(int32_t flag, bool owned) { AnnouncerSetFlag(kAnnouncerOwnedFlags, flag, owned); }
void SaveAnnouncer_SetOn(int32_t flag, bool on) { AnnouncerSetFlag(kAnnouncerOnFlags, flag, on); }

// Counts over the flags and not over the table's rows, so a set flag that no row uses is included.
int32_t SaveAnnouncer_CountOn() {
    int32_t on = 0;
    for (int32_t flag = 0; flag < kAnnouncerFlags; ++flag) on += SaveAnnouncer_On(flag) ? 1 : 0;
    return on;
}

void SaveAnnouncer_SetOffServices(const AnnouncerOffServices& services) { g_announcerOff = services; }

void SaveAnnouncer_SetOff(int32_t flag, bool off) {
    if (flag >= 0 && flag < kAnnouncerFlags && g_announcerOff.setOff) g_announcerOff.setOff(flag, off);
}

// Kind 3 with content 10 is available without a purchase, while content 40 needs the owned flag.
// Kind 1 needs it whatever its content.
bool Announcer_IsAvailable(const AnnouncerRow& row) {
    if (row.flag < 0 || row.flag >= kAnnouncerFlags) return false;
    return SaveAnnouncer_Owned(row.flag) || (row.kind != kAnnouncerIpOnly && row.content >= 0 && row.content <= kAnnouncerContentLast);
}
