#include "online/ui/net_header_anim.h"

#include "sprite/pani_anime_build.h"

namespace {

constexpr int32_t kBandX = 640;
constexpr int32_t kBandY = 360;
constexpr int32_t kBandBgLayer = 100;
constexpr int32_t kBandTitleLayer = 101;
// The sub-menu band's title plate slides in over the plain band's, which
// stays drawn beneath it.
constexpr int32_t kSubMenuTitleLayer = 102;

// Frames first .. first + count - 1 of a numbered picture, each shown for
// `duration` frames.
struct FrameRun {
    const char* format = nullptr;
    int32_t first = 0;
    int32_t count = 0;
    int32_t duration = 0;
};

struct BandAnime {
    const char* name = nullptr;
    // The label the animation starts at (the ranking-style bands share one
    // picture run between their three sets), or none.
    const char* label = nullptr;
    std::array<FrameRun, 3> runs{};
};

// The animations of one state's set: the band, then its title.
struct BandSet {
    std::array<BandAnime, 2> animes{};
};

constexpr const char* kListBg = "network_listbg_%03d";

// The casual, rank and player-match bands open and close with the same
// band picture runs.
constexpr std::array<FrameRun, 3> kBgOpen{{{kListBg, 0, 3, 8}, {kListBg, 100, 1, 8}}};
constexpr std::array<FrameRun, 3> kBgWait{{{kListBg, 100, 1, 8}}};
constexpr std::array<FrameRun, 3> kBgClose{{{kListBg, 100, 1, 8}, {kListBg, 111, 2, 8}}};
constexpr std::array<FrameRun, 3> kPlayerBgClose{{{"network_header_%03d", 100, 1, 8}, {"network_header_%03d", 111, 2, 8}}};

constexpr std::array<FrameRun, 3> TitleOpen(const char* format) { return {{{format, 0, 3, 8}, {format, 100, 1, 8}}}; }
constexpr std::array<FrameRun, 3> TitleWait(const char* format) { return {{{format, 100, 1, 8}}}; }
constexpr std::array<FrameRun, 3> TitleClose(const char* format) { return {{{format, 100, 1, 8}, {format, 101, 2, 8}}}; }

// The ranking-style bands: one band animation per set, started at its
// label, and a title that runs at 5 frames a picture.
constexpr std::array<FrameRun, 3> kRankBgOpen{{{kListBg, 0, 1, 1}, {kListBg, 21, 2, 5}, {kListBg, 400, 1, 5}}};
constexpr std::array<FrameRun, 3> kRankBgWait{{{kListBg, 400, 1, 5}}};
constexpr std::array<FrameRun, 3> kRankBgClose{{{kListBg, 400, 1, 5}, {kListBg, 411, 2, 5}, {kListBg, 0, 1, 1}}};

constexpr BandSet TitledSets(const char* bg, const std::array<FrameRun, 3>& bgRuns, const char* title,
                             const std::array<FrameRun, 3>& titleRuns) {
    return BandSet{{BandAnime{bg, nullptr, bgRuns}, BandAnime{title, nullptr, titleRuns}}};
}
constexpr BandSet RankedSet(const char* bg, const char* label, const std::array<FrameRun, 3>& bgRuns,
                            const char* title, const char* titleFormat, int32_t first, int32_t count) {
    return BandSet{{BandAnime{bg, label, bgRuns}, BandAnime{title, nullptr, {{{titleFormat, first, count, 5}}}}}};
}

// Indexed by state: 0 the plain band, then opening, shown and closing of
// each header.
const std::array<BandSet, kNetHeaderStates> kBandSets = {{
    TitledSets("Network_Header", {{{kListBg, 0, 1, 1}}}, "Network_Header_Title", TitleWait("header_online_%03d")),
    TitledSets("Network_Header_OpenSubMenu_Bg", {{{"submenu_listbg_%03d", 1, 2, 8}}}, "Network_Header_OpenSubMenu_Title",
               {{{"header_submenu_%03d", 1, 2, 8}}}),
    TitledSets("Network_Header_WaitSubMenu_Bg", {{{"submenu_listbg_%03d", 100, 1, 8}}}, "Network_Header_WaitSubMenu_Title",
               TitleWait("header_submenu_%03d")),
    TitledSets("Network_Header_CloseSubMenu_Bg", {{{"submenu_listbg_%03d", 101, 2, 8}}}, "Network_Header_CloseSubMenu_Title",
               {{{"header_submenu_%03d", 101, 2, 8}}}),
    TitledSets("Network_Header_OpenCasualMatch_Bg", kBgOpen, "Network_Header_OpenCasualMatch_Title", TitleOpen("header_casual_%03d")),
    TitledSets("Network_Header_WaitCasualMatch_Bg", kBgWait, "Network_Header_WaitCasualMatch_Title", TitleWait("header_casual_%03d")),
    TitledSets("Network_Header_CloseCasualMatch_Bg", kBgClose, "Network_Header_CloseCasualMatch_Title", TitleClose("header_casual_%03d")),
    TitledSets("Network_Header_OpenRankMatch_Bg", kBgOpen, "Network_Header_OpenRankMatch_Title", TitleOpen("header_rank_%03d")),
    TitledSets("Network_Header_WaitRankMatch_Bg", kBgWait, "Network_Header_WaitRankMatch_Title", TitleWait("header_rank_%03d")),
    TitledSets("Network_Header_CloseRankMatch_Bg", kBgClose, "Network_Header_CloseRankMatch_Title", TitleClose("header_rank_%03d")),
    TitledSets("Network_Header_OpenPlayerMatch_Menu_Bg", kBgOpen, "Network_Header_OpenPlayerMatch_Menu_CreateTitle", TitleOpen("header_play_m_%03d")),
    TitledSets("Network_Header_WaitPlayerMatch_Menu_Bg", kBgWait, "Network_Header_WaitPlayerMatch_Menu_CreateTitle", TitleWait("header_play_m_%03d")),
    TitledSets("Network_Header_ClosePlayerMatch_Menu_Bg", kPlayerBgClose, "Network_Header_ClosePlayerMatch_Menu_CreateTitle", TitleClose("header_play_m_%03d")),
    TitledSets("Network_Header_OpenPlayerMatch_Menu_Bg", kBgOpen, "Network_Header_OpenPlayerMatch_Menu_SearchTitle", TitleOpen("header_play_s_%03d")),
    TitledSets("Network_Header_WaitPlayerMatch_Menu_Bg", kBgWait, "Network_Header_WaitPlayerMatch_Menu_SearchTitle", TitleWait("header_play_s_%03d")),
    TitledSets("Network_Header_ClosePlayerMatch_Menu_Bg", kPlayerBgClose, "Network_Header_ClosePlayerMatch_Menu_SearchTitle", TitleClose("header_play_s_%03d")),
    // The plain player-match band (a visit that joins a lobby asked for)
    // carries the player-match sub-menu's title plate, which has no first
    // opening picture of its own.
    TitledSets("Network_Header_OpenPlayerMatch_Menu_Bg", kBgOpen, "Network_Header_OpenPlayerMatch_Menu_Title",
               {{{"header_submenu_%03d", 1, 2, 8}, {"header_submenu_%03d", 100, 1, 8}}}),
    TitledSets("Network_Header_WaitPlayerMatch_Menu_Bg", kBgWait, "Network_Header_WaitPlayerMatch_Menu_Title",
               TitleWait("header_submenu_%03d")),
    TitledSets("Network_Header_ClosePlayerMatch_Menu_Bg", kPlayerBgClose, "Network_Header_ClosePlayerMatch_Menu_Title",
               TitleClose("header_submenu_%03d")),
    RankedSet("Network_Header_BG_Ranking", "OPEN_RANKING", kRankBgOpen, "Network_Header_OpenRanking", "header_ranking_%03d", 0, 3),
    RankedSet("Network_Header_BG_Ranking", "WAIT_RANKING", kRankBgWait, "Network_Header_WaitRanking", "header_ranking_%03d", 100, 1),
    RankedSet("Network_Header_BG_Ranking", "CLOSE_RANKING", kRankBgClose, "Network_Header_CloseRanking", "header_ranking_%03d", 100, 3),
    RankedSet("Network_Header_BG_Replay", "OPEN_REPLAY", kRankBgOpen, "Network_Header_OpenReplay", "header_replay_%03d", 0, 3),
    RankedSet("Network_Header_BG_Replay", "WAIT_REPLAY", kRankBgWait, "Network_Header_WaitReplay", "header_replay_%03d", 100, 1),
    RankedSet("Network_Header_BG_Replay", "CLOSE_REPLAY", kRankBgClose, "Network_Header_CloseReplay", "header_replay_%03d", 100, 3),
    RankedSet("Network_Header_BG_ReplayBoard", "OPEN_REPLAYBOARD", kRankBgOpen, "Network_Header_OpenReplayBoard", "header_board_%03d", 0, 3),
    RankedSet("Network_Header_BG_ReplayBoard", "WAIT_REPLAYBOARD", kRankBgWait, "Network_Header_WaitReplayBoard", "header_board_%03d", 100, 1),
    RankedSet("Network_Header_BG_ReplayBoard", "CLOSE_REPLAYBOARD", kRankBgClose, "Network_Header_CloseReplayBoard", "header_board_%03d", 100, 3),
}};

constexpr int32_t kFirstRankedState = 19;

// The opening state of each header.
int32_t OpeningState(NetHeader header) { return 1 + 3 * int32_t(header); }

// Whether the online lists may take a decide: the states where a band moves
// under them, listed one by one as the lists know them.
constexpr std::array<bool, kNetHeaderStates + 1> kSettled = {
    true,  false, true,  false, false, true,  false, false, true,  false,  // 0-9
    false, true,  false, false, true,  false, true,  true,  true,  false,  // 10-19
    true,  false, true,  true,  true,  false, true,  false, true,          // 20-28
};

}  // namespace

NetHeaderAnim& NetHeaderAnim::Instance() {
    static NetHeaderAnim header;
    return header;
}

void NetHeaderAnim::StartSet(int32_t setState, bool labelledOnly) {
    const BandSet& desc = kBandSets[size_t(setState)];
    CPaniData_AnimeManager& set = sets_[size_t(setState)];
    for (size_t i = 0; i < set.animations.size(); ++i) {
        const char* label = desc.animes[i].label;
        if (labelledOnly && !label) continue;
        CPaniData_Anime& anime = *set.animations[i];
        anime.ResetPlayState();
        anime.offsetX = kBandX;
        anime.offsetY = kBandY;
        // A missing label starts the animation at its first tag.
        if (label) anime.GoToLabel(label);
    }
}

bool NetHeaderAnim::SetFinished(int32_t setState) const {
    const CPaniData_AnimeManager& set = sets_[size_t(setState)];
    // The ranking-style bands wait for their title only.
    if (setState >= kFirstRankedState) return set.animations.size() < 2 || set.animations[1]->stopped != 0;
    for (const auto& anime : set.animations)
        if (anime->stopped == 0) return false;
    return true;
}

void NetHeaderAnim::Open(NetHeader header) {
    // A header asked for before its animations exist would start nothing
    // and leave the band in a state it never leaves on its own.
    if (!built_) return;
    const int32_t opening = OpeningState(header);
    if (state >= opening && state <= opening + 2) return;
    StartSet(opening, false);
    shown = true;
    state = opening;
}

void NetHeaderAnim::ShowStatic() {
    shown = true;
    state = kNetHeaderStatic;
}

void NetHeaderAnim::RequestClose() {
    if (shown) closeRequest = true;
}

void NetHeaderAnim::Reset() {
    state = 0;
    shown = false;
    closeRequest = false;
}

bool NetHeaderAnim::IsSettled() const { return state < 0 || state > kNetHeaderStatic || kSettled[size_t(state)]; }

void NetHeaderAnim::Update() {
    if (!built_) return;
    if (state == kNetHeaderStatic) {
        if (closeRequest) Reset();
        return;
    }
    if (state <= 0 || state > kNetHeaderStatic) {
        sets_[0].Update();
        return;
    }
    sets_[size_t(state)].Update();
    if (state <= 3) sets_[0].Update();
    switch ((state - 1) % 3) {
    case 0:
        if (!SetFinished(state)) return;
        if (state >= kFirstRankedState) StartSet(state + 1, true);
        ++state;
        return;
    case 1:
        if (!closeRequest) return;
        StartSet(state + 1, false);
        closeRequest = false;
        ++state;
        return;
    default:
        if (!SetFinished(state)) return;
        shown = false;
        state = 0;
        return;
    }
}

void NetHeaderAnim::Draw() {
    if (!built_ || state < 0 || state >= kNetHeaderStatic) return;
    if (state <= 3) {
        // The held sub-menu plate covers the plain band's title, whose
        // longer lettering would show through at its end.
        if (sets_[0].animations.size() > 1) sets_[0].animations[1]->visible = state != 2;
        sets_[0].Draw();
    }
    if (state >= 1) sets_[size_t(state)].Draw();
}

void NetHeaderAnim::BuildSets(CPaniData* pattern) {
    ReleaseSets();
    for (size_t s = 0; s < kBandSets.size(); ++s) {
        // The plain band and the shown sets sit in place from the start;
        // the others are placed when they start.
        const bool placed = s == 0 || (s % 3) == 2;
        for (size_t a = 0; a < kBandSets[s].animes.size(); ++a) {
            const BandAnime& desc = kBandSets[s].animes[a];
            if (!desc.name) continue;
            int32_t frames = 0;
            for (const FrameRun& run : desc.runs) frames += run.count;
            CPaniData_Anime* anime = PaniAnime_CreateNamed(&sets_[s], pattern, desc.name, frames + 2);
            if (!anime) continue;
            if (desc.label) anime->AddLabel(desc.label);
            for (const FrameRun& run : desc.runs)
                PaniAnime_AddNumberedFrames(run.format, anime, run.first, run.count, run.duration);
            // It stops on its last picture and stays visible.
            anime->AddEndTag(1);
            // Each set's first animation is its band ("Network_Header" and
            // the Bg and BG ones), which lies under the titles.
            anime->priority = a == 0 ? kBandBgLayer : s >= 1 && s <= 3 ? kSubMenuTitleLayer : kBandTitleLayer;
            if (placed) {
                anime->offsetX = kBandX;
                anime->offsetY = kBandY;
            }
        }
    }
    built_ = true;
}

void NetHeaderAnim::ReleaseSets() {
    if (!built_) return;
    for (CPaniData_AnimeManager& set : sets_) set.Release();
    built_ = false;
}
