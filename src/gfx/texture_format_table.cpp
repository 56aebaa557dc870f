/*
 * Turns the answers of four device checks into one text row per format, in a fixed order. The
 * header goes in first, and everything is appended behind whatever the string already holds.
 */
#include "gfx/texture_format_table.h"

#include "gfx/dx_device.h"
#include "gfx/dx_texture.h"

namespace {
// The report's order, which groups the formats by kind rather than by number.
constexpr uint32_t kReportedFormats[] = {
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 34, 40, 41, 50, 81, 51, 52, 60, 63, 64, 110, 117, 61, 62, 67,
    DxFormat_FourCC("MET1"), DxFormat_FourCC("GRGB"), DxFormat_FourCC("RGBG"), DxFormat_FourCC("DXT1"),
    DxFormat_FourCC("DXT2"), DxFormat_FourCC("DXT3"), DxFormat_FourCC("DXT4"), DxFormat_FourCC("DXT5"),
    DxFormat_FourCC("UYVY"), DxFormat_FourCC("YUY2"),
    70, 71, 73, 75, 77, 79, 82, 83, 80, 100, 101, 102, 111, 112, 113, 114, 115, 116,
};
// The capability letters start in this column.
constexpr size_t kFlagColumn = 22;
}  // namespace

void Launcher_AppendTextureFormats(int32_t displayFormat, std::string* text) {
    *text += "[TextureFormat  (F)ull,(T)exture,(D)epth,(R)ender]\r\n";
    for (const uint32_t number : kReportedFormats) {
        const int32_t format = int32_t(number);
        std::string line = std::string(DxFormat_GetName(format)) + "  ";
        // Only a shorter line is resized, since resize would also cut a longer one. An 8-letter
        // name with its two spaces is 10 long and gets 12 more, so its letters start at index 22.
        if (line.size() < kFlagColumn) line.resize(kFlagColumn, ' ');
        // Full-screen use is asked of the format alone, the other three against the desktop's
        // format.
        line += DxDevice_CheckFullScreenFormat(format) ? 'F' : '-';
        line += DxDevice_CheckTextureFormat(displayFormat, format) ? 'T' : '-';
        line += DxDevice_CheckDepthFormat(displayFormat, format) ? 'D' : '-';
        line += DxDevice_CheckRenderTargetTextureFormat(displayFormat, format) ? 'R' : '-';
        *text += line + "\r\n";
    }
}
