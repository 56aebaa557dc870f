// Screenshots: when one was requested, the current picture is written as a
// PNG file numbered "./ScreenShot/%08d.png" under the user folder (the first
// number whose file does not exist yet).
#pragma once
#include <cstdint>
#include <string>

#include "gfx/dx_texture.h"

enum ScreenshotRequest : int32_t {
    kScreenshotNone = 0,
    kScreenshotOnce = 1,
    kScreenshotEveryFrame = 2,
};
extern int32_t g_ScreenshotRequest;

void Screenshot_Request();
bool Screenshot_IsRequested();
// The next free name; 0 when the folder cannot be made.
int Screenshot_MakeFileName(std::string* name);
// Writes the texture (the back buffer for null) when a picture was requested;
// 0 when none was, or no name could be made (the request then stays). A
// picture that cannot be read or written is skipped. The request ends unless
// it asks for every frame.
int Screenshot_Save(DxTexHandle texture);
