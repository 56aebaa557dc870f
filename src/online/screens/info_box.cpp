/*
 * Pairs a description line, looked up by kind, row and variant, with a frame animation, and draws
 * both. Open builds the frame and fetches the first text, SetRow swaps the text alone, and the
 * caption function draws whatever the box then holds. The built flag decides whether there is a
 * frame to step, draw or release, so it has to change together with the animation manager.
 */
#include "online/screens/info_box.h"

#include "online/res/resource_record.h"
#include "online/ui/net_font.h"
#include "sprite/pani_anime_build.h"

namespace {

constexpr const char* kInfoBoxPattern = "network_info_3line";
constexpr const char* kPlayerInfoPatterns = "network_playerinfo%03d";
constexpr float kInfoBoxFrameSeconds = 3.0f / 60.0f;
constexpr int32_t kPlayerInfoFrameTime = 1;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// The online menus' shared pattern data; null until the record has loaded
// it (the frame is then empty).
CPaniData* SharedPattern() { return g_NetMenuRes.patMenu.loaded ? &g_NetMenuRes.patMenu.data : nullptr; }

// The frame animation shown at the screen's centre on the layer, drawn.
void DrawFrame(CPaniData_AnimeManager& animations, int32_t layer) {
    // Both classes name their animation "Window", which is why one lookup serves either manager.
    if (CPaniData_Anime* frame = animations.GetAnime(kNetInfoFrameAnime)) {
        frame->offsetX = kNetInfoFrameX;
        frame->offsetY = kNetInfoFrameY;
        frame->priority = layer;
        frame->visible = 1;
    }
    animations.Draw();
}

}  // namespace

NetAnimeLayer::NetAnimeLayer() { Reset(); }

NetAnimeLayer::~NetAnimeLayer() {
    ReleaseFrame();
    source.SetKind(0);
}

// ReleaseFrame has to come before Reset, which clears built and would turn a later release into a
// no-op. The source gets its kind before GetLine, because the line is looked up in that kind's
// table.
void NetAnimeLayer::Open(int32_t newKind, int32_t newRow, int32_t newVariant) {
    ReleaseFrame();
    source.SetKind(0);
    Reset();
    BuildFrame();
    kind = newKind;
    x = kNetInfoBoxX;
    y = kNetInfoBoxY;
    width = kNetInfoBoxWidth;
    row = newRow;
    variant = newVariant;
    source.SetKind(newKind);
    text = source.GetLine(newRow, newVariant);
}

void NetAnimeLayer::Reset() {
    kind = x = y = width = spare = 0;
    variant = row = 0;
    flags.fill(0);
    text = nullptr;
    source.SetKind(0);
    built = false;
}

void NetAnimeLayer::Close() {
    ReleaseFrame();
    source.SetKind(0);
    Reset();
}

// The text pointer is kept, so the caption can still be drawn, now without a frame.
void NetAnimeLayer::CloseFrame() {
    ReleaseFrame();
    source.SetKind(0);
}

// Looks in the table of the source's current kind. If the result is null, the caption function
// draws neither text nor frame.
void NetAnimeLayer::SetRow(int32_t newRow, int32_t newVariant) { text = source.GetLine(newRow, newVariant); }

void NetAnimeLayer::BuildFrame() {
    // A Reset forgets a built frame without letting it go; whatever the
    // manager still holds goes now, so it never keeps two "Window"s.
    animations.Release();
    CPaniData_Anime* frame = PaniAnime_CreateNamed(&animations, SharedPattern(), kNetInfoFrameAnime, 2);
    frame->AddFrame(kInfoBoxPattern, kInfoBoxFrameSeconds);
    frame->AddEndTag(0);
    built = true;
}

void NetAnimeLayer::ReleaseFrame() {
    if (!built) return;
    animations.Release();
    built = false;
}

void NetAnimeLayer::Update() {
    if (built) animations.Update();
}

void NetMenuWindow_DrawCaption(NetAnimeLayer& box, int32_t layer) {
    if (box.Hidden() || !box.text) return;
    NetFont_SetColour(kOpaqueWhite);
    NetFont_DrawTaggedText(kNetInfoTextX, kNetInfoTextY, box.text, layer + 2);
    // White is set again so that later text does not depend on what the tagged text did to the
    // colour.
    NetFont_SetColour(kOpaqueWhite);
    if (box.built) DrawFrame(box.animations, layer + 1);
}

// Releasing first keeps a repeated Build from adding a second "Window" to the manager.
void NetPlayerInfoFrame::Build() {
    Release();
    CPaniData_Anime* frame = PaniAnime_CreateNamed(&animations, SharedPattern(), kNetInfoFrameAnime, 1);
    PaniAnime_AddNumberedFrames(kPlayerInfoPatterns, frame, 0, 1, kPlayerInfoFrameTime);
    built = true;
}

void NetPlayerInfoFrame::Release() {
    if (built) animations.Release();
    built = false;
}

void NetPlayerInfoFrame::Draw(int32_t layer) {
    if (built) DrawFrame(animations, layer);
}
