// The talk interpreter's costs on the recording backend (the layer's own
// work: scanning, speaker lines, tags, glyph measuring and queuing):
// - one pass laying out a page of 200 glyphs (a speaker line, five lines of
//   40 characters with a ruby, a colour tag and a comment, then "\k"), the
//   font loaded; goal under 2 ms;
// - the "@IF_GOTO@" label search through a 256 KB script of one- and
//   two-byte text whose label stands at its end; goal under 1 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/dx_device.h"
#include "gfx/font_manager.h"
#include "gfx/message_texture.h"
#include "platform/gpu/recording_backend.h"
#include "talk/recording_talk_engine.h"
#include "talk/talk_flow_tags.h"
#include "talk/talk_message_draw.h"
#include "talk/talk_test_font.h"

namespace {
std::string PageScript() {
    std::string script = "// The bench page.\r\nRio\r\n";
    // 40 visible characters a line.
    const char* lines[] = {
        "The \\@RUBY_S@<0,0>way\\@RUBY_E@<>road\\@RUBY_D@<0> of the fist is walked steps.",
        "\\@COLOR@<255,96,96,255>Red words\\@COLOR@<255,255,255,255> tell you what matters now",
        "Grip your fist, face the /* unseen */next bout today.",
        "Do not look back at the ones you lost ok",
        "Tomorrow the ring waits for both of us..",
    };
    for (const char* line : lines) script += std::string(line) + "\r\n";
    return script + "\\k";
}

void BM_TalkPagePass(benchmark::State& state) {
    GpuRecordingBackend gpu;
    Gpu_SetBackend(&gpu);
    DxDevice_Init();
    DxDevice_Create(DxDeviceRequest{});
    GlyphList_Build();
    std::unique_ptr<CBMFont> font = TalkTestFont();
    BMFontSlots[kTalkMessageFontSlot] = font.get();
    CMessageTexture page;
    page.Create(0, 1280, 512);
    RecordingTalkEngine engine;
    CD3DXTalkMessageDraw draw;
    const char names[] = "key,name,a,b\r\nRio,Rio,0,0\r\nKai,Kai,0,0\r\n";
    draw.Names().Parse(0, names, sizeof names - 1);
    draw.Attach(&engine, &page);
    std::string script = PageScript();
    TalkLayoutValues values;
    values.fontHeight = kTestFontHeight;
    values.rubyHeight = 12;
    values.emphasisHeight = 12;
    int64_t glyphs = 0;
    for (auto _ : state) {
        gpu.Forget();
        engine.calls.clear();
        draw.SetUp(script.data(), uint32_t(script.size()), values);
        draw.RunUntilStop();
        glyphs = 0;
        for (const int32_t width : page.widths) glyphs += width / kSingleAdvance;
        benchmark::DoNotOptimize(draw.StopCode());
    }
    state.counters["glyphs"] = double(glyphs);
    if (draw.StopCode() != kTalkStopPage) state.SkipWithError("the page did not end at its key wait");
    page.Release();
    GlyphList_Free();
    BMFontSlots[kTalkMessageFontSlot] = nullptr;
    DxDevice_Terminate();
    Gpu_SetBackend(nullptr);
}
BENCHMARK(BM_TalkPagePass)->Unit(benchmark::kMicrosecond);

void BM_TalkLabelSearch(benchmark::State& state) {
    constexpr size_t kScriptBytes = 256 * 1024;
    const std::string line = "Rio\r\nA line of text with \x83\x41\x83\x5C two-byte words: \"quoted\", \\k\r\n";
    std::string script;
    while (script.size() + line.size() < kScriptBytes - 16) script += line;
    script += ":\"last\"end";
    const char* found = nullptr;
    for (auto _ : state) {
        found = TalkLabel_Find(0, script.c_str(), "last");
        benchmark::DoNotOptimize(found);
    }
    if (std::string(found) != "end") state.SkipWithError("the label was not found");
}
BENCHMARK(BM_TalkLabelSearch)->Unit(benchmark::kMicrosecond);
}  // namespace
