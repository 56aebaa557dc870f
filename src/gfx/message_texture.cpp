/*
 * Keeps lines of text as rows of one sheet texture and draws them from it as textured rectangles.
 * Create makes the sheet and SetLayout gives the line height, and both are needed before there are
 * any row slots. For each text, FindSlot then claims a row and an id, and SetLineWidth appends its
 * width, so widths are indexed by text id. RenderLines walks the slots, reads each line at its
 * slot's row, places it by its text id and spends the reveal as a budget of texels. In wipe mode
 * the lines are first gathered in a second texture, which is then drawn shifted by the percentage
 * that StepWipe advances.
 */
#include "gfx/message_texture.h"

#include <algorithm>
#include <cmath>

#include "gfx/dx_device.h"
#include "gfx/dx_prim.h"
#include "gfx/texture_target.h"

namespace {
constexpr uint8_t kMessagePointFilter = 1;
constexpr uint8_t kMessageReplaceBlend = 5;
constexpr uint8_t kMessageAlphaBlend = 1;
constexpr int32_t kWipeListCommands = 1024;
constexpr int32_t kStartWipeStep = 2;
constexpr int32_t kWipeAcceleration = 4;
constexpr int32_t kWipeDone = 100;
constexpr int32_t kOpaque = 255;
constexpr int32_t kSlotReserve = 16;

// Scales the colour's own alpha by the slot's: 128 with a slot alpha of 128 gives 128 * 128 / 255
// = 64. The clamp keeps a negative value from turning into a huge unsigned one.
uint32_t WithSlotAlpha(uint32_t colour, int32_t slotAlpha) {
    const uint32_t alpha = (colour >> 24) * uint32_t(std::clamp(slotAlpha, 0, kOpaque)) / 255u;
    return alpha << 24 | (colour & 0xFFFFFFu);
}
}  // namespace

CMessageTexture::CMessageTexture() {
    widths.reserve(kSlotReserve);
    slots.reserve(kSlotReserve);
    ResetFields();
}

// Inside a destructor the virtual call runs this class's Release, not an override in a derived
// class.
CMessageTexture::~CMessageTexture() { Release(); }

// The texture handles are set to null without being released, so an object that holds textures
// must go through Release first, as Clear does.
void CMessageTexture::ResetFields() {
    drawX = drawY = lineHeight = xBase = yBase = 0;
    nextTextId = 0;
    kind = 0;
    layer = 0;
    colour = 0xFFFFFFFFu;
    secondColour = 0xFF000000u;
    pieceWidth = 24;
    ResetWipe();
    sheet = wipe = nullptr;
    sheetFormat = sheetWidth = sheetHeight = 0;
    widthsFrozen = false;
    slots.clear();
}

void CMessageTexture::Clear() {
    Release();
    ResetFields();
}

void CMessageTexture::Release() {
    DxTex_Release(sheet);
    DxTex_Release(wipe);
    sheet = wipe = nullptr;
    widths.clear();
    // Slots and their alphas go together: a table left without alphas
    // would be read past their end at the next draw.
    slots.clear();
    slotAlphas.clear();
    if (listBuilt_) list_.Release();
    listBuilt_ = false;
}

void CMessageTexture::RestoreTexture() {
    DxTex_Release(sheet);
    sheet = DxTex_CreateRenderTarget(sheetWidth, sheetHeight, sheetFormat);
}

bool CMessageTexture::Create(int32_t textureKind, int32_t width, int32_t height) {
    Release();
    sheet = DxTex_CreateRenderTarget(width, height, kDxFmtA8R8G8B8);
    // The sheet's own format is stored, since RestoreTexture remakes it from the stored size and
    // format.
    sheetFormat = sheet ? DxTex_GetFormat(sheet) : kDxFmtA8R8G8B8;
    kind = textureKind;
    sheetWidth = width;
    sheetHeight = height;
    if (kind == kMessageTextureWipe) wipe = DxTex_CreateRenderTarget(width, height, kDxFmtA8R8G8B8);
    // Release keeps the line height, so a layout set earlier gives the new sheet its slots at
    // once; otherwise SetLayout does it later.
    AllocLines(nullptr);
    if (!listBuilt_) {
        DrawList_Init(&list_, 2, 16);
        listBuilt_ = true;
    }
    return sheet != nullptr;
}

bool CMessageTexture::AllocLines(int32_t* previous) {
    if (!sheet || lineHeight <= 0) return false;
    if (previous) *previous = int32_t(slots.size());
    // Whole rows only: a sheet 512 high with lines of 24 has 21. New rows start free and opaque,
    // and both tables grow to the same length because they share an index.
    const size_t rows = size_t(std::max(sheetHeight / lineHeight, 0));
    if (slots.size() < rows) {
        slots.resize(rows, -1);
        slotAlphas.resize(rows, kOpaque);
    }
    return true;
}

void CMessageTexture::SetLayout(int32_t x, int32_t y, int32_t height) {
    xBase = x;
    yBase = y;
    lineHeight = height;
    AllocLines(nullptr);
}

// The id advances only when a slot is found, so a failed call leaves the same id for the next try.
// With a line height of 24 and a y base of 4, slot 2 starts at y = 52.
void CMessageTexture::FindSlot(int32_t* x, int32_t* y) {
    *x = xBase;
    *y = yBase;
    // A text that holds a slot already is drawn into it again.
    auto slot = std::find(slots.begin(), slots.end(), nextTextId);
    if (slot == slots.end()) slot = std::find(slots.begin(), slots.end(), -1);
    if (slot == slots.end()) {
        int32_t previous = 0;
        if (!AllocLines(&previous) || size_t(previous) >= slots.size()) return;
        // Growing the table invalidates iterators, so the slot is found again by index: the old
        // count is the first new row.
        slot = slots.begin() + previous;
    }
    *slot = nextTextId++;
    *y = int32_t(slot - slots.begin()) * lineHeight + yBase;
}

// Widths are looked up by text id, so each new text needs exactly one appended width, in id order.
// A replace with nothing recorded yet appends.
void CMessageTexture::SetLineWidth(int32_t width, int replace) {
    if (widthsFrozen) return;
    if (replace == 1 && !widths.empty())
        widths.back() = width;
    else
        widths.push_back(width);
}

void CMessageTexture::ClearAll() {
    std::fill(slots.begin(), slots.end(), -1);
    widths.clear();
    // Ids restart together with the widths, since an id is an index into them. Slot alphas keep
    // their values.
    nextTextId = 0;
    // Kind 0 has no wipe texture; clearing "it" must not clear the screen.
    if (sheet) ClearTextureTarget(sheet);
    if (wipe) ClearTextureTarget(wipe);
}

// Only rows are freed. The widths stay, because removing one would shift those of all later ids.
void CMessageTexture::EraseTexts(const int32_t* ids, int32_t count) {
    std::vector<int32_t> rows;
    for (int32_t i = 0; i < count; ++i)
        for (size_t s = 0; s < slots.size(); ++s)
            if (slots[s] == ids[i]) rows.push_back(int32_t(s));
    if (rows.empty()) return;
    std::sort(rows.begin(), rows.end());
    CDxTargetArray saved;
    TextureTarget_Bind(sheet, &saved);
    // The fill is fully transparent, so alpha blending would leave the old text in place; it has
    // to overwrite.
    Dx_SetCurrentBlendMode(kMessageReplaceBlend);
    DrawList_Reset(&list_);
    // The walk runs layer 0 (alpha test off), then layer 1 newest first: the
    // cleared rows, and last the alpha test switched back on.
    DrawList_AddAlphaTestState(&list_, 1, 1);
    // Neighbouring rows are merged into one rectangle: rows 1, 2, 3 and 6 give one three rows high
    // and one of a single row. The sort above makes this possible.
    for (size_t i = 0; i < rows.size();) {
        size_t run = i + 1;
        while (run < rows.size() && rows[run] == rows[run - 1] + 1) ++run;
        const int32_t top = rows[i] * lineHeight;
        const int32_t height = int32_t(run - i) * lineHeight;
        DrawList_AddSolidRect(&list_, 0, top, sheetWidth, height, 0, 1, 0);
        i = run;
    }
    DrawList_AddAlphaTestState(&list_, 0, 0);
    DrawList_Flush(&list_);
    Dx_SetCurrentBlendMode(kMessageAlphaBlend);
    TextureTarget_Restore(&saved);
    for (int32_t row : rows) slots[size_t(row)] = -1;
}

void CMessageTexture::QueueLine(DxDrawList* list, int32_t slot, int32_t textId, int32_t width, int32_t x, int32_t y,
                                int32_t drawLayer, int64_t* remaining, bool all) const {
    const uint32_t tint = WithSlotAlpha(colour, slotAlphas[size_t(slot)]);
    // Text 5 held in slot 2, with a line height of 24, is read from 48 on the sheet and drawn 120
    // below y.
    const int32_t lineY = y + textId * lineHeight;
    const int32_t sourceY = slot * lineHeight;
    if (all) {
        DrawList_AddTexRect(list, sheet, x, lineY, width + xBase, lineHeight, xBase, sourceY, width + xBase,
                            lineHeight, tint, 0, drawLayer, 1);
        return;
    }
    int32_t pieces;
    if (*remaining >= width) {
        // Rounds up so that the line's end is not cut off: a width of 100 in pieces of 24 takes 5.
        // The budget is charged the true width, not the 120 covered.
        pieces = (width + pieceWidth - 1) / pieceWidth;
        *remaining -= width;
    } else {
        const int32_t whole = width / pieceWidth;
        // A line the budget cannot finish shows at least one piece but fewer than its whole ones:
        // with 60 left for a width of 100, 0.6 * 3 + 1 gives 2. A line narrower than a piece stays
        // hidden until the budget covers it.
        pieces = whole == 0 ? 0 : int32_t(float(*remaining) / float(width) * float(whole - 1) + 1.0f);
        *remaining = 0;
    }
    for (int32_t j = 0; j < pieces; ++j)
        DrawList_AddTexRect(list, sheet, x + j * pieceWidth, lineY, pieceWidth, lineHeight, xBase + j * pieceWidth,
                            sourceY, pieceWidth, lineHeight, tint, 0, drawLayer, 1);
}

int32_t CMessageTexture::RenderLines(int32_t reveal) {
    if (!sheet) return 0;
    const bool wipeMode = kind == kMessageTextureWipe;
    DxDrawList local;
    CDxTargetArray saved;
    DxDrawList* list = DrawList_Default();
    // The draw position and layer apply to lines queued straight to the screen; in wipe mode they
    // are held back for the final rectangle.
    int32_t x = drawX + xBase, y = drawY, drawLayer = layer;
    if (wipeMode) {
        TextureTarget_Bind(wipe, &saved);
        DxDevice_Clear(kDxClearTarget, 0);
        DrawList_Init(&local, 2, kWipeListCommands);
        list = &local;
        x = xBase;
        y = 0;
        drawLayer = 0;
    }
    const uint8_t filter = Dx_SetCurrentFilterMode(kMessagePointFilter);
    const bool all = reveal < 0;
    // The product is 64-bit so that a large reveal does not overflow. A piece width of 0 or less
    // leaves no budget, so the loop ends before QueueLine could divide by it.
    int64_t remaining = all || pieceWidth <= 0 ? 0 : int64_t(reveal) * pieceWidth;
    int32_t lines = 0;
    // The budget is spent in slot order, which need not be the order of the lines on screen.
    for (size_t s = 0; s < slots.size() && (all || remaining > 0); ++s) {
        const int32_t textId = slots[s];
        if (textId < 0) continue;
        const int32_t width = size_t(textId) < widths.size() ? widths[size_t(textId)] : kMessageUnknownWidth;
        if (width <= 0) continue;
        QueueLine(list, int32_t(s), textId, width, x, y, drawLayer, &remaining, all);
        ++lines;
    }
    Dx_SetCurrentFilterMode(filter);
    if (wipeMode) {
        // The local list must be flushed while the wipe texture is still bound, as its lines
        // belong there and not on screen.
        DrawList_Flush(&local);
        local.Release();
        TextureTarget_Restore(&saved);
        const int32_t height = lines * lineHeight;
        // The source moves down while the target stays, so the text slides up: four lines of 24
        // make 96, and at 50 percent reading starts at 48.
        DrawList_AddTexRect(nullptr, wipe, drawX, drawY, sheetWidth, height, 0, height * wipePercent / 100,
                            sheetWidth, height, 0xFFFFFFFFu, 0, layer, 1);
    }
    return lines;
}

// Must choose widths just as RenderLines does, or the last line would finish early or late. Widths
// of 100 and 50 in pieces of 24 give (150 + 23) / 24 = 7 steps.
int32_t CMessageTexture::CountRevealSteps() const {
    if (pieceWidth <= 0) return 0;
    int64_t total = 0;
    for (const int32_t textId : slots) {
        if (textId < 0) continue;
        const int32_t width = size_t(textId) < widths.size() ? widths[size_t(textId)] : kMessageUnknownWidth;
        if (width > 0) total += width;
    }
    return int32_t((total + pieceWidth - 1) / pieceWidth);
}

// The value is stored as given and clamped only when the line is drawn.
void CMessageTexture::SetSlotAlpha(int32_t textId, int32_t alpha) {
    for (size_t s = 0; s < slots.size(); ++s)
        if (slots[s] == textId) slotAlphas[s] = alpha;
}

void CMessageTexture::ResetSlotAlpha() { std::fill(slotAlphas.begin(), slotAlphas.end(), kOpaque); }

// The step grows by 4 each call, so the wipe speeds up: 6, 16, 30, 48, 70, 96, then 100, where the
// seventh call returns false.
bool CMessageTexture::StepWipe() {
    if (kind != kMessageTextureWipe || wipePercent >= kWipeDone) return false;
    wipePercent = std::min(wipePercent + wipeStep + kWipeAcceleration, kWipeDone);
    wipeStep += kWipeAcceleration;
    return wipePercent < kWipeDone;
}

void CMessageTexture::ResetWipe() {
    wipePercent = 0;
    wipeStep = kStartWipeStep;
}

void CMessageTexture::LinePos(int32_t n, int32_t* x, int32_t* y, bool withDraw) const {
    *x = xBase + (withDraw ? drawX : 0);
    *y = n * lineHeight + yBase + (withDraw ? drawY : 0);
}

void CMessageTexture::CopyLayoutTo(CMessageTexture& other) const {
    if (!other.widthsFrozen) other.widths = widths;
    other.drawX = drawX;
    other.drawY = drawY;
    other.lineHeight = lineHeight;
    // The copied line height may allow more rows than the other table has, so it is grown here;
    // without a sheet there this does nothing.
    other.AllocLines(nullptr);
}

// The first colour tints lines as they are queued, so a change shows at the next RenderLines
// without rendering the text again.
void CMessageTexture::SetColours(uint32_t first, uint32_t second) {
    colour = first;
    secondColour = second;
}
