#include "sprite/chara_light_draw.h"

void CharaLight_Draw(Kdx6DrawRequest* request, const CHARA_DATA* character, int timeOffset, int index,
                     uint8_t flag) {
    if (!request) return;
    CharaLightBlock block;
    CharaLight_Build(&block, character, timeOffset, index, flag);
    // The block lives for this draw only; the request must not keep it.
    CharaLightBlock* const own = request->light;
    request->light = &block;
    KDX6_DrawFrame(request);
    request->light = own;
}

void CharaLight_DrawPlain(const Kdx6DrawRequest& request) {
    Kdx6DrawRequest plain = request;
    plain.light = nullptr;
    KDX6_DrawFrame(&plain);
}
