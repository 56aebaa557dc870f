#include "files/system_info.h"

#include <sys/utsname.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {
std::atomic<SystemDisplayInfoProvider> g_displayProvider{nullptr};

bool Put(char* out, const std::string& text) {
    std::memset(out, 0, kSystemInfoTextSize);
    if (text.empty()) return false;
    std::strncpy(out, text.c_str(), kSystemInfoTextSize - 1);
    return true;
}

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
        if (line.compare(0, keyLength, key) != 0) continue;
        const size_t colon = line.find(':', keyLength);
        if (colon == std::string::npos) continue;
        const size_t start = line.find_first_not_of(" \t", colon + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

bool DisplayField(char* out, const char* SystemDisplayInfo::*field) {
    SystemDisplayInfo info{};
    const SystemDisplayInfoProvider provider = g_displayProvider.load();
    if (!provider || !provider(&info) || !(info.*field)) return Put(out, "");
    return Put(out, info.*field);
}
}  // namespace

void DxDiagInfo_SetDisplayProvider(SystemDisplayInfoProvider provider) { g_displayProvider = provider; }

bool DxDiagInfo_Init() { return true; }
void DxDiagInfo_Release() {}

bool DxDiagInfo_GetDriverVersion(char* out) { return DisplayField(out, &SystemDisplayInfo::driverVersion); }
bool DxDiagInfo_GetDisplayMode(char* out) { return DisplayField(out, &SystemDisplayInfo::displayMode); }
bool DxDiagInfo_GetDisplayMemory(char* out) { return DisplayField(out, &SystemDisplayInfo::displayMemory); }
bool DxDiagInfo_GetDirectXVersion(char* out) { return DisplayField(out, &SystemDisplayInfo::apiVersion); }

bool DxDiagInfo_GetSystemManufacturer(char* out) { return Put(out, FirstLine("/sys/class/dmi/id/sys_vendor")); }
bool DxDiagInfo_GetSystemModel(char* out) { return Put(out, FirstLine("/sys/class/dmi/id/product_name")); }
bool DxDiagInfo_GetProcessor(char* out) { return Put(out, ProcValue("/proc/cpuinfo", "model name")); }

bool DxDiagInfo_GetPhysicalMemory(char* out) {
    const std::string total = ProcValue("/proc/meminfo", "MemTotal");
    long long kilobytes = 0;
    if (std::sscanf(total.c_str(), "%lld", &kilobytes) != 1) return Put(out, "");
    return Put(out, std::to_string(kilobytes / 1024) + "MB RAM");
}

bool DxDiagInfo_GetOSVersion(char* out) {
    utsname name{};
    if (uname(&name) != 0) return Put(out, "");
    return Put(out, std::string(name.sysname) + " " + name.release + " " + name.version + " " + name.machine);
}
