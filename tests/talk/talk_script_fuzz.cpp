// libFuzzer entry: any bytes as a talk script. The first byte picks what the
// engine answers (bit 0: a text table with entries 0-3, bits 1-2: the branch
// value 0-3) and whether the speaker-name table is loaded (bit 3); the rest
// is the script. The scanners (tag items, label search, message length) run
// over it, then the interpreter lays it out pass by pass into a message page
// on the recording device, clearing the page at each page end, as the
// engine would, until the script ends or 64 passes ran.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/dx_device.h"
#include "gfx/dx_texture.h"
#include "gfx/font_manager.h"
#include "gfx/message_texture.h"
#include "platform/gpu/recording_backend.h"
#include "recording_talk_engine.h"
#include "talk/talk_flow_tags.h"
#include "talk/talk_message_draw.h"
#include "talk/talk_tag_items.h"
#include "talk_test_font.h"

namespace {
constexpr int32_t kPasses = 64;

struct Stage {
    GpuRecordingBackend gpu;
    std::unique_ptr<CBMFont> font = TalkTestFont();
    CMessageTexture page;

    Stage() {
        Gpu_SetBackend(&gpu);
        DxDevice_Init();
        DxDeviceRequest request;
        request.width = 1280;
        request.height = 720;
        DxDevice_Create(request);
        BMFontSlots[kTalkMessageFontSlot] = font.get();
        GlyphList_Build();
        page.Create(0, 1280, 512);
    }
    // Torn down at exit, before the leak check looks.
    ~Stage() {
        page.Release();
        GlyphList_Free();
        BMFontSlots[kTalkMessageFontSlot] = nullptr;
        DxDevice_Terminate();
        DxLostRes_DeleteAll();
        Gpu_SetBackend(nullptr);
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

void Scan(const char* text) {
    char item[kTalkItemMax + 1];
    TalkTagItems items(0, const_cast<char*>(text));
    items.Int(false);
    items.Str(item, sizeof item, false);
    items.Int(true);
    items.End();
    TalkLabel_Find(0, text, "L");
    TalkMessage_Length(0, text);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Stage& stage = TheStage();
    stage.gpu.Forget();
    const uint8_t pick = data[0];
    std::vector<char> script(reinterpret_cast<const char*>(data) + 1, reinterpret_cast<const char*>(data) + size);
    script.push_back(0);
    Scan(script.data());

    RecordingTalkEngine engine;
    engine.textTable = (pick & 1) != 0;
    for (int32_t id = 0; id < 4; ++id) engine.texts[id] = {"Rio", "Replaced \\k text " + std::to_string(id)};
    engine.branch = (pick >> 1) & 3;
    CD3DXTalkMessageDraw draw;
    if (pick & 8) {
        static const char kNames[] = "key,name,a,b\r\nRio,Rio,1,2\r\nK\x83\x5C,N,0,0\r\n";
        draw.Names().Parse(0, kNames, sizeof kNames - 1);
    }
    draw.Attach(&engine, &stage.page);
    TalkLayoutValues values;
    values.fontHeight = kTestFontHeight;
    values.rubyHeight = 12;
    values.emphasisHeight = 12;
    draw.SetUp(script.data(), uint32_t(script.size() - 1), values);
    for (int32_t pass = 0; pass < kPasses; ++pass) {
        draw.RunUntilStop();
        if (draw.StopCode() == kTalkStopEnd) break;
        if (draw.StopCode() == kTalkStopPage) draw.ResetPage();
    }
    return 0;
}
