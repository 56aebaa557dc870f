/*
 * Turns a fighter's patterns into a move table and writes it as a CSV file from the debug menu.
 * Filling the page gives each named character an item; deciding one runs its handler, which
 * exports that character and rewrites the label with the outcome. The export loads the patterns,
 * converts them frame by frame, releases them and then drives the shared frame-data writer.
 */
#include "boot/debug_frame_data.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "boot/boot_services.h"
#include "boot/debug_chara_set.h"
#include "platform/os/folders.h"
#include "shell/debug_menu.h"
#include "shell/hook_call.h"
#include "sprite/chara_data_set.h"

namespace {

constexpr uint8_t kAirbornePosture = 1;
// The data holds no guard stun of its own: the advantage on guard shows
// "--".
constexpr int32_t kNoGuardStun = -1;
constexpr int32_t kNoRecoveryTime = -1;

// Command ids of the export items: the first plus the character index.
constexpr int32_t kFrameDataCommand = 1000;
// Bounds both the command ids, 1000 to 1039, and the label array indexed by character.
constexpr int32_t kCharaLimit = 40;
constexpr int32_t kNameSize = 64;
// Where the items stand: the first one this far right, each one this far
// below the one before (the header is above them).
constexpr int32_t kItemsLeft = 64;
constexpr int32_t kItemSpacing = 28;

// The box slots may be null; one that is filled is enough.
bool FrameIsActive(const Kdx6Frame& frame) {
    if (!frame.at) return false;
    for (const auto& box : frame.attackBoxes)
        if (box) return true;
    return false;
}

FrameDataElement ElementOf(const Kdx6AtRecord& at) {
    FrameDataElement element;
    element.secondFlag = 1;
    element.damage = at.at;
    element.meterGain = at.ca;
    element.guardFlags = at.guard;
    element.hitStun = at.ab;
    element.guardStun = kNoGuardStun;
    // With sp 0 the element keeps its default correction fields.
    if (at.sp != 0) {
        element.correctionKind = 1;
        element.correctionValue = at.sp;
    }
    element.recoveryTime = kNoRecoveryTime;
    return element;
}

// Walks the frames once, adding a phase and a posture entry for each frame with its duration, and
// an element where an active run begins. Activity 0, 1, 1, 0, 1 gives two elements, from the
// second and fifth frames.
FrameDataMove MoveOf(const Kdx6Pattern& pattern) {
    FrameDataMove move;
    move.name = pattern.name.empty() ? pattern.title : pattern.name;
    bool wasActive = false;
    for (const auto& frame : pattern.frames) {
        // A null slot adds nothing and leaves wasActive alone, so it does not split a run of
        // active frames.
        if (!frame) continue;
        const bool active = FrameIsActive(*frame);
        const int32_t frames = frame->display.duration;
        move.phases.push_back({active ? 1 : 0, frames});
        const bool airborne = frame->as && frame->as->ss == kAirbornePosture;
        move.postures.push_back({airborne ? 1 : 0, frames});
        // The attack record cannot be null here, since an active frame must have one.
        if (active && !wasActive) move.elements.push_back(ElementOf(*frame->at));
        wasActive = active;
    }
    return move;
}

// The labels and characters of the export items, kept while the menu shows
// them.
struct ExportItems {
    // The menu items hold bare pointers into these strings, so the array has to outlive the page.
    std::array<std::string, kCharaLimit> labels;
};
ExportItems& Items() {
    static ExportItems items;
    return items;
}

// False when the service is empty, the table has no name for the character, or the name is blank.
bool CharaShortName(int32_t chara, char (&name)[kNameSize]) {
    return Hook_Ask(g_BootServices.battle.copyCharaShortName, static_cast<const char*>(nullptr), chara, name,
                    kNameSize) != nullptr &&
           name[0] != '\0';
}

std::string ExportLabel(const char* name) {
    std::string label = std::string("FRAME DATA ") + name;
    // toupper needs a value in the unsigned char range; a negative char would be undefined
    // behaviour.
    for (char& c : label) c = char(std::toupper(static_cast<unsigned char>(c)));
    return label;
}

// A handler runs each frame until it clears the pending command; this one
// is done in one.
void ExportItem(int32_t index) {
    DebugMenu_ClearPending();
    DebugMenuItem& item = g_DebugMenuItems[0][index];
    // The character comes from the id, not the slot, because nameless characters are skipped: id
    // 1007 is character 7 even if it stands in slot 5.
    const int32_t chara = item.id - kFrameDataCommand;
    char name[kNameSize] = {};
    if (!CharaShortName(chara, name)) return;
    std::string& label = Items().labels[size_t(chara)];
    label = ExportLabel(name) + (DebugFrameData_Export(chara) ? " -> FrameData/" + std::string(name) + ".csv"
                                                              : " (could not be written)");
    // The longer text may have moved the string's buffer, so the item's pointer is taken again.
    item.label = label.c_str();
}

}  // namespace

void FrameData_MovesFromPatterns(const Kdx6PatternList& patterns, FrameDataMoveList* out) {
    out->moves.clear();
    for (const auto& pattern : patterns.patterns)
        if (pattern && !pattern->frames.empty()) out->moves.push_back(MoveOf(*pattern));
}

// Returns false before touching the writer when the name or the patterns are missing.
bool DebugFrameData_Export(int32_t chara) {
    char name[kNameSize] = {};
    if (!CharaShortName(chara, name)) return false;
    CCharaDataSet* set = DebugCharaSet_Load(name);
    if (!set) return false;
    FrameDataMoveList list;
    list.charaIndex = chara;
    list.charaName = name;
    FrameData_MovesFromPatterns(*set->data.patterns, &list);
    DebugCharaSet_Release();

    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(Os_UserFolder()) / "FrameData";
    std::filesystem::create_directories(folder, error);
    // The writer is shared state, so it is closed before it gets a new file name, list and
    // columns.
    FrameData_Close();
    FrameData_SetFileName((folder / (std::string(name) + ".csv")).string().c_str());
    FrameData_SetMoveList(&list);
    FrameData_ClearColumns();
    for (int32_t column = 0; column < kFdColumnCount; ++column) FrameData_AddColumn(column);
    // The steps stop at the first failure; the close below runs either way.
    const bool written = FrameData_Open() == 1 && FrameData_WriteHeader() != 0 && FrameData_WriteAll() != 0;
    FrameData_Close();
    // The list is local to this function, so its address is withdrawn before returning.
    FrameData_SetMoveList(nullptr);
    return written;
}

void DebugFrameData_FillItems() {
    DebugMenuItem* page = g_DebugMenuItems[0];
    int32_t slot = 0;
    // Stops one short of the page size to keep a slot for the empty item that ends the list.
    for (int32_t chara = 0; chara < kCharaLimit && slot < kDebugMenuPageItems - 1; ++chara) {
        char name[kNameSize] = {};
        // A skipped character does not advance slot, so the items stay contiguous.
        if (!CharaShortName(chara, name)) continue;
        std::string& label = Items().labels[size_t(chara)];
        label = ExportLabel(name);
        page[slot] = DebugMenuItem{slot == 0 ? kItemsLeft : 0, kItemSpacing, kFrameDataCommand + chara, label.c_str(),
                                   ExportItem};
        ++slot;
    }
    page[slot] = DebugMenuItem{};
}
