#include "battle/hud/stock_timer_gauge_draw.h"

#include "battle/hud/cockpit.h"
#include "battle/hud/cockpit_portrait.h"
#include "chara/objects/stock_timer_gauge.h"
#include "gfx/draw_list.h"

namespace {

constexpr int32_t kLeftX = 430;
constexpr int32_t kRightX = 720;
constexpr int32_t kGaugeTopY = 96;
constexpr int32_t kPipStep = 10;
constexpr int32_t kPipW = 6;
constexpr int32_t kPipH = 16;
constexpr int32_t kPipSourceY = 240;
constexpr int32_t kGaugeBarDy = 19;
constexpr int32_t kGaugeBarW = 128;
constexpr int32_t kGaugeBarH = 5;
// The zone the bar marks: 18/27 .. 24/27 of the way along, whatever the
// maximum.
constexpr int32_t kZoneStart = 2304;
constexpr int32_t kZoneEnd = 3072;
constexpr uint32_t kPipColour = 0xFFE1E1E1u;
constexpr uint32_t kPipBlink = 0x787878u;
constexpr uint32_t kMarkerColour = 0xFFE1E100u;
constexpr uint32_t kFrameColour = 0xFFE1E1E1u;
constexpr uint32_t kZoneColour = 0xFF787878u;
constexpr uint32_t kRedFlashColour = 0xE1E10000u;
constexpr int32_t kWhiteBarFrames = 20;
constexpr int32_t kFlashMarkerFade = 45;
constexpr int32_t kFlashMarkerFrames = 60;
constexpr int32_t kRedFlashFrames = 30;

uint32_t GaugeColour(uint32_t rgb, float alpha) {
    const float a = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
    return uint32_t(a * 255.0f) << 24 | (rgb & 0xFFFFFFu);
}

class GaugePainter {
public:
    GaugePainter(DxDrawList* list, int32_t layer) : list_(list), layer_(layer) {}
    void Solid(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) const {
        DrawList_AddColorRect(list_, x, y, w, h, colour, colour, colour, colour, layer_, 1);
    }
    // The pip at sx of the sheet's pip row; the sheet lies at (atX, atY) of
    // the texture drawn from (the cockpit's atlas).
    void Pip(DxTexHandle sheet, int32_t atX, int32_t atY, int32_t x, int32_t y, int32_t sx, uint32_t second) const {
        if (sheet)
            DrawList_AddTexRect(list_, sheet, x, y, kPipW, kPipH, atX + sx, atY + kPipSourceY, kPipW, kPipH, kPipColour,
                                second, layer_, 1);
    }

private:
    DxDrawList* list_;
    int32_t layer_;
};

// The white marker where a flash started, fading over its last 15 frames.
void FlashMarker(const GaugePainter& paint, const CBtlPCGauge_StockTimer& g, int32_t x0, int32_t y) {
    const int32_t t = g.flashTimer;
    if (t >= kFlashMarkerFrames) return;
    const float alpha = t < kFlashMarkerFade ? 1.0f : 1.0f - float(t - kFlashMarkerFade) / 15.0f;
    paint.Solid(x0 + g.flashValue * kGaugeBarW / g.barMaximum - 2, y, 5, 5, GaugeColour(0xFFFFFF, alpha));
}

}  // namespace

CBtlPCGauge_StockTimer* BtlPcGauge_CreateStockTimer(CHARA_DATA& owner) {
    const CBattleCockpit* cockpit = BtlCockpit_Get();
    return new CBtlPCGauge_StockTimer(owner, (cockpit ? cockpit->baseLayer : 0) + 1);
}

void BtlPcGauge_DrawStockTimer(const CBtlPCGauge_StockTimer& g, const CBattleCockpit& cockpit) {
    if (!g.OwnerPlayer() || g.barMaximum <= 0) return;
    const GaugePainter paint(cockpit.drawList, g.layer);
    const int32_t x0 = (g.side == 0 ? kLeftX : kRightX) + g.xOffset;
    const int32_t y0 = kGaugeTopY - cockpit.SlideOffset() + g.yOffset;

    const DxTexHandle own = cockpit.portrait[size_t(g.side)] ? cockpit.portrait[size_t(g.side)]->texture : nullptr;
    int32_t atX = 0, atY = 0;
    const DxTexHandle sheet = own ? cockpit.atlas.Place(own, &atX, &atY) : nullptr;
    for (int32_t i = 0; i < g.pipCount; ++i) {
        int32_t sx = 0;
        uint32_t second = 0;
        if (i + g.used < g.pipCount) {
            sx = 8;
            // The last lit pips, those still pending, blink.
            if (i >= g.pipCount - g.pending - g.used) {
                sx = 16;
                second = (g.frameCounter / 2) % 2 != 0 ? 0 : kPipBlink;
            }
        }
        paint.Pip(sheet, atX, atY, x0 + kPipStep * i, y0, sx, second);
    }

    const int32_t y = y0 + kGaugeBarDy;
    if (g.markerFlag) paint.Solid(x0 + g.value * kGaugeBarW / g.barMaximum - 2, y, 5, 5, kMarkerColour);
    uint32_t frame = kFrameColour, zone = kZoneColour;
    const int32_t t = g.flashTimer;
    if (g.flashKind == CBtlPCGauge_StockTimer::kFlashWhite) {
        if (t < kWhiteBarFrames) paint.Solid(x0 - 1, y, kGaugeBarW + 2, kGaugeBarH, GaugeColour(0xE1E1E1, 1.0f - float(t) / 20.0f));
        FlashMarker(paint, g, x0, y);
    } else if (g.flashKind == CBtlPCGauge_StockTimer::kFlashRed) {
        if (t < kRedFlashFrames && (t / 3) % 2 == 0) frame = zone = kRedFlashColour;
        FlashMarker(paint, g, x0, y);
    }
    const int32_t zoneX = kZoneStart / g.barMaximum, zoneEnd = kZoneEnd / g.barMaximum;
    paint.Solid(x0 + zoneX, y, zoneEnd - zoneX, kGaugeBarH, zone);
    paint.Solid(x0 - 1, y, kGaugeBarW + 2, kGaugeBarH, 0xFF000000u);
    paint.Solid(x0 - 2, y0 + 18, kGaugeBarW + 4, 1, frame);
    paint.Solid(x0 - 2, y0 + 18, 1, 7, frame);
    paint.Solid(x0 + kGaugeBarW + 1, y0 + 18, 1, 7, frame);
    paint.Solid(x0 - 2, y0 + 24, kGaugeBarW + 4, 1, frame);
}
