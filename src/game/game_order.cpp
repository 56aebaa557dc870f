#include "game/game_order.h"

#include "battle/battle_shell_hooks.h"
#include "boot/boot_shell_hooks.h"
#include "chara/chara_shell_hooks.h"
#include "charaselect/charaselect_shell_hooks.h"
#include "flow/flow_shell_hooks.h"
#include "game/battle_release.h"
#include "gfx/gfx_shell_hooks.h"
#include "input/input_shell_hooks.h"
#include "menu/menu_shell_hooks.h"
#include "net/stats/stats_shell_hooks.h"
#include "online/flow/online_flow_shell_hooks.h"
#include "online/res/online_res_shell_hooks.h"
#include "online/screens/boards/boards_shell_hooks.h"
#include "online/rooms/room_menu/room_menu_shell_hooks.h"
#include "online/rooms/rooms_shell_hooks.h"
#include "online/rows/rows_shell_hooks.h"
#include "playercard/playercard_shell_hooks.h"
#include "replay/replay_shell_hooks.h"
#include "rollback/rollback_shell_hooks.h"
#include "sound/sound_shell_hooks.h"
#include "sprite/sprite_shell_hooks.h"
#include "systext/systext_shell_hooks.h"
#include "training/training_shell_hooks.h"
#include "tutorial/tutorial_shell_hooks.h"

// Subsystems come up from the lowest layer to the highest and go down the
// other way; a subsystem that queues drawing acts before the one that
// flushes it, and one that keeps device objects clears them after the device
// was reset.
const ShellOrder& Game_ShellOrder() {
    static const ShellHooks gfx = Gfx_ShellHooks();
    static const ShellHooks sprite = Sprite_ShellHooks();
    static const ShellHooks input = Input_ShellHooks();
    static const ShellHooks sound = Sound_ShellHooks();
    static const ShellHooks systext = Systext_ShellHooks();
    static const ShellHooks chara = Chara_ShellHooks();
    static const ShellHooks battle = Battle_ShellHooks();
    static const ShellHooks rollback = Rollback_ShellHooks();
    static const ShellHooks charaselect = CharaSelect_ShellHooks();
    static const ShellHooks flow = Flow_ShellHooks();
    static const ShellHooks boot = Boot_ShellHooks();
    static const ShellHooks loaders = Boot_LoaderShellHooks();
    static const ShellHooks replay = Replay_ShellHooks();
    static const ShellHooks menu = Menu_ShellHooks();
    static const ShellHooks tutorial = Tutorial_ShellHooks();
    static const ShellHooks training = Training_ShellHooks();
    static const ShellHooks stats = NetStats_ShellHooks();
    static const ShellHooks playercard = Playercard_ShellHooks();
    static const ShellHooks onlineRes = OnlineRes_ShellHooks();
    static const ShellHooks onlineBoards = OnlineBoards_ShellHooks();
    static const ShellHooks battleRelease = Game_BattleReleaseHooks();
    static const ShellHooks rooms = OnlineRooms_ShellHooks();
    static const ShellHooks roomMenu = RoomMenu_ShellHooks();
    static const ShellHooks onlineFlow = OnlineFlow_ShellHooks();
    static const ShellHooks onlineRows = OnlineRows_ShellHooks();

    static const ShellOrder order = {
        .subsystems = {&gfx, &sprite, &input, &sound, &systext, &chara, &battle, &rollback, &charaselect, &flow, &boot, &replay, &menu, &tutorial, &training,
                       &playercard, &stats, &onlineRes, &onlineBoards, &battleRelease, &loaders, &rooms, &roomMenu, &onlineFlow, &onlineRows},

        // Start-up.
        .startDevice = {&gfx},
        // The boot loads what lives for the whole run, starts the sound and
        // enters the wake-up scene; the sound's lists, the battle's tables and
        // the demo's music need the sound running. The battle registers its
        // scene and the rollback hands the battle its state snapshots;
        // character select registers its scenes, and the flow scenes theirs
        // with the way from character select to the VS screen. The save data
        // fills the boot's save entries before the boot loads, and the menus
        // hand the settings record to the save data, the boot's key guide and
        // the input layer before either loads, and register the boot
        // sequence, the title and the main menu. The tutorial's string keys
        // and its wake-up entries come before any of it.
        // The player card hands the boot its start-up fill of the profile.
        // The player's store data opens first, so that the achievements are
        // there before any scene can raise one.
        // The battle's release reaches the parts above it once they all
        // handed over their entries. The online resources hand the replay
        // list their load, the boards' windows hand the online resources
        // their builds over its patterns, and the online rooms hand the network layer the
        // command line's room and the room menu goes to their overlay. The online flow registers the online scene,
        // gives the main menu its "Online" target and the wake-up its network
        // tables. The board rows hand the player cards the online sides'
        // name colours and rank icons once the cards took their services.
        .loadGlobalResources = {&stats, &tutorial, &menu, &replay, &playercard, &boot, &sound, &chara, &battle, &rollback, &charaselect, &flow, &training, &onlineRes, &onlineBoards, &battleRelease, &rooms, &roomMenu, &onlineFlow, &onlineRows},
        // Each frame.
        // The save flow's dialog lies over whatever the scene queued. The
        // online battle asks for its screenshots first; the room wait's
        // caption is queued with the scene's pieces.
        .flushScreen = {&rollback, &rooms, &replay, &sprite, &gfx},
        .frameReleases = {&gfx, &sprite},
        // Device reset.
        .resetDevice = {&gfx, &sprite},
        // Shutdown. A scene loader still running is stopped first, so that
        // nothing it reads is freed under it. An online battle closes its
        // session and link next, and
        // the front end lets go of its scenes' scripts and pictures. The
        // save records are written once more, and the online resources let
        // go of what they hold, before the boot releases the file layer's
        // resources and the scenes still open. The online menus' boot loader
        // ends before the online resources it fills are let go, and so does
        // the room wait's caption.
        .releaseGlobalResources = {&loaders, &rollback, &rooms, &menu, &playercard, &tutorial, &chara, &battle, &sound, &replay, &onlineFlow, &onlineRes, &boot},
        .freeGraphicsTemps = {&gfx},
        .teardownDevice = {&charaselect, &flow, &battle, &gfx},
        .releaseInputDevices = {&input},
        .releaseAchievements = {&stats},
    };
    return order;
}
