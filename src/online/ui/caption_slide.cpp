#include "online/ui/caption_slide.h"

namespace {
NetCaptionSlideMaker g_maker = nullptr;
int32_t g_topLayer = 0;
}  // namespace

void NetCaptionSlide_SetMaker(NetCaptionSlideMaker maker) { g_maker = maker; }

std::unique_ptr<NetCaptionSlideBase> NetCaptionSlide_Make() { return g_maker ? g_maker() : nullptr; }

int32_t& NetCaption_TopLayerRef() { return g_topLayer; }

void NetCaption_ResetTopLayer() { g_topLayer = 0; }
