/*
 * Loads the menu piece on the first draw, builds its animations, then updates and queues them on
 * each later call. The piece is published only after its load and build are done, so drawing needs
 * just a null test. Releasing it also clears the load flag, which lets a later draw load it again.
 */
#include "demo/demo_menu.h"

#include <memory>

#include "sprite/chara_tech.h"
#include "sprite/pattern_draw.h"

namespace {

// The animations are built with a pointer to data, so both members live in one heap object whose
// address stays put when its owner is moved. Members are destroyed in reverse order, so the
// manager goes before the data.
struct DemoMenu {
    CPaniData data;
    CPaniData_AnimeManager manager;
};
std::unique_ptr<DemoMenu> g_menu;
// A piece that failed to load is not looked for again every frame.
bool g_menuLoadTried = false;

void LoadOnce() {
    if (g_menuLoadTried) return;
    g_menuLoadTried = true;
    auto menu = std::make_unique<DemoMenu>();
    if (!menu->data.Load(kDemoMenuFile)) return;
    menu->data.SetPosition(kDemoMenuX, kDemoMenuY);
    DemoMenu_Build(&menu->data, &menu->manager);
    // The shade part blurs what lies under it (the global resources loaded
    // the techniques).
    CharaTech_InstallBlurHooks();
    g_menu = std::move(menu);
}

}  // namespace

void DemoMenu_Draw() {
    LoadOnce();
    if (!g_menu) return;
    g_menu->manager.Update();
    g_menu->manager.Draw();
}

void DemoMenu_Release() {
    PAni_SetDrawHook(0, nullptr);
    PAni_SetDrawHook(1, nullptr);
    g_menu.reset();
    g_menuLoadTried = false;
}

void DemoMenu_Build(CPaniData* data, CPaniData_AnimeManager* manager) {
    CPaniData_Anime* panel = manager->AddAnime(data, "panel");
    panel->priority = 10;
    panel->AddFrameEx("panel_small", 0.3f, 2);
    panel->AddSe(kDemoMenuOpenSe);
    panel->AddFrame("panel", 1.0f);
    panel->AddEndTag(1);

    CPaniData_Anime* items = manager->AddAnime(data, "items");
    items->priority = 11;
    // The items start after the panel, which sets no delay of its own, and the cursor follows
    // later still at 0.6.
    items->startDelay = 0.2f;
    items->AddFrameEx("items_out", 0.4f, 4);
    items->AddSe(kDemoMenuItemsSe);
    items->AddFrame("items_in", 1.0f);
    items->AddEndTag(1);

    CPaniData_Anime* cursor = manager->AddAnime(data, "cursor");
    cursor->priority = 12;
    cursor->startDelay = 0.6f;
    // The jump at the end returns to this label, so the dim and lit frames keep alternating.
    cursor->AddLabel("pulse");
    cursor->AddFrameEx("cursor_dim", 0.5f, 5);
    cursor->AddFrameEx("cursor_lit", 0.5f, 6);
    cursor->AddTagJump("pulse");

    CPaniData_Anime* ring = manager->AddAnime(data, "ring");
    ring->priority = 13;
    ring->AddFrame("ring_a", 1.0f);
    ring->AddFrame("ring_b", 1.0f);
    ring->AddJumpToIndex(0);
}
