// The online loading scene: the resource record's own loader run with the
// full step list behind the now-loading screen. Start begins the load, Poll
// steps the screen and watches for the end once a frame (done is then read),
// Draw draws the screen. The poll never joins the loader; the next start
// does, and so does the record at exit.
//
// The online menus' flow loads on its own worker instead (the record's
// LoadNow), so the game itself starts no loading scene.
#pragma once
#include <cstdint>

class CNetworkMenuResourceData;
class CNowLoading;

class CNetworkMenuLoadingScene {
public:
    // The record and the now-loading screen it shows; by default the global
    // ones.
    CNetworkMenuLoadingScene();
    CNetworkMenuLoadingScene(CNetworkMenuResourceData& record, CNowLoading& screen)
        : record_(record), screen_(screen) {}
    virtual ~CNetworkMenuLoadingScene() = default;
    CNetworkMenuLoadingScene(const CNetworkMenuLoadingScene&) = delete;
    CNetworkMenuLoadingScene& operator=(const CNetworkMenuLoadingScene&) = delete;

    // The full list for a normal entry (codes 0-31 without 23) on the
    // record's loader, the screen's cover on the online layer; the first
    // entry resets the header and background animations at the end.
    void Start(bool firstEntry);
    void Poll();
    void Draw();
    void Reset() { done = false; }

    bool done = false;

private:
    CNetworkMenuResourceData& record_;
    CNowLoading& screen_;
};
