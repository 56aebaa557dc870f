/*
 * Builds the texts and limits the system report shows about graphics and registers a provider that
 * hands them out. The two entry points differ in their source, the running device or a probe; both
 * end in Register, which stores everything in one global and then installs Provide.
 */
#include "gfx/display_info.h"

#include "files/system_info.h"
#include "gfx/dx_device.h"
#include "platform/gpu/gl_backend.h"
#include "platform/gpu/gpu_backend.h"

#include <cmath>
#include <string>

namespace {
struct DisplayTexts {
    std::string driverVersion;
    std::string displayMode;
    std::string displayMemory;
    std::string apiVersion;
    SystemDisplayCaps caps;
};

// Filled on the main thread while the device starts (or the launcher asks),
// before anything reads the report; unchanged afterwards.
DisplayTexts g_texts;

// The pointers go straight into the strings of g_texts and hold until the next Register call
// replaces them.
bool Provide(SystemDisplayInfo* out) {
    out->driverVersion = g_texts.driverVersion.c_str();
    out->displayMode = g_texts.displayMode.c_str();
    out->displayMemory = g_texts.displayMemory.c_str();
    out->apiVersion = g_texts.apiVersion.c_str();
    out->caps = g_texts.caps;
    return true;
}

void Register(const GpuDriverInfo& driver, int32_t width, int32_t height, int32_t refreshRate) {
    DisplayTexts texts;
    // With no renderer the vendor stands alone, without a trailing space.
    texts.driverVersion = driver.renderer.empty() ? driver.vendor : driver.vendor + " " + driver.renderer;
    texts.apiVersion = driver.version.empty() ? std::string() : "OpenGL " + driver.version;
    // A width of 0 means the mode is unknown and leaves the text empty; otherwise it reads like
    // "1920 x 1080 (32 bit) (60Hz)".
    if (width > 0)
        texts.displayMode = std::to_string(width) + " x " + std::to_string(height) + " (32 bit) (" +
                            std::to_string(refreshRate) + "Hz)";
    // One program stage holds every texture an effect samples, and square
    // textures reach the same limit both ways.
    texts.caps.shaderMajor = driver.shaderMajor;
    texts.caps.shaderMinor = driver.shaderMinor;
    texts.caps.maxTextureWidth = driver.maxTextureSize;
    texts.caps.maxTextureHeight = driver.maxTextureSize;
    texts.caps.maxTextureStages = driver.maxTextureUnits;
    texts.caps.maxPointSize = int32_t(std::lround(driver.maxPointSize));
    texts.caps.maxPrimitiveCount = driver.maxDrawVertices;
    g_texts = std::move(texts);
    // Installed after the texts are in place, so Provide has them from its first call.
    DxDiagInfo_SetDisplayProvider(Provide);
}
}  // namespace

void Gfx_RegisterDisplayInfo() {
    GpuBackend* gpu = Gpu();
    const GpuDriverInfo driver = gpu ? gpu->DriverInfo() : GpuDriverInfo{};
    const DxDevice* device = DxDevice_Get();
    if (device && device->desktopMode.width > 0) {
        const DxDisplayMode& mode = device->desktopMode;
        Register(driver, mode.width, mode.height, mode.refreshRate);
    } else {
        Register(driver, 0, 0, 0);
    }
}

void Gfx_ProbeDisplayInfo() {
    // Starts at 0, so a probe that leaves it unset yields no mode text.
    GpuDisplayMode desktop{0, 0};
    const GpuDriverInfo driver = GpuGl_ProbeDriverInfo(&desktop);
    Register(driver, desktop.width, desktop.height, desktop.refreshRate);
}
