#include "gfx/display_info.h"

#include "files/system_info.h"
#include "gfx/dx_device.h"
#include "platform/gpu/gpu_backend.h"

#include <string>

namespace {
struct DisplayTexts {
    std::string driverVersion;
    std::string displayMode;
    std::string displayMemory;
    std::string apiVersion;
};

// Filled on the main thread while the device starts, before anything reads
// the report; unchanged afterwards.
DisplayTexts g_texts;

bool Provide(SystemDisplayInfo* out) {
    out->driverVersion = g_texts.driverVersion.c_str();
    out->displayMode = g_texts.displayMode.c_str();
    out->displayMemory = g_texts.displayMemory.c_str();
    out->apiVersion = g_texts.apiVersion.c_str();
    return true;
}
}  // namespace

void Gfx_RegisterDisplayInfo() {
    GpuBackend* gpu = Gpu();
    const GpuDriverInfo driver = gpu ? gpu->DriverInfo() : GpuDriverInfo{};
    DisplayTexts texts;
    texts.driverVersion = driver.renderer.empty() ? driver.vendor : driver.vendor + " " + driver.renderer;
    texts.apiVersion = driver.version.empty() ? std::string() : "OpenGL " + driver.version;
    if (const DxDevice* device = DxDevice_Get(); device && device->desktopMode.width > 0) {
        const DxDisplayMode& mode = device->desktopMode;
        texts.displayMode = std::to_string(mode.width) + " x " + std::to_string(mode.height) + " (32 bit) (" +
                            std::to_string(mode.refreshRate) + "Hz)";
    }
    g_texts = std::move(texts);
    DxDiagInfo_SetDisplayProvider(Provide);
}
