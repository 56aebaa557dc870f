// The one-line banner at the top of a local screen (a battle, character
// select, the VS screen, the winner demo) while the player still belongs to
// an online room or trains while waiting for a room battle: an animated
// status icon, then a text in amber, centred on the screen. The icon turns
// ("Searching") while the connection is up and shows "Stop" otherwise.
// Never drawn during an online match itself.
//
// Kinds: 0 training wait as host, 1 training wait as guest, 2 in a room.
// Texts are battle words 3-8 (the online battle table).
//
// The icons are built over the online menu pattern when the online
// resources load and released with them; between those points the banner
// keeps no state and decides again every frame from its inputs. Game thread
// only.
#pragma once
#include <cstdint>

class CPaniData;
class CPaniData_Anime;

enum NetModeBannerKind : int32_t {
    kBannerTrainingHost = 0,
    kBannerTrainingGuest = 1,
    kBannerRoom = 2,
};

// What the banner reads each frame, all of it owned by the online flow.
struct NetModeBannerInputs {
    bool networkBattle = false;   // the battle being played is online
    int32_t networkMode = 0;      // 2 hosting, 1 joining
    bool trainingWait = false;    // training while waiting for a room battle
    int32_t trainingConnection = 0;  // 2 and 6 count as connected
    bool roomFlag = false;        // this player belongs to a room
    int32_t roomExit = 0;         // non-zero once leaving the room
};

constexpr int32_t kBannerLayer = 1200;
constexpr int32_t kBannerIconY = 26;
constexpr int32_t kBannerTextY = 16;
constexpr int32_t kBannerIconWidth = 32;
constexpr uint32_t kBannerTextColour = 0xFFFFE800u;

void NetModeBanner_BuildIcons(CPaniData* pattern);
void NetModeBanner_ReleaseIcons();
bool NetModeBanner_IconsBuilt();
void NetModeBanner_UpdateIcons();
// The icon shown for that activity; null while the icons are not built.
const CPaniData_Anime* NetModeBanner_Icon(bool active);

// The kind due for these inputs, or -1 for none (always none during an
// online match).
int32_t NetModeBanner_KindDue(const NetModeBannerInputs& in);
// Whether the kind's icon shows the connection as up.
bool NetModeBanner_Active(int32_t kind, const NetModeBannerInputs& in);
// The kind's text for that activity, or null (kinds outside 0-2, a missing
// word).
const char* NetModeBanner_Text(int32_t kind, bool active);
// The banner's left edge for a text that wide.
int32_t NetModeBanner_X(int32_t textWidth);

// Advances the icons when a guest's or a room's banner shows (a host's
// keeps its icon still).
void NetModeBanner_UpdateIfShown(const NetModeBannerInputs& in);
void NetMenu_DrawNetworkModeBanner(const NetModeBannerInputs& in);
void NetModeBanner_DrawKind(int32_t kind, bool active);
void NetModeBanner_DrawAt(int32_t kind, int32_t x, bool active);

// Where the inputs come from in the running game; without a source the
// banner shows nothing.
void NetModeBanner_SetInputSource(NetModeBannerInputs (*source)());
using NetModeBannerSource = NetModeBannerInputs (*)();
// The source set, null when none is.
NetModeBannerSource NetModeBanner_InputSource();
// One frame of a caller's screen: the icons stepped and the banner drawn
// from the source's inputs.
void NetModeBanner_Frame();
