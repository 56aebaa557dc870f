// The slow background of the online screens and the replay list: one
// animation "Main" that shows the twelve network_bg pictures of the online
// pattern data four seconds each and starts over (2880 frames a round), on
// layer 10. A screen may hide it through the view record; hidden, it is
// neither drawn nor stepped and goes on from where it stopped once shown.
#pragma once
#include <cstdint>

class CPaniData;
class CPaniData_AnimeManager;

constexpr int32_t kNetNetworkBgPictures = 12;
constexpr int32_t kNetNetworkBgPictureFrames = 240;
constexpr int32_t kNetNetworkBgLayer = 10;

struct NetBgView {
    int32_t hidden = 0;
    uint8_t flag = 0;
    void Show() { hidden = 0; }
};
NetBgView& NetBgView_Instance();
NetBgView& NetBgView_Reset();

// Game thread, over the loaded pattern data; the old animation goes first.
bool NetNetworkBg_Build(CPaniData* pattern);
void NetNetworkBg_Release();
bool NetNetworkBg_Active();
// Both only while built and not hidden.
void NetNetworkBg_Draw(const NetBgView& view);
void NetNetworkBg_Update(const NetBgView& view);
// Steps it whatever the view record says (the online screens' record).
void NetNetworkBg_Step();
// The animation set, for tests.
const CPaniData_AnimeManager& NetNetworkBg_Set();
