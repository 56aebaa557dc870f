/*
 * Draws message lines into a sheet and lays line images over the rows revealed so far. AddLines
 * passes the texts on as user data, DrawTexts takes them back and draws each one with a tag
 * callback installed, and that callback fills the slot table from the tags it meets. Render reads
 * the slots on each call, so the texts must be added first, and the owner must have set lineImage
 * for any image to show.
 */
#include "menu/unlock_notice/sec_char_message_texture.h"

#include <cstdlib>
#include <cstring>

#include "gfx/draw_list.h"

namespace {
constexpr uint32_t kSecCharLineImageColour = 0xFFFFFFFFu;
constexpr int32_t kSecCharLineCgValues = 10;

int LineCgTagCallback(void* userData, CD3DXFontManageEx*, GlyphCursor&, char** position) {
    return static_cast<CSecCharMessageTexture*>(userData)->ParseLineCgTag(position) ? 1 : 0;
}

// The integers between '<' and '>', separated by anything that is not part
// of a number; at most `capacity` are kept. The count read.
int32_t SecCharTagIntegers(const char* text, const char* close, int32_t* values, int32_t capacity) {
    int32_t count = 0;
    const char* p = text;
    while (p < close && count < capacity) {
        // A '-' is a sign only with a digit right behind it, so "3,-,-12" gives 3 and -12.
        if ((*p >= '0' && *p <= '9') || (*p == '-' && p + 1 < close && p[1] >= '0' && p[1] <= '9')) {
            char* end = nullptr;
            const long value = std::strtol(p, &end, 10);
            values[count++] = int32_t(value);
            p = end > close ? close : end;
        } else {
            ++p;
        }
    }
    return count;
}
}  // namespace

void CSecCharMessageTexture::Reset() {
    Release();
    imageFont.Clear();
    DxTex_Release(lineImage);
    lineImage = nullptr;
    for (LineImageSlot& slot : slots) slot = LineImageSlot{};
}

bool CSecCharMessageTexture::ParseLineCgTag(char** position) {
    const size_t tagLength = std::strlen(kLineCgTag);
    char* text = *position;
    if (std::strncmp(text, kLineCgTag, tagLength) != 0 || text[tagLength] != '<') return false;
    char* close = std::strchr(text + tagLength, '>');
    if (!close) return false;
    // Values the tag leaves out keep these defaults, so "<3>" sets slot 3 with row -1, which
    // Render skips.
    int32_t values[kSecCharLineCgValues] = {0, -1, 0, 0, 0, 0, 0, 0, 0, 0};
    SecCharTagIntegers(text + tagLength + 1, close, values, kSecCharLineCgValues);
    *position = close + 1;
    const int32_t slot = values[0];
    if (slot < 0 || slot >= kLineImageSlots) return true;
    slots[slot] = {values[1], values[2], values[3], values[4], values[5],
                   values[6], values[7], values[8], values[9]};
    return true;
}

void CSecCharMessageTexture::AddLines(const MessageFontRecord& record, const std::vector<std::string>& texts) {
    // The cast only fits the user data pointer; DrawTexts reads the vector back as const.
    AddText(record, const_cast<std::vector<std::string>*>(&texts));
}

void CSecCharMessageTexture::DrawTexts(CD3DXFontManageEx& manager, void* userData) {
    const auto& texts = *static_cast<const std::vector<std::string>*>(userData);
    manager.SetImageFont(&imageFont);
    manager.SetTagCallback(LineCgTagCallback, this);
    for (size_t i = 0; i < texts.size(); ++i) {
        // Tags are parsed through a char**, so each line is drawn from a writable copy.
        std::string text = texts[i];
        DrawLine(manager, int32_t(i), text.data());
    }
    // Both settings point into this object, so they are taken out before the manager is used for
    // anything else.
    manager.SetTagCallback(nullptr, nullptr);
    manager.SetImageFont(nullptr);
}

int32_t CSecCharMessageTexture::Render(int32_t count) {
    const int32_t rows = RenderLines(count);
    if (rows <= 0 || !lineImage) return rows;
    for (const LineImageSlot& slot : slots) {
        if (slot.row < 0 || slot.row >= rows) continue;
        const int32_t x = slot.x + texture.drawX + texture.xBase;
        // Row 2 with line height 40, slot y 5, drawY 100 and yBase 0 lands at 2 * 40 + 5 + 100 =
        // 185.
        const int32_t y = slot.row * texture.lineHeight + slot.y + texture.drawY + texture.yBase;
        DrawList_AddTexRect(nullptr, lineImage, x, y, slot.width, slot.height, slot.sourceX, slot.sourceY,
                            slot.sourceWidth, slot.sourceHeight, kSecCharLineImageColour, 0, texture.layer, 1);
    }
    return rows;
}
