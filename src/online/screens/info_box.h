// The three-line box under the online menus' lists that describes the
// highlighted entry (NetAnimeLayer), and the plain frame the player lists
// draw behind their rows (NetPlayerInfoFrame).
//
// Both frames are one-frame animations "Window" built over the online menus'
// shared pattern data (the resource record's network00.pat), drawn with the
// animation's origin at the screen's centre: "network_info_3line" for the
// box, "network_playerinfo000" for the player frame. Without that data
// loaded the frames are empty and only the box's text is drawn.
//
// The box's text points into the record's menu-info tables (not owned); an
// owner that lets the record release them closes the box first.
#pragma once
#include <array>
#include <cstdint>

#include "online/screens/menu_info_text.h"
#include "sprite/pani_anime.h"

constexpr const char* kNetInfoFrameAnime = "Window";
constexpr int32_t kNetInfoBoxX = 80, kNetInfoBoxY = 504, kNetInfoBoxWidth = 650;
constexpr int32_t kNetInfoTextX = 210, kNetInfoTextY = 605;
constexpr int32_t kNetInfoFrameX = 640, kNetInfoFrameY = 360;
constexpr int32_t kNetInfoHiddenFlag = 3;

class NetAnimeLayer {
public:
    NetAnimeLayer();
    ~NetAnimeLayer();
    NetAnimeLayer(const NetAnimeLayer&) = delete;
    NetAnimeLayer& operator=(const NetAnimeLayer&) = delete;

    // A fresh frame and the description of the row of the kind's table.
    void Open(int32_t newKind, int32_t newRow, int32_t newVariant);
    // Every field back to 0 and no text; the frame is not let go (only
    // forgotten: call ReleaseFrame first while it is built).
    void Reset();
    // Lets the frame go, then Reset.
    void Close();
    // Lets the frame go and sets the text source's kind to 0; the rest stays.
    void CloseFrame();
    // The description of another row (row and variant are not kept).
    void SetRow(int32_t newRow, int32_t newVariant);
    void SetHidden(bool hidden) { flags[kNetInfoHiddenFlag] = hidden ? 1 : 0; }
    bool Hidden() const { return flags[kNetInfoHiddenFlag] != 0; }
    void ClearText() { text = nullptr; }
    void BuildFrame();
    void ReleaseFrame();
    void Update();

    int32_t kind = 0;
    int32_t x = 0, y = 0, width = 0;
    int32_t spare = 0;
    int32_t variant = 0;
    int32_t row = 0;
    std::array<uint8_t, 4> flags{};
    const char* text = nullptr;
    NetMenuInfoText source;
    CPaniData_AnimeManager animations;
    bool built = false;
};

// The box's text in opaque white at (210, 605) on layer + 2 and its frame on
// layer + 1; nothing while the box is hidden or has no text.
void NetMenuWindow_DrawCaption(NetAnimeLayer& box, int32_t layer);

class NetPlayerInfoFrame {
public:
    NetPlayerInfoFrame() = default;
    ~NetPlayerInfoFrame() { Release(); }
    NetPlayerInfoFrame(const NetPlayerInfoFrame&) = delete;
    NetPlayerInfoFrame& operator=(const NetPlayerInfoFrame&) = delete;

    void Build();
    void Release();
    // The frame centred on the screen on the layer, when built.
    void Draw(int32_t layer);

    CPaniData_AnimeManager animations;
    bool built = false;
};
