// A message texture that renders whole messages: it keeps the fonts of its
// main text, ruby and emphasis marks, and on AddText draws every line of the
// message into its sheet through a temporary tag-aware font manager. What the
// lines are is the subclass's: its DrawTexts calls DrawLine once per line.
#pragma once
#include <cstdint>

#include "gfx/font_manager_tags.h"
#include "gfx/message_texture.h"

// The fonts of a message: creation descriptors of the main text, the ruby and
// the emphasis marks, the emphasis offset value and the bitmap-font slots.
struct MessageFontRecord {
    FontCreateDesc main;
    FontCreateDesc ruby;
    FontCreateDesc emphasis;
    int32_t emphasisOffset = 0;
    int32_t mainFont = 0;
    int32_t rubyFont = 0;
    int32_t emphasisFont = 0;
};

// A descriptor for a manager drawing into the caller's texture: the face,
// height, weight 700 (bold) or 400, antialiased quality.
void MessageFontDesc_Init(FontCreateDesc* desc, const char* face, int32_t height, bool bold);

class CSimpleMessageTexture {
public:
    CSimpleMessageTexture() = default;
    virtual ~CSimpleMessageTexture() = default;
    CSimpleMessageTexture(const CSimpleMessageTexture&) = delete;
    CSimpleMessageTexture& operator=(const CSimpleMessageTexture&) = delete;

    virtual void Release() { texture.Release(); }
    virtual bool Exists() const { return true; }
    virtual int32_t RenderLines(int32_t reveal) { return texture.RenderLines(reveal); }

    // A 1280 x 512 sheet without wipe.
    bool CreateDefault();
    void SetLayoutAndColour(int32_t x, int32_t y, int32_t xBase, int32_t yBase, int32_t lineHeight, uint32_t colour,
                            uint32_t secondColour);
    void SetMainFont(const char* face, int32_t fontIndex, int32_t height, bool bold);
    // Ruby and emphasis fonts draw with slot 0 unless the record says else.
    void SetRubyFont(const char* face, int32_t height);
    void SetEmphasisFont(const char* face, int32_t offsetValue, int32_t height);

    // Clears the sheet and renders the message anew with the record's fonts.
    void AddText(const MessageFontRecord& record, void* userData);
    // For DrawTexts: draws one text into a slot of its own (white, the colour
    // tags may change it) and records how wide it came out.
    void DrawLine(CD3DXFontManageEx& manager, int32_t textId, char* text);

    CMessageTexture texture;
    MessageFontRecord fonts;

protected:
    // Draws each line of the message with DrawLine.
    virtual void DrawTexts(CD3DXFontManageEx& manager, void* userData) = 0;
};
