// Part of the stand-in demo (demo/demo_shell_hooks.h): while no scene queues
// anything before the play begins, each frame shows the sample stage picture
// over the whole 1280 x 720 screen, so a demo run (and its screenshots) shows
// more than black.
#pragma once

// The picture's base name in the sample game (found as ".png").
constexpr const char* kDemoPictureName = "grpdat/Demo/stage_sample";

// Queues the picture onto the default draw list when that list is empty
// (loading it on first use); true when queued.
bool Demo_QueuePictureIfIdle();
// Releases the picture (while the device still exists).
void Demo_ReleasePicture();
