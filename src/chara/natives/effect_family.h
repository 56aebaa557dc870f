// The effect-object family of the battle VM: the table "BMvEff" through
// which scripts draw random numbers, spawn and steer effect objects, hold
// and throw characters, test boxes, measure angles and drive the camera,
// stop time and the knock-out. Its constants join the VM's constant table
// beside the move-table family's (bare names, and the root slot "BMvConst").
//
// What the natives ask of the camera controller, the battle flow and the
// character engine's effect operations arrives through one service table;
// an empty entry does nothing and an empty query answers its stated default.
#pragma once
#include <cstdint>
#include <vector>

#include "chara/objects/object_records.h"
#include "script/battle_script_vm.h"

class CHARA_DATA;
class CSquirrel;

// The camera elements of the battle.
enum BtlCameraElementKind : int32_t {
    kCameraDisplay = 0,
    kCameraTrue = 1,
    kCameraView = 2,
};

// A camera element as the natives read it: its centre and its visible
// rectangle, in 1/128 pixel.
struct BtlCameraElement {
    int32_t x = 0;
    int32_t y = 0;
    ContactRect rect;
};

// A focus request for the camera controller: an object to follow (none: the
// point x, y), the slot, the ways in and out, the zoom and three times.
struct BtlCameraFocusRequest {
    CHARA_DATA* object = nullptr;
    int32_t slot = 0;
    int32_t typeIn = 0;
    int32_t typeOut = 0;
    int32_t x = 0;
    int32_t y = 0;
    float zoom = 0.0f;
    int32_t times[3] = {};
};

// The standard call of a script: a call type, a number and twelve values.
struct BtlStdCallRecord {
    int32_t type = 0;
    int32_t no = 0;
    int32_t param[12] = {};
};

// How a held character is released: the hit-reaction vector, its air
// recovery and the throw release flags.
struct BtlThrowReleaseRecord {
    int32_t vectorId = 0;
    int32_t airRecover = -1;
    int32_t flags = 0;
};

// The knock-out words of the battle.
struct BtlKoState {
    int32_t mode = 0;
    int32_t fadeOutTime = 0;
    int32_t skip = 0;
};

// The value of the no-damage flag that scripts cannot change.
constexpr int32_t kNoDamageLocked = 255;

struct EffectFamilyServices {
    // Camera controller: shake (clear the shake state, then add a request
    // when time is not 0), focus, focus keep, clipping mode and its active
    // word (none: 0), update suppression, reset of every request, the view
    // camera copied into the true camera, and an element (none: centred on
    // 0, 0 with an empty rectangle).
    void (*cameraQuake)(int32_t clear, int32_t time, int32_t type, int32_t value) = nullptr;
    void (*cameraFocus)(const BtlCameraFocusRequest& request) = nullptr;
    void (*cameraFocusKeep)(int32_t value) = nullptr;
    void (*cameraSetClipping)(int32_t mode) = nullptr;
    int32_t (*cameraClipping)() = nullptr;
    void (*cameraUpdateFlags)(int32_t flags, int32_t time) = nullptr;
    void (*cameraReset)() = nullptr;
    void (*cameraResetView)() = nullptr;
    BtlCameraElement (*cameraElement)(int32_t kind) = nullptr;

    // Character engine: the standard call for an object; the release of a
    // held character into its reaction, after it was made to stand on its
    // own (the release record, the thrower, and the position check).
    void (*standardCall)(CHARA_DATA& object, const BtlStdCallRecord& record) = nullptr;
    void (*throwRelease)(CHARA_DATA& held, CHARA_DATA& thrower, const BtlThrowReleaseRecord& record,
                         int32_t posCheck) = nullptr;

    // Battle flow: the knock-out check of an object whose life ran out (2
    // when its owner was already knocked out; none: 2 for such an owner,
    // else the script's "KoCheck" runs and the life becomes 0), the knock-out
    // words, the no-damage flag and the blackout render selection.
    int32_t (*koCheck)(CHARA_DATA& object) = nullptr;
    BtlKoState (*koState)() = nullptr;
    int32_t (*noDamageFlag)() = nullptr;
    void (*setNoDamageFlag)(int32_t value) = nullptr;
};

void EffectFamily_SetServices(const EffectFamilyServices& services);
const EffectFamilyServices& EffectFamily_Services();

// The constants of the family in registration order.
const std::vector<BtlScriptConstant>& EffectFamily_Constants();

// Registers "BMvEff" with its natives, "CPointStatus" and "CCheckRect", and
// the constants (the move-table family's install puts it into the battle
// VM's family order).
void EffectFamily_Register(CSquirrel& host);
