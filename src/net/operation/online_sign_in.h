// The sign-in of an online battle started from the command line, until the
// online menus start one: the network operation signs the player in to the
// lobby service and connects, with the common dialog on screen, before the
// room is made. A failure shows its error dialog until the player answers
// it, or for kOnlineSignInErrorFrames, and then says what failed.
#pragma once
#include <cstdint>
#include <string>

enum class OnlineSignInStatus { Working, SignedIn, Failed };

constexpr int32_t kOnlineSignInErrorFrames = 240;
constexpr int32_t kOnlineSignInPriority = 520;

// Once a frame: starts the sign-in on the first call.
OnlineSignInStatus OnlineSignIn_Step();
// After the scene: the common dialog while the operation shows one.
void OnlineSignIn_Draw();
// What failed: the error dialog's text and its code.
const std::string& OnlineSignIn_Why();
void OnlineSignIn_Reset();
