// The system information the launcher reports: the machine's facts from the
// platform layer and the graphics driver's strings. Each getter fills out (256 bytes,
// terminated) and answers true when it found the value.
#pragma once

constexpr int kSystemInfoTextSize = 256;

// Graphics driver strings, supplied by the graphics layer once its context
// exists (vendor/renderer, version, display mode, memory).
struct SystemDisplayInfo {
    const char* driverVersion;
    const char* displayMode;
    const char* displayMemory;
    const char* apiVersion;
};
using SystemDisplayInfoProvider = bool (*)(SystemDisplayInfo* out);
void DxDiagInfo_SetDisplayProvider(SystemDisplayInfoProvider provider);

// True when the report can be read (always, on Linux).
bool DxDiagInfo_Init();
void DxDiagInfo_Release();

bool DxDiagInfo_GetDriverVersion(char* out);
bool DxDiagInfo_GetDisplayMode(char* out);
bool DxDiagInfo_GetDisplayMemory(char* out);
bool DxDiagInfo_GetSystemManufacturer(char* out);
bool DxDiagInfo_GetSystemModel(char* out);
bool DxDiagInfo_GetProcessor(char* out);
bool DxDiagInfo_GetPhysicalMemory(char* out);
bool DxDiagInfo_GetDirectXVersion(char* out);
bool DxDiagInfo_GetOSVersion(char* out);
