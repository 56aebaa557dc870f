// Message textures: the lines of a message window are rendered once into a
// sheet, one line per row slot, and drawn from it every frame as quads,
// showing as much of them as the caller asks (a typewriter reveal in pieces
// of a fixed width), or sliding them up and out (the wipe mode).
//
// A line's text id decides its row on screen; its slot only decides where
// it lies on the sheet. CSimpleMessageTexture (simple_message_texture.h)
// renders whole messages into the sheet.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/draw_list.h"
#include "gfx/dx_texture.h"

constexpr int32_t kMessageTextureWipe = 1;
// A text id past the width list counts as this wide.
constexpr int32_t kMessageUnknownWidth = 1024;

class CMessageTexture {
public:
    CMessageTexture();
    virtual ~CMessageTexture();
    CMessageTexture(const CMessageTexture&) = delete;
    CMessageTexture& operator=(const CMessageTexture&) = delete;

    // Releases and sets every field back to its start value.
    virtual void Clear();
    // Frees both textures, the widths, the slots and the internal list.
    virtual void Release();
    // A new empty sheet of the stored size and format (after a device reset).
    virtual void RestoreTexture();

    void ResetFields();
    // A sheet of width x height (kind 1: with a wipe texture); false when it
    // could not be made.
    bool Create(int32_t kind, int32_t width, int32_t height);
    // Grows the slot table to the rows the sheet holds; false without a sheet
    // or a line height. previous (may be null) gets the count before.
    bool AllocLines(int32_t* previous);
    void SetLayout(int32_t xBase, int32_t yBase, int32_t lineHeight);
    // A slot for the current text id and where its line starts on the sheet;
    // the y base (and no slot) when none is free.
    void FindSlot(int32_t* x, int32_t* y);
    // Records the width of the text drawn last (replace: overwrite the last).
    void SetLineWidth(int32_t width, int replace);
    // Every slot free, no widths, ids from 0, both textures transparent.
    void ClearAll();
    // Clears the rows of the texts with these ids and frees their slots.
    void EraseTexts(const int32_t* ids, int32_t count);
    // Queues the lines, reveal pieces of them (negative: all); the number of
    // lines drawn.
    int32_t RenderLines(int32_t reveal);
    // The reveal at which every line is whole.
    int32_t CountRevealSteps() const;
    void SetSlotAlpha(int32_t textId, int32_t alpha);
    void ResetSlotAlpha();
    // One step of the wipe; false once it reached 100 (or without a wipe).
    bool StepWipe();
    void ResetWipe();
    // Where line n starts, on the sheet or (withDraw) on screen.
    void LinePos(int32_t n, int32_t* x, int32_t* y, bool withDraw) const;
    // Widths (unless that record is frozen), draw position and line height.
    void CopyLayoutTo(CMessageTexture& other) const;
    void SetColours(uint32_t first, uint32_t second);

    DxTexHandle sheet = nullptr;
    DxTexHandle wipe = nullptr;
    int32_t drawX = 0;
    int32_t drawY = 0;
    int32_t lineHeight = 0;
    int32_t xBase = 0;
    int32_t yBase = 0;
    uint32_t colour = 0xFFFFFFFFu;
    uint32_t secondColour = 0xFF000000u;
    int32_t layer = 0;
    int32_t pieceWidth = 24;
    std::vector<int32_t> widths;
    bool widthsFrozen = false;
    // The text id each row slot holds, -1 when free.
    std::vector<int32_t> slots;
    std::vector<int32_t> slotAlphas;
    int32_t nextTextId = 0;
    int32_t sheetFormat = 0;
    int32_t kind = 0;
    int32_t wipePercent = 0;
    int32_t wipeStep = 2;
    int32_t sheetWidth = 0;
    int32_t sheetHeight = 0;

private:
    void QueueLine(DxDrawList* list, int32_t slot, int32_t textId, int32_t width, int32_t x, int32_t y,
                   int32_t drawLayer, int64_t* remaining, bool all) const;

    DxDrawList list_;
    bool listBuilt_ = false;
};
