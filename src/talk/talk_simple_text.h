// The talk's two small texts beside the message page: the speaker's name
// plate and the easy message a script places anywhere. Each is a text page
// of its own that renders its whole text at once (no reveal), drawn with the
// message font's bitmap-font slot.
#pragma once
#include <cstdint>
#include <string>

#include "gfx/simple_message_texture.h"

class TalkNamePlateParam;

class CTalkSimpleTextMessage : public CSimpleMessageTexture {
public:
    // Forgets the text and empties the page; the texture stays.
    virtual void Reset();
    void Release() override;
    bool Exists() const override { return texture.sheet != nullptr; }
    // A new empty sheet after a device reset; false without a page.
    bool Restore();
    // Empties the page's lines.
    void ClearText();

    // The page texture of that size at (0, 0).
    bool CreatePage(int32_t width, int32_t height);
    // The message font slot for the main text, ruby and emphasis, with their
    // heights and the emphasis offset.
    void SetFonts(int32_t fontSlot, int32_t mainHeight, int32_t rubyHeight, int32_t emphasisHeight,
                  int32_t emphasisOffset);
    // White text with a black edge; the ruby band above each line and the
    // line height. Nothing without a page.
    void SetTarget(int32_t rubyBand, int32_t lineHeight);
    // Lays out text (lines split at '\n') into the page; false without one.
    bool SetWholeText(const char* text);
    // Queues the whole text.
    void RenderText();
    // The widest line of the text (0 without lines).
    int32_t WidestLine() const;
    int32_t FirstLineWidth() const { return texture.widths.empty() ? 0 : texture.widths.front(); }

    int32_t steps = 0;
    std::string text;

protected:
    void DrawTexts(CD3DXFontManageEx& manager, void* userData) override;
};

// The speaker's name plate: its height is the name configuration's normal and
// sub font heights (12 more for language word 3).
class CTalkCharaName final : public CTalkSimpleTextMessage {
public:
    // Makes the page the first time; later calls change nothing.
    void Setup(int32_t languageWord);
    // Shows text placed for the position kind by the plate record.
    void SetText(const char* name, int32_t kind, const TalkNamePlateParam& place);
    int32_t nameHeight = 0;
};

// Alignment codes of the easy message.
enum TalkEasyAlign : int32_t {
    kTalkEasyCentre = 1,
    kTalkEasyCentre2 = 2,
    kTalkEasyLeft = 3,
    kTalkEasyLeft2 = 101,
    kTalkEasyRight = 102,
    kTalkEasyMiddle = 103,
    kTalkEasySideLeft = 111,
    kTalkEasySideRight = 112,
    kTalkEasySideMiddle = 113,
};

struct TalkEasyPlace {
    int32_t left = 0;
    int32_t top = 0;
};
// Where a text of width w and line height h goes for an alignment code and
// point on the battle's side (0 or 1; others take the plain x).
TalkEasyPlace TalkEasyMessage_Place(int32_t align, int32_t x, int32_t y, int32_t w, int32_t h, int32_t side);

class CTalkEasyMessage final : public CTalkSimpleTextMessage {
public:
    void Reset() override;
    // Makes the page the first time: baseHeight x widthFactor wide and
    // lineHeight x heightFactor high; later calls change nothing.
    void Setup(int32_t baseHeight, int32_t rubyHeight, int32_t emphasisHeight, int32_t emphasisOffset,
               int32_t lineHeight, int32_t widthFactor, int32_t heightFactor);
    // Shows the text on layer 771 placed by the alignment code.
    void SetText(const char* message, int32_t align, int32_t x, int32_t y, int32_t side);

    int32_t baseHeight = 0;
    int32_t rubyHeight = 0;
    int32_t lineHeight = 0;
};
