/*
 * Splits a message into lines, sets the font and layout, and renders the lines once into a sheet
 * that Draw then shows; the lines are kept so that Rebuild can render them again without the
 * caller's text.
 */
#include "flow/win_message_texture.h"

#include <sstream>

namespace {
constexpr uint32_t kWinMessageWhite = 0xFFFFFFFFu;
constexpr uint32_t kWinMessageEdge = 0xFF000000u;
// Lines lie on the sheet a little taller than the font.
constexpr int32_t kLineGap = 8;
}  // namespace

bool CWinMessageTexture::SetMessage(const char* text, const char* face, int32_t height, int32_t x, int32_t y) {
    lines.clear();
    // Null counts as empty text and leaves no lines, so Rebuild drops the old sheet and the call
    // returns false.
    std::istringstream in(text ? text : "");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    SetMainFont(face, 0, height, true);
    SetLayoutAndColour(x, y, 0, 0, height + kLineGap, kWinMessageWhite, kWinMessageEdge);
    return Rebuild();
}

bool CWinMessageTexture::Rebuild() {
    texture.Release();
    if (lines.empty() || !CreateDefault() || !texture.AllocLines(nullptr)) return false;
    AddText(fonts, nullptr);
    return true;
}

void CWinMessageTexture::Draw(int32_t layer) {
    if (!Exists()) return;
    texture.layer = layer;
    RenderLines(-1);
}

void CWinMessageTexture::DrawTexts(CD3DXFontManageEx& manager, void*) {
    for (size_t i = 0; i < lines.size(); ++i) DrawLine(manager, int32_t(i), lines[i].data());
}
