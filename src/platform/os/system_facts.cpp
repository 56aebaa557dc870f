/*
 * Reads facts about the machine from text files in /sys and /proc and from uname. A file that
 * cannot be opened yields no lines, so a missing fact comes out empty without a check of its own.
 */
#include "platform/os/system_facts.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {
std::string FirstLine(const char* path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The value after "key" and its colon in a /proc file of "key : value" lines.
std::string ProcValue(const char* path, const char* key) {
    std::ifstream file(path);
    std::string line;
    const size_t keyLength = std::strlen(key);
    while (std::getline(file, line)) {
        // Compares only the start of the line, so key must be long enough to tell its line from
        // others.
        if (line.compare(0, keyLength, key) != 0) continue;
        const size_t colon = line.find(':', keyLength);
        if (colon == std::string::npos) continue;
        const size_t start = line.find_first_not_of(" \t", colon + 1);
        // The first match wins, which for /proc/cpuinfo, with its block per processor, is the
        // first processor.
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}
}  // namespace

std::string Os_SystemVendor() { return FirstLine("/sys/class/dmi/id/sys_vendor"); }
std::string Os_SystemModel() { return FirstLine("/sys/class/dmi/id/product_name"); }
std::string Os_ProcessorName() { return ProcValue("/proc/cpuinfo", "model name"); }

int64_t Os_PhysicalMemoryKb() {
    long long kilobytes = 0;
    // The value has a unit behind it, as in "16314532 kB"; the scan stops after the number. An
    // empty value converts nothing and gives 0.
    if (std::sscanf(ProcValue("/proc/meminfo", "MemTotal").c_str(), "%lld", &kilobytes) != 1) return 0;
    return kilobytes;
}

std::string Os_KernelDescription() {
    utsname name{};
    if (uname(&name) != 0) return {};
    return std::string(name.sysname) + " " + name.release + " " + name.version + " " + name.machine;
}
