// What motion, frame entry, hit reactions, recovery and the wall bounce call
// of parts of the battle that hand over their answers later: the stage and
// the camera, hit resolution, the CPU opponent's recovery answers, the HUD
// and the gauge rules. The whole table is handed over in one call; an empty
// entry does nothing, and an empty query gives the answer written beside it.
#pragma once
#include <cstdint>

#include "chara/moves/move_step_services.h"

class CHARA_DATA;
class PLAYER_DATA;
struct CharaStatusData;
struct MoveNameTable;
struct ReactionRecord;

// The stage of the built-in default entry: 2560 pixels wide.
inline constexpr int32_t kBtlDefaultStageWidth = 2560;

// The camera's view as the wall and camera-bound queries read it: its x
// range and two further values (a height and a floor).
struct BtlCameraView {
    BtlViewRange range = kBtlDefaultViewRange;
    int32_t third = 0;
    int32_t fourth = 0;
};

// How a side's gauge gains are rated: the fixed rate of the status record,
// or by mode (1 the status record's rate, 3 half of its distance from 100,
// other modes no rating).
struct BtlGaugeRateOption {
    bool fixedRate = false;
    int32_t mode = 0;
};

// A character's two gauge rates, in percent.
struct BtlGaugeRates {
    int32_t rate = 100;
    int32_t fixedRate = 100;
};

struct CharaMotionServices {
    // Stage: its width in pixels (none: kBtlDefaultStageWidth).
    int32_t (*stageWidth)() = nullptr;

    // Camera: the inner x range a bounce off the camera's edge also tests
    // (none: the view range); a shake request; the view for a given argument
    // (none: the view range); the target list and the update after it.
    BtlViewRange (*innerViewRange)() = nullptr;
    void (*shakeCamera)(int32_t kind, int32_t strength) = nullptr;
    BtlCameraView (*cameraView)(int32_t argument) = nullptr;
    void (*clearCameraTargets)() = nullptr;
    void (*addCameraTarget)(int32_t x, int32_t y) = nullptr;
    void (*updateCamera)() = nullptr;

    // Hit resolution: the corrected length of a reaction step that counts
    // combo points (none: the length); the hit boxes of a new frame are
    // checked again; an effect of the common effect data at the object; the
    // recovery-time correction of the owner's status for a combo count
    // (none: 0).
    int32_t (*boundCorrect)(const ReactionRecord& reaction, CHARA_DATA& object, int32_t length,
                            int32_t limit) = nullptr;
    void (*recheckHitBoxes)(CHARA_DATA& object) = nullptr;
    void (*createCommonEffect)(CHARA_DATA& object, const char* motionName) = nullptr;
    int32_t (*recoverCorrection)(PLAYER_DATA& owner, int32_t count) = nullptr;

    // The CPU opponent's recovery answers for a CPU fighter: recover now
    // (none: false); the chosen direction (2 back, 3 forward, else neutral;
    // none: 0); the ground-recovery choice (0 none, 2 back, 3 forward,
    // other values neutral; none: 0); its record's timing word (none: the
    // CPU keeps no timing); a random number 0..range-1 from the battle's
    // generator, or the CPU's own when its table asks (none: 0).
    bool (*cpuRecoverNow)(CHARA_DATA& fighter) = nullptr;
    int32_t (*cpuRecoverDirection)(CHARA_DATA& fighter) = nullptr;
    int32_t (*cpuGroundRecover)(CHARA_DATA& fighter) = nullptr;
    int32_t* (*cpuRecoverTiming)(CHARA_DATA& fighter) = nullptr;
    int32_t (*cpuRandom)(CHARA_DATA& fighter, int32_t range) = nullptr;

    // HUD and gauges: the side's life part shows the fighter's life level;
    // a side's gauge rating (none: no rating); a character's rates (none:
    // 100 both); the display value of a move-name entry (none: 0).
    void (*updateLifePart)(CHARA_DATA& fighter) = nullptr;
    BtlGaugeRateOption (*gaugeRateOption)(int32_t side) = nullptr;
    BtlGaugeRates (*gaugeRates)(const CharaStatusData& status) = nullptr;
    int32_t (*moveDisplayValue)(const MoveNameTable& table, const char* name, int32_t key) = nullptr;
};

void CharaMotion_SetServices(const CharaMotionServices& services);
const CharaMotionServices& CharaMotion_Services();
