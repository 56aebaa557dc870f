/*
 * Moves the debug switches between memory, an ini file and a settings page by way of one binding
 * table. The table is built during static initialisation and points into g_DebugView itself.
 * Loading and saving visit a radio group once, while the page conversions walk every button and
 * depend on the table's order. DebugView_Apply then carries the switches over to the overlay,
 * console and window state, which does not follow them by itself.
 */
#include "shell/debug_view.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "files/dx_file.h"
#include "files/ini_file.h"

// Must stay above g_bindingsBuilt: initialisers in one source file run in order of definition, and
// the table needs an object that is already constructed.
DebugViewSettings g_DebugView;
int32_t g_BtlAnnounceDisplayWord = 0;
DebugConsole g_DebugConsole;
int32_t g_DebugWindowShown = 0;

namespace {

constexpr const char* kDebugViewFolder = ".\\winsave";

using Kind = DebugViewControlKind;

void AddButton(int32_t id, const char* key, int32_t* value) {
    g_DebugView.bindings.push_back({Kind::Button, 0, id, key, value, 0});
}

// Consecutive control ids, the first one carrying the group's size.
void AddRadioGroup(int32_t firstId, int32_t size, const char* key, int32_t* value) {
    // Size 3 from id 1062 gives 1062, 1063 and 1064 with group sizes 3, 0 and 0, all sharing one
    // key and one value. The nonzero size marks where a group starts.
    for (int32_t i = 0; i < size; ++i)
        g_DebugView.bindings.push_back({Kind::Radio, i == 0 ? size : 0, firstId + i, key, value, 0});
}

// The bindings that load and save: every button and each group's first.
template <typename Visit>
void ForEachStored(Visit visit) {
    for (const DebugViewBinding& binding : g_DebugView.bindings) {
        // The kind has to be tested as well, because a button's group size is also 0.
        if (binding.skip || (binding.kind == Kind::Radio && binding.groupSize == 0)) continue;
        visit(binding);
    }
}

void ClearConsole() {
    // Counted even when stderr is no terminal and nothing gets wiped.
    ++g_DebugConsole.clears;
    // A terminal is wiped and its cursor sent home; a file or pipe keeps its text.
    if (isatty(STDERR_FILENO)) std::fputs("\x1b[2J\x1b[H", stderr);
}

}  // namespace

void DebugView_BuildBindings() {
    // Resetting first empties the old table, so a second call does not double the bindings. It
    // also discards any loaded values.
    g_DebugView = DebugViewSettings{};
    DebugViewSettings& s = g_DebugView;
    AddButton(1025, "m_bViewDebugWord", &s.m_bViewDebugWord);
    AddButton(1034, "m_bPcStatus2", &s.m_bPcStatus2);
    AddButton(1013, "m_bViewCharaVector", &s.m_bViewCharaVector);
    AddButton(1016, "m_bViewCameraPos", &s.m_bViewCameraPos);
    AddButton(1011, "m_bViewConsole", &s.m_bViewConsole);
    AddButton(1012, "m_bViewMouseGrid", &s.m_bViewMouseGrid);
    AddButton(1015, "m_bViewDebugWindow", &s.m_bViewDebugWindow);
    AddButton(1017, "m_bViewCommandKeyBuf", &s.m_bViewCommandKeyBuf);
    AddButton(1020, "m_bViewStopList", &s.m_bViewStopList);
    AddButton(1018, "m_bViewTUG", &s.m_bViewTUG);
    AddButton(1021, "m_bIfConsoleView", &s.m_bIfConsoleView);
    AddButton(1022, "m_bViewAppTimer", &s.m_bViewAppTimer);
    AddButton(1019, "m_bViewMemory", &s.m_bViewMemory);
    AddButton(1028, "m_bViewRoundInfo", &s.m_bViewRoundInfo);
    AddButton(1035, "m_bViewBoundBar", &s.m_bViewBoundBar);
    AddButton(1023, "m_bViewUseSkill", &s.m_bViewUseSkill);
    AddButton(1024, "m_bViewDamSkill", &s.m_bViewDamSkill);
    AddButton(1026, "m_bViewCOM", &s.m_bViewCOM);
    AddButton(1029, "m_bViewPointInfo", &s.m_bViewPointInfo);
    AddButton(131, "m_bViewReplayInfo", &s.m_bViewReplayInfo);
    AddButton(1027, "m_bSkiilLogCheck", &s.m_bSkiilLogCheck);
    AddButton(1032, "m_bSkiilLogCheck", &s.m_bSkiilLogCheck2);
    AddButton(1033, "m_bForceComboPointMin", &s.m_bForceComboPointMin);
    // The buttons of a group must stay next to each other in the table, since their index is
    // counted from their position.
    AddRadioGroup(1078, 6, "m_iViewObject", &s.m_iViewObject);
    AddRadioGroup(1062, 3, "m_iViewKordex", &s.m_iViewKordex);
    AddRadioGroup(1065, 4, "m_iViewCharaStatus", &s.m_iViewCharaStatus);
    AddRadioGroup(1069, 4, "m_iBg99Color", &s.m_iBg99Color);
    AddRadioGroup(1073, 2, "m_iChuteType", &s.m_iChuteType);
    AddButton(1010, "m_bFreePlay", &s.m_bFreePlay);
    AddButton(1030, "m_bCardAdvertise", &s.m_bCardAdvertise);
    AddButton(1031, "m_bAcCloseTime", &s.m_bAcCloseTime);
}

// Swapping with an empty vector gives the memory back, which clear() need not do. The switches
// keep their values, but loading, saving and the page conversions then find nothing to visit.
void DebugView_FreeBindings() { std::vector<DebugViewBinding>().swap(g_DebugView.bindings); }

namespace {
// The table is there before anything reads the switches.
[[maybe_unused]] const bool g_bindingsBuilt = (DebugView_BuildBindings(), true);
}  // namespace

void DebugView_Load() {
    // Most runs have no such file: that is no failed load to log.
    CIniFile ini;
    // A missing or unreadable file leaves the current values alone.
    if (!DxFile_Exists(kDebugViewFile) || !ini.Load(kDebugViewFile)) return;
    ForEachStored([&ini](const DebugViewBinding& binding) {
        // A missing key or text that is no number gives 0, even for m_iChuteType, which starts at
        // 1.
        const char* value = ini.GetValue(kDebugViewSection, binding.key);
        *binding.value = value ? std::atoi(value) : 0;
    });
}

void DebugView_Save() {
    // A first save may come before anything else made the save folder.
    DxFile_MakeDirectories(kDebugViewFolder);
    CIniFile ini;
    // When the file cannot be opened the save is dropped without a report; the switches stay in
    // effect for this run.
    if (!ini.OpenForWrite(kDebugViewFile)) return;
    ForEachStored([&ini](const DebugViewBinding& binding) {
        ini.WriteInt(kDebugViewSection, binding.key, *binding.value);
    });
}

int32_t DebugViewControls::Get(int32_t id) const {
    for (const auto& [control, value] : checked)
        if (control == id) return value;
    // A control that was never set counts as unchecked.
    return 0;
}

// Replaces an existing entry instead of appending, because Get returns the first match and would
// keep giving the old value.
void DebugViewControls::Set(int32_t id, int32_t value) {
    for (auto& [control, old] : checked)
        if (control == id) {
            old = value;
            return;
        }
    checked.emplace_back(id, value);
}

void DebugView_WriteControls(DebugViewControls* controls) {
    // Carried from one binding to the next and restarted at each group's first button. With
    // m_iViewKordex at 1, controls 1062, 1063 and 1064 become 0, 1 and 0.
    int32_t index = 0;
    for (const DebugViewBinding& binding : g_DebugView.bindings) {
        if (binding.kind == Kind::Button) {
            controls->Set(binding.controlId, *binding.value != 0 ? 1 : 0);
            continue;
        }
        if (binding.groupSize > 0) index = 0;
        controls->Set(binding.controlId, *binding.value == index ? 1 : 0);
        ++index;
    }
}

void DebugView_ReadControls(const DebugViewControls& controls) {
    int32_t index = 0;
    for (const DebugViewBinding& binding : g_DebugView.bindings) {
        if (binding.kind == Kind::Button) {
            *binding.value = controls.Get(binding.controlId) != 0 ? 1 : 0;
            continue;
        }
        if (binding.groupSize > 0) index = 0;
        // Written only for a checked button, so a group without one keeps its value. If several
        // are checked, the last in table order wins.
        if (controls.Get(binding.controlId)) *binding.value = index;
        ++index;
    }
}

void DebugView_Apply(const DebugViewControls* page) {
    g_BtlAnnounceDisplayWord = g_DebugView.m_iViewKordex;
    const bool wanted = g_DebugView.m_bViewConsole != 0;
    // Without a console the switch is still stored, but the shown state does not change.
    if (g_DebugConsole.exists && wanted != g_DebugConsole.shown) g_DebugConsole.shown = wanted;
    // The clear box has no binding, so it acts once and is never saved.
    if (page && page->Get(kDebugViewClearConsoleControl)) ClearConsole();
    g_DebugWindowShown = g_DebugView.m_bViewDebugWindow != 0 ? 1 : 0;
}

void DebugView_LoadAndApply() {
    DebugView_Load();
    DebugView_Apply(nullptr);
}

void DebugView_Accept(const DebugViewControls& controls) {
    // Reading comes first because applying and saving both work from g_DebugView.
    DebugView_ReadControls(controls);
    DebugView_Apply(&controls);
    DebugView_Save();
}
