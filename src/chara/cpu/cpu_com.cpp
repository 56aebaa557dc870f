/*
 * Runs the CPU players' scripts and holds what they decide. Loading replaces a slot's file and
 * then builds a reader for it; CBtlCom_Update steps that reader each frame and copies its stick,
 * buttons and skill into the controller. The attack impact reports back by setting request and
 * result fields in the reader.
 */
#include "chara/cpu/cpu_com.h"

#include <string>

#include "chara/objects/battle_object.h"
#include "chara/cpu/cpu_com_status.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/key_state.h"
#include "script/battle_script_vm.h"

namespace {

CBtlCom g_controllers[kComSlotCount];

}  // namespace

template <class Run>
int32_t CBtlCom::Replace(Run&& run) {
    Release();
    file = std::make_unique<CBtlComFile>();
    const int32_t ran = run(*file);
    reader = std::make_unique<CBtlComDat_Reader>(this);
    loaded = dataPresent = 1;
    return ran;
}

int32_t CBtlCom::LoadTutorialCom(const char* text, int32_t length) {
    return Replace([&](CBtlComFile& f) { return f.LoadFromBuffer(g_BtlScriptVm.vm, text, length); });
}

int32_t CBtlCom::LoadComFile(const char* path, const char* scriptName) {
    return Replace([&](CBtlComFile& f) { return f.LoadFromFile(g_BtlScriptVm.vm, path, scriptName); });
}

void CBtlCom::Release() {
    // The reader goes before the file whose data it decides with.
    reader.reset();
    file.reset();
    loaded = 0;
    character = 0;
    ClearOutput();
}

void CBtlCom::Attach(int32_t characterWord) {
    character = characterWord;
    Reset();
}

void CBtlCom::Reset() {
    ClearOutput();
    if (reader) reader->Reset();
}

void CBtlCom::ClearOutput() {
    stick = buttons = 0;
    spSkill = -1;
}

void CBtlCom::Update(CHARA_DATA& fighter) {
    if (!loaded || !reader) return;
    // The reader runs even when its outputs are dropped below, so its own state keeps moving while
    // input is held.
    reader->Update();
    if (g_BtlControlLock == 2 || fighter.firstHitLatch) {
        ClearOutput();
        return;
    }
    stick = reader->stick;
    buttons = reader->buttons;
    spSkill = reader->spSkill;
}

CBtlCom* CBtlCom_Get(int32_t slot) { return slot >= 0 && slot < kComSlotCount ? &g_controllers[slot] : nullptr; }

void CBtlCom_ReleaseAll() {
    for (CBtlCom& controller : g_controllers) controller.Release();
}

void CBtlCom_ResetAll() {
    for (int32_t slot = 0; slot < kComSlotCount; ++slot) {
        // The slot number indexes the player pool as well, so that pool needs at least
        // kComSlotCount entries in the same order.
        KeyState_Clear(g_BtlPlayerPool[slot].keyState);
        g_controllers[slot].Reset();
    }
}

void BtlCom_NoteDefended(const CHARA_DATA& defender, bool wasHit, bool alreadyInHitState) {
    CBtlCom* controller = CBtlCom_Get(BtlCom_CharacterIndex(&defender));
    if (!defender.isCpu || !controller || !controller->reader) return;
    CBtlComDat_Reader& reader = *controller->reader;
    // 1 asks for the lottery after a guard and 2 after a hit. A defender already in a hit state
    // gets just the new roll.
    if (!alreadyInHitState) reader.guardRequest = wasHit ? 2 : 1;
    reader.rerollRequest = 1;
}

void BtlCom_NoteAttackResult(const CHARA_DATA& attacker, bool hit, bool byObject) {
    CBtlCom* controller = CBtlCom_Get(BtlCom_CharacterIndex(&attacker));
    if (!controller || !controller->reader) return;
    const int32_t guardedBit = byObject ? 0x10 : 1;
    // An own attack sets 1 when guarded and 2 when it hit, an own object's 0x10 and 0x20. The bits
    // are added to those already set, so several results can stand side by side.
    controller->reader->hitFlags |= hit ? guardedBit << 1 : guardedBit;
}

int32_t CBtlCom_LoadForCharacter(int32_t slot, const char* folder, const char* name, int32_t variant) {
    CBtlCom* controller = CBtlCom_Get(slot);
    // A bad slot or a null name returns before anything is released, so the slot keeps its data.
    if (!controller || !folder || !name) return 0;
    const std::string path = std::string(folder) + "/" + name + "_com_" + std::to_string(variant) + ".txt";
    // The slot in the name keeps the slots' scripts apart, since CBtlComFile removes its script by
    // name.
    const std::string scriptName = "_com_" + std::to_string(slot);
    return controller->LoadComFile(path.c_str(), scriptName.c_str());
}
