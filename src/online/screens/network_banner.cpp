/*
 * Decides each frame which network status line a local screen needs and draws it as an animated
 * icon followed by a text. NetModeBanner_Frame takes one set of inputs from the registered source,
 * steps the icons and then draws, with kind, activity and position worked out afresh from those
 * inputs. The two icon sets and the source pointer are the only state kept between frames. The
 * icons must be built over a pattern before they appear; until then the text is drawn alone, in
 * the same place.
 */
#include "online/screens/network_banner.h"

#include "online/res/menu_info_tables.h"
#include "online/ui/net_font.h"
#include "sprite/pani_anime.h"
#include "sprite/pani_anime_build.h"

namespace {

constexpr const char* kSearching = "Searching";
constexpr const char* kStop = "Stop";
constexpr int32_t kIconFrames = 4;
constexpr int32_t kIconFrameTime = 30;
constexpr int32_t kStopFirstPicture = 100;
// The battle words of each kind: connected, then not.
constexpr int32_t kKindTexts[3][2] = {{7, 8}, {3, 4}, {5, 6}};
// Half the 32-wide icon left of the centre at 640, the same result as NetModeBanner_X(0).
constexpr int32_t kIconOnlyX = 624;

struct BannerIcons {
    CPaniData_AnimeManager searching;
    CPaniData_AnimeManager stop;
    bool built = false;
};

BannerIcons& Icons() {
    static BannerIcons icons;
    return icons;
}

NetModeBannerInputs (*g_source)() = nullptr;

// Picture numbers count up from first: 0 gives network_search000 to 003, 100 gives
// network_search100 to 103. When no animation is created the set stays without one, and DrawAt
// then skips the icon.
void BuildIcon(CPaniData_AnimeManager& set, CPaniData* pattern, const char* name, int32_t first) {
    CPaniData_Anime* anime = PaniAnime_CreateNamed(&set, pattern, name, kIconFrames);
    if (!anime) return;
    PaniAnime_AddNumberedFrames("network_search%03d", anime, first, kIconFrames, kIconFrameTime);
    anime->visible = 1;
}

bool Connected(const NetModeBannerInputs& in) { return in.trainingConnection == 2 || in.trainingConnection == 6; }
bool RoomDue(const NetModeBannerInputs& in) { return !in.networkBattle && in.roomFlag && in.roomExit == 0; }
bool TrainingDue(const NetModeBannerInputs& in, int32_t mode) {
    return !in.networkBattle && in.networkMode == mode && in.trainingWait;
}

}  // namespace

void NetModeBanner_BuildIcons(CPaniData* pattern) {
    // Keeps a second build from adding to the sets of the first; before any build it does nothing.
    NetModeBanner_ReleaseIcons();
    BannerIcons& icons = Icons();
    BuildIcon(icons.searching, pattern, kSearching, 0);
    BuildIcon(icons.stop, pattern, kStop, kStopFirstPicture);
    icons.built = true;
}

void NetModeBanner_ReleaseIcons() {
    BannerIcons& icons = Icons();
    if (!icons.built) return;
    icons.searching.Release();
    icons.stop.Release();
    icons.built = false;
}

bool NetModeBanner_IconsBuilt() { return Icons().built; }

const CPaniData_Anime* NetModeBanner_Icon(bool active) {
    if (!Icons().built) return nullptr;
    return active ? Icons().searching.GetAnime(kSearching) : Icons().stop.GetAnime(kStop);
}

void NetModeBanner_UpdateIcons() {
    Icons().searching.Update();
    Icons().stop.Update();
}

int32_t NetModeBanner_KindDue(const NetModeBannerInputs& in) {
    if (in.networkBattle) return -1;
    // The order is the priority: a player who belongs to a room and also waits in training gets
    // the training line.
    if (TrainingDue(in, 2)) return kBannerTrainingHost;
    if (TrainingDue(in, 1)) return kBannerTrainingGuest;
    if (RoomDue(in)) return kBannerRoom;
    return -1;
}

bool NetModeBanner_Active(int32_t kind, const NetModeBannerInputs& in) {
    if (kind == kBannerRoom) return in.roomFlag;
    return Connected(in);
}

const char* NetModeBanner_Text(int32_t kind, bool active) {
    if (kind < 0 || kind > 2) return nullptr;
    return BattleTable_GetText(kKindTexts[kind][active ? 0 : 1]);
}

// A text 200 wide gives 640 - (200 + 32) / 2 = 524, so icon and text span 524 to 756 around 640.
int32_t NetModeBanner_X(int32_t textWidth) { return 640 - (textWidth + kBannerIconWidth) / 2; }

void NetModeBanner_UpdateIfShown(const NetModeBannerInputs& in) {
    // Tests the conditions themselves rather than the kind due, so the icons also step under a
    // host's banner while the room condition holds.
    if (TrainingDue(in, 1) || RoomDue(in)) NetModeBanner_UpdateIcons();
}

void NetMenu_DrawNetworkModeBanner(const NetModeBannerInputs& in) {
    const int32_t kind = NetModeBanner_KindDue(in);
    if (kind >= 0) NetModeBanner_DrawKind(kind, NetModeBanner_Active(kind, in));
}

void NetModeBanner_DrawKind(int32_t kind, bool active) {
    const char* text = NetModeBanner_Text(kind, active);
    if (!text) {
        NetModeBanner_DrawAt(kind, kIconOnlyX, active);
        return;
    }
    NetModeBanner_DrawAt(kind, NetModeBanner_X(NetFont_MeasureText(text)), active);
}

void NetModeBanner_DrawAt(int32_t kind, int32_t x, bool active) {
    BannerIcons& icons = Icons();
    CPaniData_AnimeManager& set = active ? icons.searching : icons.stop;
    if (CPaniData_Anime* anime = icons.built ? set.GetAnime(active ? kSearching : kStop) : nullptr) {
        anime->priority = kBannerLayer;
        anime->offsetX = x;
        anime->offsetY = kBannerIconY;
        set.Draw();
    }
    const char* text = NetModeBanner_Text(kind, active);
    if (!text) return;
    NetFont_SetColour(kBannerTextColour);
    NetFont_DrawTaggedText(x + kBannerIconWidth, kBannerTextY, text, kBannerLayer);
    // Back to white, so text drawn after the banner does not come out amber.
    NetFont_SetColour(0xFFFFFFFFu);
}

void NetModeBanner_SetInputSource(NetModeBannerInputs (*source)()) { g_source = source; }

NetModeBannerSource NetModeBanner_InputSource() { return g_source; }

void NetModeBanner_Frame() {
    if (!g_source) return;
    // Read once, so stepping and drawing work from the same inputs.
    const NetModeBannerInputs in = g_source();
    NetModeBanner_UpdateIfShown(in);
    NetMenu_DrawNetworkModeBanner(in);
}
