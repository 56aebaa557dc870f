// The system information report names the OpenGL driver once the device exists.
#include "gfx_fixture.h"

#include "files/system_info.h"
#include "gfx/display_info.h"

#include <string>

// The queries run only after the display information is registered, and each must succeed before
// its text or numbers are looked at.
TEST_F(PixelTest, SystemInformationReportNamesTheDriver) {
    Gfx_RegisterDisplayInfo();
    char text[kSystemInfoTextSize];
    ASSERT_TRUE(DxDiagInfo_GetDriverVersion(text));
    EXPECT_FALSE(std::string(text).empty());
    ASSERT_TRUE(DxDiagInfo_GetDirectXVersion(text));
    // A search from the end that starts at position 0 can match only at the very front, so this
    // tests for a prefix.
    EXPECT_EQ(std::string(text).rfind("OpenGL ", 0), 0u) << text;
    ASSERT_TRUE(DxDiagInfo_GetDisplayMode(text));
    EXPECT_NE(std::string(text).find(" x "), std::string::npos) << text;
    SystemDisplayCaps caps;
    ASSERT_TRUE(DxDiagInfo_GetDisplayCaps(&caps));
    EXPECT_GE(caps.shaderMajor, 3) << "the game asks for an OpenGL 3.3 context";
    EXPECT_GE(caps.maxTextureWidth, 1024);
    EXPECT_GE(caps.maxTextureStages, 16);
    // Clears the provider so that the registration above does not carry over into later tests.
    DxDiagInfo_SetDisplayProvider(nullptr);
}
