// The win message: the winner's line after a match rendered once into a
// message texture and drawn from it. The texture does not survive a device
// reset; Rebuild makes the sheet and renders the same lines again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/simple_message_texture.h"

class CWinMessageTexture : public CSimpleMessageTexture {
public:
    // Whether the sheet is there to draw from.
    bool Exists() const override { return texture.sheet != nullptr; }
    // The message split at line breaks, rendered white in the given font at
    // (x, y); false when the sheet cannot be made.
    bool SetMessage(const char* text, const char* face, int32_t height, int32_t x, int32_t y);
    // After a device reset: the sheet made anew and the kept lines rendered
    // into it again. False without lines or without a sheet.
    bool Rebuild();
    // Every line at the texture's place (nothing without the sheet).
    void Draw(int32_t layer);

    std::vector<std::string> lines;

protected:
    void DrawTexts(CD3DXFontManageEx& manager, void* userData) override;
};
