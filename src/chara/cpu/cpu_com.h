// The twelve CPU controllers, one per player slot: each owns the slot's CPU
// script data and the reader that decides with it, and holds the frame's
// outputs (stick, buttons, the skill command number the command matcher
// takes as entered).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "chara/cpu/cpu_com_data.h"
#include "chara/cpu/cpu_com_reader.h"

class CHARA_DATA;

constexpr int32_t kComDummyWords = 11;

class CBtlCom {
public:
    virtual ~CBtlCom() = default;

    // Replaces the slot's data with a script text (run as "tutorial_com") or
    // file (run under `scriptName`) on the battle VM. The slot is loaded
    // also when the script failed: its reader is then invalid and the CPU
    // holds nothing. Returns whether the script ran.
    int32_t LoadTutorialCom(const char* text, int32_t length);
    int32_t LoadComFile(const char* path, const char* scriptName);
    // Deletes file and reader, clears the loaded flag and puts the character
    // word and the outputs back to their start values, so that nothing of a
    // battle reaches the next one's state.
    void Release();
    // Stores the character word, clears the outputs and resets the reader.
    void Attach(int32_t characterWord);
    void Reset();
    void ClearOutput();

    // One frame for the fighter (pushed on the battle status stack by the
    // caller): runs the reader when loaded and copies its outputs, or clears
    // them while input is held.
    void Update(CHARA_DATA& fighter);

    int32_t character = 0;
    int32_t stick = 0;
    int32_t buttons = 0;
    int32_t spSkill = -1;
    std::unique_ptr<CBtlComFile> file;
    std::unique_ptr<CBtlComDat_Reader> reader;
    int32_t dummy[kComDummyWords] = {};  // the training dummy's settings of the frame
    int32_t loaded = 0;
    int32_t dataPresent = 0;  // set by every load, never cleared

private:
    template <class Run>
    int32_t Replace(Run&& run);
};

constexpr int32_t kComSlotCount = 12;

// The slot's controller; null outside 0-11.
CBtlCom* CBtlCom_Get(int32_t slot);
// Every slot: file and reader deleted, loaded flag cleared.
void CBtlCom_ReleaseAll();
// Every slot: the slot's player's input cleared, outputs cleared, reader reset.
void CBtlCom_ResetAll();

// What the attack impact tells the CPU. An attack reached a CPU defender
// that was not already in a hit state: a guard lottery follows (boosted
// when the attack hit), and the recovery choices are rolled again. An own
// attack (or, with `byObject`, an own object's) was guarded or hit: the
// running move's end checks read it.
void BtlCom_NoteDefended(const CHARA_DATA& defender, bool wasHit, bool alreadyInHitState);
void BtlCom_NoteAttackResult(const CHARA_DATA& attacker, bool hit, bool byObject);

// The twelve controllers in slot order: each 1 byte when not loaded, else 14
// plus its reader's block.
size_t BtlCpuControllers_Save(uint8_t* out, size_t room);
size_t BtlCpuControllers_Load(const uint8_t* in, size_t size);

// Loads the CPU script of a character into a slot, as character select
// does: "<folder>/<name>_com_<variant>.txt" run as "_com_<slot>".
int32_t CBtlCom_LoadForCharacter(int32_t slot, const char* folder, const char* name, int32_t variant);
