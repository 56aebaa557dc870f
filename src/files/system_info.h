// The system information the launcher reports: the machine's facts from the
// platform layer and the graphics driver's strings. Each getter fills out (256 bytes,
// terminated) and answers true when it found the value.
#pragma once
#include <cstdint>

constexpr int kSystemInfoTextSize = 256;

// Graphics driver strings, supplied by the graphics layer once its context
// exists (vendor/renderer, version, display mode, memory).
// The device's limits, all 0 while they are not known.
struct SystemDisplayCaps {
    // The shading language's version, as the vertex and pixel programs share it.
    int32_t shaderMajor = 0;
    int32_t shaderMinor = 0;
    int32_t maxTextureWidth = 0;
    int32_t maxTextureHeight = 0;
    int32_t maxTextureStages = 0;
    int32_t maxPointSize = 0;
    int32_t maxPrimitiveCount = 0;
};
struct SystemDisplayInfo {
    const char* driverVersion;
    const char* displayMode;
    const char* displayMemory;
    const char* apiVersion;
    SystemDisplayCaps caps;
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
// The device's limits; false (and zeros) while the graphics layer has not
// told them.
bool DxDiagInfo_GetDisplayCaps(SystemDisplayCaps* out);
