// Reads a ".pat" image and draws every pattern it holds, morphing each
// towards the next, into a small draw list: what the fuzz target and the
// truncation sweep run over arbitrary bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/draw_list.h"
#include "sprite/pat_file.h"
#include "sprite/pattern_draw.h"

inline void PatExercise(const uint8_t* data, size_t size) {
    std::unique_ptr<PAniDataRecord> record(PAniData_ParseMemory(data, size, false));
    if (!record) return;
    DxDrawList list;
    DrawList_Init(&list, 4, 64);
    for (size_t n = 0; n < record->patterns.size(); ++n) {
        if (!record->patterns[n]) continue;
        PAniDrawCommand command;
        command.drawList = &list;
        command.layer = 1;
        command.pattern = int32_t(n);
        command.nextPattern = int32_t(n + 1);
        command.weight = 0.5f;
        command.morphMode = 2;
        command.patternValue = kPAniOutlineParts | kPAniPaletteTint;
        command.record = record.get();
        PAni_DrawPatternFlat(&command);
        DrawList_Reset(&list);
    }
    list.Release();
}
