/*
 * Answers the launcher's questions about machine and display as text in the caller's buffer.
 * Display values are asked afresh from the registered provider on each call, while machine facts
 * come from the Os_ functions; all texts pass through Put, where an empty one means not found.
 */
#include "files/system_info.h"

#include <atomic>
#include <cstring>
#include <string>

#include "platform/os/system_facts.h"

namespace {
std::atomic<SystemDisplayInfoProvider> g_displayProvider{nullptr};

bool Put(char* out, const std::string& text) {
    // Zeroing all 256 bytes first and copying at most 255 keeps the result terminated even when
    // the text is cut.
    std::memset(out, 0, kSystemInfoTextSize);
    if (text.empty()) return false;
    std::strncpy(out, text.c_str(), kSystemInfoTextSize - 1);
    return true;
}

bool DisplayField(char* out, const char* SystemDisplayInfo::*field) {
    SystemDisplayInfo info{};
    // Loaded once, so the pointer tested is the one called even if another thread replaces the
    // provider meanwhile.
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

bool DxDiagInfo_GetDisplayCaps(SystemDisplayCaps* out) {
    SystemDisplayInfo info{};
    const SystemDisplayInfoProvider provider = g_displayProvider.load();
    *out = provider && provider(&info) ? info.caps : SystemDisplayCaps{};
    return out->shaderMajor > 0 || out->maxTextureWidth > 0;
}

bool DxDiagInfo_GetSystemManufacturer(char* out) { return Put(out, Os_SystemVendor()); }
bool DxDiagInfo_GetSystemModel(char* out) { return Put(out, Os_SystemModel()); }
bool DxDiagInfo_GetProcessor(char* out) { return Put(out, Os_ProcessorName()); }

bool DxDiagInfo_GetPhysicalMemory(char* out) {
    const int64_t kilobytes = Os_PhysicalMemoryKb();
    // The division drops the remainder: 16384000 KB gives "16000MB RAM".
    return Put(out, kilobytes > 0 ? std::to_string(kilobytes / 1024) + "MB RAM" : "");
}

bool DxDiagInfo_GetOSVersion(char* out) { return Put(out, Os_KernelDescription()); }
