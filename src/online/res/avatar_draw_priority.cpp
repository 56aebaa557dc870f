#include "online/res/avatar_draw_priority.h"

#include <algorithm>
#include <array>
#include <memory>

#include "files/csv_cell_table.h"
#include "files/dx_file.h"
#include "files/file_text.h"
#include "online/res/online_csv.h"

namespace {
// An offset past a screen's layers says nothing more; keeping it within
// them keeps the layer sums in range whatever the file holds.
constexpr int32_t kLargestOffset = 1000;

std::unique_ptr<std::array<int32_t, kNetAvatarDrawPriorities>> g_offsets;
}  // namespace

void NetAvatarDrawPriority_Load() {
    g_offsets.reset();
    // A game without the table draws every avatar on the plain layers; that
    // is not worth a line in the log.
    if (!DxFile_Exists(kNetAvatarDrawPriorityPath)) return;
    FileText file;
    if (!file.Load(kNetAvatarDrawPriorityPath)) return;
    g_offsets = std::make_unique<std::array<int32_t, kNetAvatarDrawPriorities>>();
    g_offsets->fill(0);
    const CsvCellTable table(file.Data(), file.Size());
    for (uint32_t row = 0; row < uint32_t(kNetAvatarDrawPriorities); ++row) {
        const char* text = table.GetCell(0, row);
        if (!text) break;
        (*g_offsets)[row] = std::clamp(NetCsv_LeadingInt(text), -kLargestOffset, kLargestOffset);
    }
}

int32_t NetAvatarDrawPriority_Get(int32_t chara) {
    if (!g_offsets || chara < 0 || chara >= kNetAvatarDrawPriorities) return 0;
    return (*g_offsets)[size_t(chara)];
}

void NetAvatarDrawPriority_Release() { g_offsets.reset(); }

bool NetAvatarDrawPriority_Loaded() { return g_offsets != nullptr; }
