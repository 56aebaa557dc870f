/*
 * Keeps a lobby session's win tally and derives from it when the banner and the match window
 * appear and where they are drawn. The tally, the hold count and the dismissed flag live in the
 * network manager and are guarded by its session mutex, which the Due functions expect to be held
 * already. The snapshot functions lock it themselves.
 */
#include "net/net_session_wins.h"

#include <algorithm>
#include <mutex>

#include "net/net_manager.h"
#include "net/net_record_codec.h"

// A width of 400 starts at 440; from 1200 up the left limit of 40 applies.
int32_t NetWinBanner_TextX(int32_t width) { return std::max(640 - width / 2, kNetBannerMinX); }

int32_t NetWinBanner_TextY(int32_t line_height) { return 685 + (22 - line_height) / 2; }

int32_t NetSessionWins_Add(std::array<int32_t, 2>& wins, int32_t side) {
    if (side < 0) return wins[0];
    int32_t& counter = wins[side == 0 ? 0 : 1];
    return ++counter;
}

bool NetWinBanner_Due(const NetManager& manager) {
    return manager.Relay().battle_running && manager.match_kind == kNetLobbyMatch &&
           std::max(manager.session_wins[0], manager.session_wins[1]) >= kNetSessionWinsShown &&
           !manager.banner_dismissed;
}

void NetWinBanner_Hold(NetManager& manager, bool held) {
    std::lock_guard lock(manager.SessionMutex());
    if (!NetWinBanner_Due(manager)) return;
    if (!held) {
        manager.banner_hold = 0;
        return;
    }
    // The equality holds on the 45th held frame alone. The dismissed flag then makes
    // NetWinBanner_Due false, so the notice can't go out twice; letting go earlier restarts the
    // count.
    if (++manager.banner_hold != kNetBannerHoldFrames) return;
    manager.banner_dismissed = true;
    manager.SendInMatch(kNetMatchWindowNotice, 0, false);
}

bool NetMatchWindow_IsDue(const NetManager& manager) {
    const int32_t most = std::max(std::max(manager.session_wins[0], 0), manager.session_wins[1]);
    return manager.Relay().online_active && manager.match_kind == kNetLobbyMatch && most >= kNetSessionWinsShown;
}

// From position 0, eight calls bring the window into place, and only the first asks for a rebuild.
// The ninth leaves shown at 8 and makes overflow 1.
bool NetMatchWindow_Advance(NetMatchWindowSlide& slide) {
    bool reload = false;
    if (!slide.hiding) {
        if (slide.position == 0) {
            reload = true;
            slide.overflow = 0;
        }
        slide.position = std::min(slide.position + 1, kNetMatchWindowSteps);
    } else {
        slide.position = std::max(slide.position - 1, 0);
    }
    if (++slide.shown > kNetMatchWindowSteps) {
        slide.shown = kNetMatchWindowSteps;
        ++slide.overflow;
    }
    return reload;
}

int32_t NetMatchWindow_X(int32_t position) {
    // Multiplying first keeps the fraction until the end: position 0 gives 1280, 4 gives 1070 and
    // 8 gives 860.
    return (kNetMatchWindowSteps - position) * kNetMatchWindowTravel / kNetMatchWindowSteps + kNetMatchWindowX;
}

size_t NetSessionWords_SaveCurrent(uint8_t* out, size_t room) {
    NetSessionWords words;
    if (NetManager* manager = NetManager_Current()) {
        std::lock_guard lock(manager->SessionMutex());
        const NetRelay& relay = manager->Relay();
        const bool localFirst = relay.local_side == 0;
        words.sessionWins[0] = uint32_t(manager->session_wins[0]);
        words.sessionWins[1] = uint32_t(manager->session_wins[1]);
        words.matchSerials[0] = relay.side0_serial;
        words.matchSerials[1] = localFirst ? relay.own_serial : relay.peer_serial;
        words.matchSerials[2] = localFirst ? relay.peer_serial : relay.own_serial;
    }
    return NetSessionWords_Write(words, out, room);
}

size_t NetSessionWords_LoadCurrent(const uint8_t* in, size_t size) {
    NetSessionWords words;
    const size_t used = NetSessionWords_Read(words, in, size);
    NetManager* manager = NetManager_Current();
    // Without a manager the size read is still returned, so the caller can move on through the
    // buffer. The serials are read but not put back.
    if (used == 0 || !manager) return used;
    std::lock_guard lock(manager->SessionMutex());
    manager->session_wins = {int32_t(words.sessionWins[0]), int32_t(words.sessionWins[1])};
    return used;
}
