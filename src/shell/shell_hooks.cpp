/*
 * Joins the subsystems' hooks into one set for the shell. Shell_SetHooks checks the order against
 * the phase table, merges the service tables of all subsystems and installs the result in the
 * global hook variables; only then does it keep the order. Shell_RunPhase afterwards walks the
 * kept order's list for a phase and calls each subsystem's entry. A refused order comes back as a
 * sentence naming the problem, and an empty string means success.
 */
#include "shell/shell_hooks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <type_traits>

namespace {

// A row ties a phase to its list in ShellOrder and its entry in ShellHooks through member
// pointers, so checking, running and describing all work from the same table.
struct PhaseInfo {
    ShellPhase phase;
    // The part of the run the phase belongs to, and its own name.
    const char* part;
    const char* name;
    ShellHookList ShellOrder::*list;
    // One of the two is set: a phase whose entries answer nothing, or one
    // whose entries may fail.
    void (*ShellHooks::*run)();
    bool (*ShellHooks::*attempt)();
};

constexpr PhaseInfo kPhases[] = {
    {ShellPhase::StartDevice, "start-up", "start the device", &ShellOrder::startDevice, nullptr,
     &ShellHooks::startDevice},
    {ShellPhase::LoadGlobalResources, "start-up", "load the global resources", &ShellOrder::loadGlobalResources,
     &ShellHooks::loadGlobalResources, nullptr},
    {ShellPhase::FlushScreen, "each frame", "flush the screen", &ShellOrder::flushScreen, &ShellHooks::flushScreen,
     nullptr},
    {ShellPhase::FrameReleases, "each frame", "free the frame's temporaries", &ShellOrder::frameReleases,
     &ShellHooks::frameReleases, nullptr},
    {ShellPhase::ResetDevice, "device reset", "reset the device", &ShellOrder::resetDevice, nullptr,
     &ShellHooks::resetDevice},
    {ShellPhase::ReleaseGlobalResources, "shutdown", "release the global resources",
     &ShellOrder::releaseGlobalResources, &ShellHooks::releaseGlobalResources, nullptr},
    {ShellPhase::FreeGraphicsTemps, "shutdown", "free the graphics temporaries", &ShellOrder::freeGraphicsTemps,
     &ShellHooks::freeGraphicsTemps, nullptr},
    {ShellPhase::TeardownDevice, "shutdown", "tear down the device", &ShellOrder::teardownDevice,
     &ShellHooks::teardownDevice, nullptr},
    {ShellPhase::ReleaseInputDevices, "shutdown", "release the input devices", &ShellOrder::releaseInputDevices,
     &ShellHooks::releaseInputDevices, nullptr},
    {ShellPhase::ReleaseAchievements, "shutdown", "release the achievements", &ShellOrder::releaseAchievements,
     &ShellHooks::releaseAchievements, nullptr},
};

// Shell_RunPhase and Shell_PhaseIsEmpty index kPhases by the enum's value, so a row out of place
// would run another phase's list. This turns such a slip into a build error.
constexpr bool PhasesInEnumOrder() {
    for (int32_t i = 0; i < kShellPhaseCount; ++i)
        if (kPhases[i].phase != ShellPhase(i)) return false;
    return std::size(kPhases) == size_t(kShellPhaseCount);
}
static_assert(PhasesInEnumOrder(), "kPhases lists every phase in the enum's order");

ShellOrder g_order;

bool Fills(const ShellHooks& hooks, const PhaseInfo& phase) {
    return phase.run ? hooks.*phase.run != nullptr : hooks.*phase.attempt != nullptr;
}

// Compares addresses: an equal copy of a ShellHooks object does not count as listed.
bool Listed(const ShellHookList& list, const ShellHooks* hooks) {
    return std::find(list.begin(), list.end(), hooks) != list.end();
}

// The service tables hold nothing but function pointers, so a table reads as
// an array of words, one per entry, zero where the entry is empty.
template <typename Table>
auto EntryWords(const Table& table) {
    using Word = uintptr_t;
    static_assert(std::is_trivially_copyable_v<Table> && sizeof(void (*)()) == sizeof(Word) &&
                  sizeof(Table) % sizeof(Word) == 0);
    return std::bit_cast<std::array<Word, sizeof(Table) / sizeof(Word)>>(table);
}

template <typename Table>
bool IsEmpty(const Table& table) {
    for (uintptr_t word : EntryWords(table))
        if (word) return false;
    return true;
}

// Adds from's entries to into; false (into unchanged) when both fill one.
template <typename Table>
bool Merge(Table& into, const Table& from) {
    // Works on a copy of the words, so a clash found halfway leaves the table as it was. Words {A,
    // 0} and {0, B} give {A, B}; {A, 0} and {C, 0} clash, and so do two entries holding the same
    // function.
    auto words = EntryWords(into);
    const auto adding = EntryWords(from);
    for (size_t i = 0; i < words.size(); ++i) {
        if (!adding[i]) continue;
        if (words[i]) return false;
        words[i] = adding[i];
    }
    into = std::bit_cast<Table>(words);
    return true;
}

// Calls visit(name, a's table, b's table) for every service table.
template <typename A, typename B, typename Visit>
void ForEachServiceTable(A& a, B& b, Visit&& visit) {
    // A service table missing here is neither merged nor checked for clashes; InstallServices
    // needs a matching line for it to take effect.
    visit("start-up", a.startup, b.startup);
    visit("device start", a.direct3D, b.direct3D);
    visit("frame", a.frame, b.frame);
    visit("display", a.display, b.display);
    visit("play time", a.playTime, b.playTime);
    visit("scene switcher", a.sceneSwitcher, b.sceneSwitcher);
}

std::string CheckPhases(const ShellOrder& order) {
    for (const PhaseInfo& phase : kPhases) {
        const ShellHookList& list = order.*phase.list;
        for (const ShellHooks* hooks : list) {
            if (!Listed(order.subsystems, hooks))
                return std::string(hooks->name) + " acts in \"" + phase.name + "\" but is not a subsystem of the order";
            // Shell_RunPhase calls the entry without a null check, so a listed subsystem must fill
            // it.
            if (!Fills(*hooks, phase))
                return std::string(hooks->name) + " is listed in \"" + phase.name + "\" but does nothing there";
        }
        // The other direction: a filled entry left out of its phase's list would silently never
        // run.
        for (const ShellHooks* hooks : order.subsystems)
            if (Fills(*hooks, phase) && !Listed(list, hooks))
                return std::string(hooks->name) + " acts in \"" + phase.name + "\" but is not listed there";
    }
    return {};
}

// Replaces whole tables, so an entry no subsystem fills becomes empty even if it was set before.
void InstallServices(const ShellHooks& services) {
    g_StartupHooks = services.startup;
    g_Direct3DStartHooks = services.direct3D;
    g_FrameServices = services.frame;
    g_DisplayHooks = services.display;
    g_PlayTimeSaveHooks = services.playTime;
    g_SceneSwitcherHooks = services.sceneSwitcher;
}

std::string Names(const ShellHookList& list) {
    if (list.empty()) return "-";
    std::string names;
    for (const ShellHooks* hooks : list) names += (names.empty() ? "" : ", ") + std::string(hooks->name);
    return names;
}

// Pads the label to 34 characters so the values line up: the 16 of "reset the device" get 18
// spaces. A label of 34 or more still gets one.
std::string Row(const std::string& label, const std::string& value) {
    constexpr size_t kLabelWidth = 34;
    return "  " + label + std::string(label.size() < kLabelWidth ? kLabelWidth - label.size() : 1, ' ') + value +
           "\n";
}

}  // namespace

std::string Shell_SetHooks(const ShellOrder& order) {
    // Both checks come before anything is installed, so a refused order leaves the previous hooks
    // and order working.
    if (std::string problem = CheckPhases(order); !problem.empty()) return problem;
    ShellHooks merged;
    std::string clash;
    for (const ShellHooks* hooks : order.subsystems) {
        ForEachServiceTable(merged, *hooks, [&](const char* table, auto& into, const auto& from) {
            // Once a clash is found no further table is merged, so the message names the first
            // one.
            if (clash.empty() && !Merge(into, from))
                clash = std::string(hooks->name) + " fills a " + table + " service another subsystem fills";
        });
    }
    if (!clash.empty()) return clash;
    InstallServices(merged);
    // The order refers to the ShellHooks objects by pointer, so they must stay alive until another
    // order or Shell_ClearHooks replaces it. The merged service tables are copied and have no such
    // need.
    g_order = order;
    return {};
}

void Shell_ClearHooks() {
    g_order = ShellOrder{};
    InstallServices(ShellHooks{});
}

bool Shell_RunPhase(ShellPhase phase) {
    const PhaseInfo& info = kPhases[int32_t(phase)];
    // The list's order is the call order. The first failing attempt ends the phase: later
    // subsystems are not called, and earlier ones are not undone here. An empty list answers true.
    for (const ShellHooks* hooks : g_order.*info.list) {
        if (info.run) (hooks->*info.run)();
        else if (!(hooks->*info.attempt)()) return false;
    }
    return true;
}

bool Shell_PhaseIsEmpty(ShellPhase phase) { return (g_order.*kPhases[int32_t(phase)].list).empty(); }

std::string Shell_DescribeOrder() {
    std::string text;
    const char* part = "";
    for (const PhaseInfo& phase : kPhases) {
        // A heading is written when the part changes, which gives one per part because rows of the
        // same part stand together in kPhases.
        if (std::string(part) != phase.part) text += std::string(phase.part) + "\n";
        part = phase.part;
        text += Row(phase.name, Names(g_order.*phase.list));
    }
    text += "services\n";
    for (const ShellHooks* hooks : g_order.subsystems) {
        std::string tables;
        // The visitor takes tables in pairs, so the same object is passed twice and the second is
        // ignored.
        ForEachServiceTable(*hooks, *hooks, [&](const char* table, const auto& mine, const auto&) {
            if (!IsEmpty(mine)) tables += (tables.empty() ? "" : ", ") + std::string(table);
        });
        text += Row(hooks->name, tables.empty() ? "-" : tables);
    }
    return text;
}
