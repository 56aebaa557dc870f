/*
 * Runs a resource record's load behind a now-loading screen and copies the record's finished flag
 * into done at each Poll.
 */
#include "online/res/loading_scene.h"

#include "boot/global_resources.h"
#include "online/res/resource_record.h"
#include "scene/now_loading.h"

CNetworkMenuLoadingScene::CNetworkMenuLoadingScene() : CNetworkMenuLoadingScene(g_NetMenuRes, g_NowLoading) {}

void CNetworkMenuLoadingScene::Start(bool firstEntry) {
    done = false;
    screen_.layer = kNowLoadingLayerOnline;
    // Set before StartLoad, so the step list is in place when the loader begins.
    NetMenuRes_SetFullSteps(record_, false);
    record_.StartLoad(firstEntry);
}

void CNetworkMenuLoadingScene::Poll() {
    screen_.Update();
    record_.PollLoaded();
    done = record_.loadFinished;
}

void CNetworkMenuLoadingScene::Draw() { screen_.Draw(0, 0); }
