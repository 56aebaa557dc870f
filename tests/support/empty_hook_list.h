// The list of hook entries the running game may reach empty, each with the
// reason it stays empty (tests/game/empty_hooks.txt), and the empty entries
// a run's log names. The empty-hook test holds the demo and the --mode runs
// against the list, the online road test its processes.
//
// A list line is "file entry reason", sorted by file and entry; '#' lines
// are comments. A line that starts with the word "online" names an entry
// only the online menus and an online battle reach: the demo and the --mode
// runs never walk them, so they are not asked to reach it.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

struct EmptyHookReason {
    std::string reason;
    bool onlineOnly = false;
};
// The listed entries ("file entry") with their reasons.
using EmptyHookList = std::map<std::string, EmptyHookReason>;

// The list at `path`. A file that cannot be read, a line without its reason
// and a line out of order or twice each add a line to `faults`.
inline EmptyHookList EmptyHooks_ReadList(const std::filesystem::path& path, std::string& faults) {
    EmptyHookList list;
    std::ifstream file(path);
    if (!file) faults += "cannot read " + path.string() + "\n";
    std::string previous;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string where, entry, reason;
        words >> where;
        const bool onlineOnly = where == "online";
        if (onlineOnly) words >> where;
        words >> entry;
        std::getline(words >> std::ws, reason);
        const std::string key = where + " " + entry;
        if (reason.empty()) faults += "  no reason: " + line + "\n";
        if (key <= previous) faults += "  out of order or twice: " + line + "\n";
        previous = key;
        list[key] = {reason, onlineOnly};
    }
    return list;
}

// Adds the empty entries a run's log names ("hook: E is empty at F:L, ...")
// to `reached`, as "file entry".
inline void EmptyHooks_AddLogged(const std::filesystem::path& log, std::set<std::string>& reached) {
    std::ifstream file(log);
    const std::string head = "hook: ", middle = " is empty at ";
    for (std::string line; std::getline(file, line);) {
        if (line.compare(0, head.size(), head) != 0) continue;
        const size_t at = line.find(middle);
        if (at == std::string::npos) continue;
        const size_t colon = line.find(':', at + middle.size());
        if (colon == std::string::npos) continue;
        reached.insert(line.substr(at + middle.size(), colon - at - middle.size()) + " " +
                       line.substr(head.size(), at - head.size()));
    }
}
