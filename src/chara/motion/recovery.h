// Recovery from a hit reaction: in the air ("Mv_Recover") once the
// reaction's recovery time has passed, and on landing ("Mv_GroundRecover")
// when the reaction step allows it. Humans recover with a button press,
// CPU fighters when their CPU record says so.
#pragma once
#include <cstdint>

class CHARA_DATA;

// The frames a recovery press stays good for.
constexpr int32_t kRecoverPressFrames = 4;

// Whether the owner pressed one of `buttonMask` (as recorded two frames
// ago), with the stick's numpad direction turned to the facing in
// `direction` (0 for neutral). False while the object is frozen or the
// history holds two entries or fewer.
bool Chara_GetRecoverInput(uint32_t buttonMask, CHARA_DATA& object, int32_t& direction);
// Whether the object may recover in the air now: recovery allowed and its
// time reached, not guarding, not knocked out, airborne, and bounced or
// higher than 16 pixels. Without `dryRun` it marks the attempt in
// hitStatusByte. 2 when it may also move this frame, 1 when not, 0 never.
int32_t Chara_CanRecover(CHARA_DATA& object, bool dryRun);
// The air recovery check of the fighter's frame step. 1 when "Mv_Recover"
// was requested (the pair value then holds the direction class and the
// numpad direction).
int32_t Chara_TryRecover(CHARA_DATA& object);
// The ground recovery on landing. 1 when "Mv_GroundRecover" was requested
// (the pair value then holds the step's ground recovery number and the
// direction).
int32_t Chara_TryGroundRecover(CHARA_DATA& object);
