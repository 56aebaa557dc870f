// The unlock notice's message texture: the message lines rendered once into
// a sheet and revealed piece by piece, with line images laid over the
// revealed rows. A text places a line image with the tag
// "\@LINE_CG@<slot,row,x,y,width,height,sourceX,sourceY,sourceWidth,sourceHeight>"
// (slots 0-9; a value not given stays as row -1 or 0): the source rectangle
// of "BattleRes/win_mes/cg/message_line_cg" is drawn at the row's place
// offset by (x, y), once that row is revealed. The tag itself draws nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/font_manager_tags.h"
#include "gfx/simple_message_texture.h"

constexpr int32_t kLineImageSlots = 10;
constexpr const char* kLineCgTag = "@LINE_CG@";

struct LineImageSlot {
    int32_t row = -1;  // -1: empty
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t sourceX = 0;
    int32_t sourceY = 0;
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
};

class CSecCharMessageTexture : public CSimpleMessageTexture {
public:
    ~CSecCharMessageTexture() override { Reset(); }
    // The sheet and both images released, every slot empty.
    void Reset();
    // Renders the texts, one per line, reading their line-image tags.
    void AddLines(const MessageFontRecord& fonts, const std::vector<std::string>& texts);
    // Draws `count` pieces of the message; then each line image whose row is
    // below the number of rows drawn. Answers that number.
    int32_t Render(int32_t count);
    // Reads a "@LINE_CG@<...>" tag at *position (at the '@'); true, with
    // *position past its '>', when it is one. A slot outside 0-9 is read
    // and ignored.
    bool ParseLineCgTag(char** position);

    CD3DXFontManageCgImageFontData imageFont;
    DxTexHandle lineImage = nullptr;
    LineImageSlot slots[kLineImageSlots];

protected:
    void DrawTexts(CD3DXFontManageEx& manager, void* userData) override;
};
