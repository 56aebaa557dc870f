/*
 * Reads a CSV of chat messages into a fixed table of categories and answers bounded lookups in it.
 * Load walks the rows once: a first cell accepted by NetMessageTag_Parse opens a category, and
 * other rows are appended to the one opened last. Load does not clear what is already there, and
 * AddMessage appends after the existing count, so Reset has to come first, as
 * NetMessageTable_Reload does.
 */
#include "online/res/message_table.h"

#include <cstring>

#include "files/code_page.h"
#include "files/csv_cell_table.h"
#include "files/file_text.h"
#include "online/res/online_csv.h"
#include "shell/settings_file.h"

NetMessageTable g_NetMessageTable;

namespace {

constexpr char kCategoryTag[] = "CATEGORY";

// Copies at most 64 bytes of whole characters and the terminator.
void CopyCut(char (&out)[kNetMessageTextBytes + 1], const char* text, int32_t codePage) {
    // The array is taken by reference, so sizeof gives its full 65 bytes: 64 of text and the
    // terminator.
    NetCsv_CopyCut(out, sizeof out, text, codePage);
}

}  // namespace

void NetMessage::Set(const char* message, int32_t value, int32_t codePage) {
    CopyCut(text, message, codePage);
    number = value;
}

void NetMessage::Clear() {
    text[0] = '\0';
    number = -1;
}

bool NetMessageCategory::AddMessage(const char* text, int32_t number, int32_t codePage) {
    if (count >= kNetMessagesPerCategory) return false;
    messages[size_t(count++)].Set(text, number, codePage);
    return true;
}

void NetMessageCategory::Clear() {
    name[0] = '\0';
    count = 0;
    ClearMessages();
}

void NetMessageCategory::ClearMessages() {
    for (NetMessage& message : messages) message.Clear();
}

bool NetMessageTag_Parse(const char* cell, int32_t codePage, std::string* name) {
    if (!cell) return false;
    // State 1: up to the first '%'.
    const char* p = cell;
    while (*p && *p != '%') p += Text_CharLength(codePage, p);
    // No '%' at all means an ordinary message.
    if (!*p) return false;
    // State 2: the tag up to the next '%'.
    const char* tag = ++p;
    while (*p && *p != '%') p += Text_CharLength(codePage, p);
    // An unclosed tag is no tag: "100%" ends here and stays a message.
    if (!*p) return false;
    const size_t tagLength = size_t(p - tag);
    // The length is compared first, so memcmp stays inside the tag. "%OK%" has length 2 against 8
    // and remains a message, while "x%CATEGORY%Hello" passes and yields the name "Hello".
    if (tagLength != sizeof kCategoryTag - 1 || std::memcmp(tag, kCategoryTag, tagLength) != 0) return false;
    // State 3: the rest of the cell is the name.
    if (name) *name = p + 1;
    return true;
}

void NetMessageTable::Reset() {
    for (NetMessageCategory& category : categories_) category.Clear();
    categoryCount_ = 0;
}

void NetMessageTable::Load(const char* path, int32_t codePage) {
    // Names and texts are copied into the table, so this buffer may go when Load returns.
    FileText text;
    if (!text.Load(path)) return;
    CsvCellTable table(text.Data(), text.Size());
    int32_t opened = 0;
    std::string name;
    for (uint32_t row = 0;; ++row) {
        // A missing row, a blank row and an empty first cell all end the file.
        const char* first = table.GetCell(0, row);
        if (!first) break;
        const char* second = table.GetCell(1, row);
        // A null second cell gives -1, the value Number also returns for a message outside the
        // table, so callers cannot tell the two apart.
        const int32_t number = second ? NetCsv_LeadingInt(second) : -1;
        if (NetMessageTag_Parse(first, codePage, &name)) {
            // Categories past the 32nd are read over and dropped, with their
            // messages.
            if (opened < kNetMessageCategories) CopyCut(categories_[size_t(opened)].name, name.c_str(), codePage);
            // Counts past 32 as well: at the 33rd category it becomes 33, and the check below then
            // drops that category's messages instead of adding them to the 32nd.
            ++opened;
            continue;
        }
        // A message before any category has nowhere to go.
        if (opened == 0 || opened > kNetMessageCategories) continue;
        // The result is ignored on purpose of the limit: from the 65th message on, rows are
        // dropped while the walk goes on to later categories.
        categories_[size_t(opened - 1)].AddMessage(first, number, codePage);
    }
    // Held to 32, since the lookups use this count as their array bound; a file with 40 categories
    // gives 32.
    categoryCount_ = opened < kNetMessageCategories ? opened : kNetMessageCategories;
}

const NetMessage* NetMessageTable::Find(int32_t category, int32_t message) const {
    if (category < 0 || category >= categoryCount_) return nullptr;
    const NetMessageCategory& found = categories_[size_t(category)];
    // Checked against the category's count, not the array's 64, so entries that were never filled
    // are not handed out.
    if (message < 0 || message >= found.count) return nullptr;
    return &found.messages[size_t(message)];
}

const char* NetMessageTable::CategoryName(int32_t category) const {
    return category >= 0 && category < categoryCount_ ? categories_[size_t(category)].name : "";
}

int32_t NetMessageTable::MessageCount(int32_t category) const {
    return category >= 0 && category < categoryCount_ ? categories_[size_t(category)].count : 0;
}

const char* NetMessageTable::Text(int32_t category, int32_t message) const {
    const NetMessage* found = Find(category, message);
    return found ? found->text : "";
}

int32_t NetMessageTable::Number(int32_t category, int32_t message) const {
    const NetMessage* found = Find(category, message);
    return found ? found->number : -1;
}

void NetMessageTable_Reload() {
    // Load returns early when the file cannot be read, so without this reset the previous
    // language's messages would remain.
    g_NetMessageTable.Reset();
    g_NetMessageTable.Load(kNetMessageFile, g_DisplaySettings.Language);
}
