// The sign-in of an online battle started from the command line, until the
// online menus start one: the network operation signs the player in to the
// lobby service and connects, with the common dialog on screen, before the
// room is made. A failure shows its error dialog until the player answers
// it, or for kOnlineSignInErrorFrames, and then says what failed; when the
// service refused the sign-in, the dialog also gives its reason.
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
// What failed: the error dialog's first line, the service's reason when it
// refused the sign-in, and the codes.
const std::string& OnlineSignIn_Why();
// The error dialog of a failed sign-in shows.
bool OnlineSignIn_ShowsError();
// The failure was told in its error dialog (a sign-in that ended without
// one was not).
bool OnlineSignIn_Told();
void OnlineSignIn_Reset();
