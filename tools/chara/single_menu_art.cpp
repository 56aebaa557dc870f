#include "single_menu_art.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "sprite/pat_writer.h"

namespace {
constexpr int32_t kPage = 256;
// Where the standing picture stands, from the screen's centre: 455 pixels
// tall with its feet at y 305 beside the grid (centred on x -430) and at
// y 345 beside the mode list (centred on x 40).
constexpr float kStandingHeight = 455.0f;
struct Stand {
    int32_t centreX, feetY;
};
constexpr Stand kStands[2] = {{-430, 305}, {40, 345}};
constexpr int32_t kIconSize = 150;
// The main menu's navigator stands right of the caption, 540 pixels tall
// with its feet 30 pixels above the screen's bottom edge.
constexpr float kNaviHeight = 540.0f;
constexpr int32_t kNaviCentreX = 400, kNaviFeetY = 330;
constexpr int32_t kNaviFrames = 6;
constexpr int32_t kIconFrames = 5;
constexpr uint32_t kIconHiddenTint = 0x303848u;
// The online picture stands between the top menu's list and the fighter
// pair beside it, 460 pixels tall with its feet just above the help box
// (y 210 from the screen's centre), centred on x 20.
constexpr float kOnlineHeight = 460.0f;
constexpr int32_t kOnlineCentreX = 20, kOnlineFeetY = 210;
// Each frame: its number, how far right of the resting place it stands,
// how much larger it is and its opacity.
struct OnlineFrame {
    int32_t number, shift;
    float grow;
    uint32_t alpha;
};
constexpr OnlineFrame kOnlineFrames[] = {
    {0, 0, 1.00f, 255},   {1, 8, 1.01f, 255},    {2, 16, 1.02f, 255},  {100, 24, 1.03f, 255},
    {111, 16, 1.02f, 255}, {112, 8, 1.01f, 255}, {400, -120, 1.0f, 80}, {411, -60, 1.0f, 160},
    {412, -20, 1.0f, 230}, {301, -40, 1.0f, 160}, {302, -100, 1.0f, 80},
};

void AddPattern(PatFileDesc& desc, const std::string& name, const std::vector<PAniPartRef>& refs) {
    PatPatternDesc pattern{int32_t(desc.patterns.size()), name, {}};
    for (size_t slot = 0; slot < refs.size(); ++slot) pattern.refs.push_back({int32_t(slot), refs[slot]});
    desc.patterns.push_back(pattern);
}

// The picture cut in tiles; the refs drawing it whole at `zoom` with its
// top-left corner at (left, top).
struct Tiles {
    std::vector<std::pair<int32_t, std::pair<int32_t, int32_t>>> parts;  // part, tile's corner in the picture
    std::vector<PAniPartRef> At(float left, float top, float zoom) const {
        std::vector<PAniPartRef> refs;
        for (const auto& [part, corner] : parts) {
            PAniPartRef ref;
            ref.partNumber = part;
            ref.x = int32_t(left + float(corner.first) * zoom);
            ref.y = int32_t(top + float(corner.second) * zoom);
            ref.zoomX = ref.zoomY = zoom;
            refs.push_back(ref);
        }
        return refs;
    }
};

Tiles AddTiles(PatFileDesc& desc, const ImagePixels& picture) {
    Tiles tiles;
    for (int32_t y = 0; y < picture.height; y += kPage)
        for (int32_t x = 0; x < picture.width; x += kPage)
            tiles.parts.push_back({PatternArt_AddTile(desc, picture, x, y, std::min(kPage, picture.width - x),
                                           std::min(kPage, picture.height - y)),
                                   {x, y}});
    return tiles;
}

std::string FaceName(int number, int view) {
    char text[32];
    std::snprintf(text, sizeof text, "face_sp%03d_%03d", number, view);
    return text;
}
}  // namespace

// One 256 x 256 page from the picture's square at (x0, y0) (clear beyond
// the picture), and a part cutting all of it anchored at its top-left.
int32_t PatternArt_AddTile(PatFileDesc& desc, const ImagePixels& picture, int32_t x0, int32_t y0, int32_t w, int32_t h) {
    PatPageDesc page;
    page.number = int32_t(desc.pages.size());
    page.name = "tile" + std::to_string(page.number);
    page.width = page.height = kPage;
    page.bgra.assign(size_t(kPage) * kPage * 4, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = picture.argb[size_t(y0 + y) * size_t(picture.width) + size_t(x0 + x)];
            uint8_t* out = &page.bgra[(size_t(y) * kPage + size_t(x)) * 4];
            out[0] = uint8_t(p);
            out[1] = uint8_t(p >> 8);
            out[2] = uint8_t(p >> 16);
            out[3] = uint8_t(p >> 24);
        }
    desc.pages.push_back(page);
    PatPartDesc part;
    part.number = int32_t(desc.parts.size());
    part.part.page = page.number;
    part.part.width = part.part.size[0] = w;
    part.part.height = part.part.size[1] = h;
    desc.parts.push_back(part);
    return part.number;
}

std::vector<uint8_t> SingleMenuArt_Paint(int number, const std::string& name, const ImagePixels& standing,
                                         const ImagePixels& selectFace) {
    PatFileDesc desc;
    if (standing.height > 0) {
        const Tiles tiles = AddTiles(desc, standing);
        const float zoom = kStandingHeight / float(standing.height);
        for (int32_t view = 0; view < 2; ++view) {
            const float left = float(kStands[view].centreX) - float(standing.width) * zoom / 2.0f;
            const float top = float(kStands[view].feetY) - kStandingHeight;
            AddPattern(desc, FaceName(number, view), tiles.At(left, top, zoom));
        }
    }
    if (selectFace.width >= kPage && selectFace.height >= kPage) {
        // The top of the select face (its head and shoulders), shrunk to
        // the grid's cell and centred on it.
        const int32_t icon = PatternArt_AddTile(desc, selectFace, 0, 0, kPage, kPage);
        desc.parts[size_t(icon)].part.size[0] = desc.parts[size_t(icon)].part.size[1] = kIconSize;
        desc.parts[size_t(icon)].part.centreX = desc.parts[size_t(icon)].part.centreY = kIconSize / 2;
        for (int32_t frame = 0; frame < kIconFrames; ++frame) {
            PAniPartRef ref;
            ref.partNumber = icon;
            const uint32_t alpha = uint32_t(255 * (frame + 1) / kIconFrames);
            ref.colour = alpha << 24 | 0xFFFFFFu;
            char frameName[16];
            std::snprintf(frameName, sizeof frameName, "_%03d", frame);
            AddPattern(desc, "sp_icon_" + name + frameName, {ref});
            ref.colour = alpha << 24 | kIconHiddenTint;
            AddPattern(desc, "sp_icon_" + name + frameName + "h", {ref});
        }
    }
    return PatFile_Write(desc);
}

std::vector<uint8_t> MenuNavigatorArt_Paint(const std::map<int, ImagePixels>& faces) {
    PatFileDesc desc;
    // Each face cut once; the frames pick them in turn, the calm face
    // between the others.
    // The faces look right, as a talk's left speaker; the navigator stands
    // right of the list and looks back at it.
    std::map<int, ImagePixels> mirrored;
    std::map<int, Tiles> tiles;
    for (const auto& [face, picture] : faces) {
        if (picture.height <= 0) continue;
        ImagePixels& flipped = mirrored[face] = picture;
        for (int32_t y = 0; y < picture.height; ++y)
            std::reverse(flipped.argb.begin() + ptrdiff_t(y) * picture.width,
                         flipped.argb.begin() + ptrdiff_t(y + 1) * picture.width);
        tiles[face] = AddTiles(desc, flipped);
    }
    if (tiles.empty()) return PatFile_Write(desc);
    std::vector<int> others;
    for (const auto& [face, cut] : tiles) others.push_back(face);
    const int calm = others.front();
    others.erase(others.begin());
    if (others.empty()) others.push_back(calm);
    std::vector<int> order;
    for (int32_t frame = 0; frame < kNaviFrames; ++frame)
        order.push_back(frame % 2 == 0 ? calm : others[size_t(frame / 2) % others.size()]);
    for (int32_t frame = 0; frame < kNaviFrames; ++frame) {
        const ImagePixels& picture = mirrored.at(order[size_t(frame)]);
        const float zoom = kNaviHeight / float(picture.height);
        const float left = float(kNaviCentreX) - float(picture.width) * zoom / 2.0f;
        char name[16];
        std::snprintf(name, sizeof name, "menucha%03d", frame);
        AddPattern(desc, name, tiles[order[size_t(frame)]].At(left, float(kNaviFeetY) - kNaviHeight, zoom));
        // The announcer menu's picture of the character: the calm face.
        if (frame == 0) AddPattern(desc, "menu_preview000", tiles[calm].At(left, float(kNaviFeetY) - kNaviHeight, zoom));
    }
    return PatFile_Write(desc);
}

std::vector<uint8_t> OnlinePictureArt_Paint(const ImagePixels& standing) {
    PatFileDesc desc;
    if (standing.height <= 0) return PatFile_Write(desc);
    const Tiles tiles = AddTiles(desc, standing);
    for (const OnlineFrame& frame : kOnlineFrames) {
        // Grown about the feet, so the fighter stays on the floor.
        const float height = kOnlineHeight * frame.grow;
        const float zoom = height / float(standing.height);
        const float left = float(kOnlineCentreX + frame.shift) - float(standing.width) * zoom / 2.0f;
        std::vector<PAniPartRef> refs = tiles.At(left, float(kOnlineFeetY) - height, zoom);
        for (PAniPartRef& ref : refs) ref.colour = frame.alpha << 24 | 0xFFFFFFu;
        char name[16];
        std::snprintf(name, sizeof name, "face_net%03d", frame.number);
        AddPattern(desc, name, refs);
    }
    return PatFile_Write(desc);
}
