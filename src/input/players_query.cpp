/*
 * Answers each question by joining pad views, the game-button assignment and, for some questions,
 * the keyboard. A player is first turned into a pad through the player-to-pad table, while the
 * play type and the service table decide which slots are asked. The services are optional: each
 * call through Hook_Ask passes the answer that stands in for an unset one.
 */
#include "input/players_query.h"

#include "input/input_devices.h"
#include "input/input_lock.h"
#include "input/input_services.h"
#include "input/key_player.h"
#include "input/pad_config.h"
#include "input/pad_state.h"
#include "input/player_pad.h"
#include "shell/hook_call.h"
#include "shell/play_modes.h"

namespace {

PlayersInputServices g_playersInputServices;

constexpr int32_t kAttackBits = 0xF;
constexpr int32_t kMenuDecideKey = 5;         // position of the decide key in a menu key row

// The keyboard stands in for pads 0 and 1 only.
int32_t KeyboardGameBits(int32_t pad) { return pad == 0 || pad == 1 ? KeyPlayer_GetButtonBits(pad) : 0; }

int32_t PlayType() { return Hook_Ask(Input_Services().playType, 0); }
int32_t SinglePlayerSlot() { return Hook_Ask(g_playersInputServices.singlePlayerSlot, 0); }

void BattleView(PadState& view, int32_t player) {
    // PadState_GetPlayerPadAlt leaves the view alone while a lock is held, so clearing it first
    // makes a locked view read as empty.
    PadState_Init(view);
    PadState_GetPlayerPadAlt(view, player);
}

bool AttackOrStart(int32_t player) {
    const int32_t pad = PlayerPad_Get(player);
    if (pad == kNoPad) return false;
    PadState battle;
    BattleView(battle, player);
    // Pad and keyboard bits are joined before masking, so either can supply an attack button.
    // Joined bits of 0x12 leave 2 and count; 0x10 leaves 0 and does not.
    if ((PadConfig_PadGameButtonsPressed(pad, battle) | KeyboardGameBits(pad)) & kAttackBits) return true;
    if (PadConfig_AttackButtonsUnassigned(pad) && PadState_CheckDecide(battle, kPadTestPressed))
        return true;
    if (PadState_CheckSubButton(battle, kPadTestPressed)) return true;
    // Decide on the menu pad object counts whatever the assignment, unlike decide on the battle
    // view above.
    PadState menu;
    PadState_GetPlayerPad(menu, player, 0);
    return PadState_CheckDecide(menu, kPadTestPressed) != 0;
}

// Asks `test` of the slots in play: both in versus play, else the
// single-player slot.
template <typename Test>
bool AnyActiveSlot(Test&& test) {
    if (PlayType() == kPlayKindVersusPlayers) return test(0) || test(1);
    return test(SinglePlayerSlot());
}

bool BattleViewTest(int32_t player, int32_t (*check)(const PadState&, int32_t)) {
    PadState battle;
    BattleView(battle, player);
    return check(battle, kPadTestPressed) != 0;
}

}  // namespace

void Players_SetServices(const PlayersInputServices& services) { g_playersInputServices = services; }

int32_t Players_AnyAttackOrStart() { return AttackOrStart(0) || AttackOrStart(1) ? 1 : 0; }

int32_t Players_AnyAttackOrStartActive() {
    const int32_t playType = PlayType();
    const bool single = playType == kPlayKindSingle || playType == kPlayKindVersusCpu || playType == kPlayKindTraining;
    for (int32_t slot = 0; slot < kPadPlayerCount; ++slot) {
        // For the three single kinds just the single-player slot passes; for any other play type
        // both slots are tried, and slotSkipped can still drop either one.
        if (single && slot != SinglePlayerSlot()) continue;
        if (Hook_Ask(g_playersInputServices.slotSkipped, false, slot)) continue;
        if (AttackOrStart(slot)) return 1;
    }
    return 0;
}

int32_t Players_GameButtonMask() {
    if (PadInputLock_Current() > 0) return 0;
    int32_t mask = 0;
    for (int32_t player = 0; player < kPadPlayerCount; ++player) {
        PadState menu;
        PadState_GetPlayerPad(menu, player, 0);
        // Higher game buttons are masked off so that the result stays within bits 0-3. Button B
        // (bit 1) pressed together with decide (bit 0) gives 3.
        mask |= PadConfig_PadGameButtonsPressed(PlayerPad_Get(player), menu) & kAttackBits;
        if (PadState_CheckDecide(menu, kPadTestPressed)) mask |= 1;
    }
    return mask;
}

int32_t Players_AnyDecide() {
    if (AnyActiveSlot([](int32_t slot) { return BattleViewTest(slot, PadState_CheckDecide); })) return 1;
    uint8_t keys[kPadKeyCount];
    PadKeys_Get(0, 0, keys);
    // An entry of 0 is treated as no key and is never looked up.
    return keys[kMenuDecideKey] != 0 && Key_IsPressed(keys[kMenuDecideKey]) ? 1 : 0;
}

int32_t Players_AnyStart() {
    return AnyActiveSlot([](int32_t slot) { return BattleViewTest(slot, PadState_CheckSubButton); }) ? 1 : 0;
}
