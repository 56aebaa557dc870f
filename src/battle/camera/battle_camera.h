// The battle camera: which part of the stage the screen shows. Every update
// pass it frames the fighters (the target points), eases the true camera
// toward that framing, keeps the view inside the stage (clipping), blends in
// the focus requests of scripts, shakes the result (quake) and builds the
// matrices the stage and the 2D layers draw with.
//
// Positions are battle units (1/128 pixel of the 1280 x 720 screen at zoom
// 1); x = 0 is the stage centre, y = 0 the ground, negative y up. A larger
// zoom shows less.
//
// The camera is battle state: its record is one block of the battle-state
// snapshot, with the followed objects as 32-bit pool handles.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "chara/objects/object_records.h"
#include "files/rand_gen.h"
#include "gfx/dx_math.h"

class CHARA_DATA;

// One camera position, optionally following an object.
class CBtlCamera_Element {
public:
    virtual ~CBtlCamera_Element() = default;
    // Follows the target: its position plus its offset.
    virtual void Update();
    virtual void Reset();
    // The visible area: 1280/zoom pixels wide, 640/zoom above the camera
    // point and 80/zoom below it.
    ContactRect GetViewRect() const;

    CHARA_DATA* target = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    float zoom = 1.0f;
};

enum BtlFocusState : int32_t {
    kFocusIdle = 0,
    kFocusStart = 1,
    kFocusIn = 10,
    kFocusHold = 100,
    kFocusOut = 255,
};

// A camera position that scripts ease the view toward and back from.
class CBtlFocusCamera_Element : public CBtlCamera_Element {
public:
    // Follows the target and runs in, hold and out; the weight is the eased
    // progress the display blends with.
    void Update() override;
    // The element reset plus state, curves, progress and weight (the timer
    // and frame counts stay).
    void Reset() override;

    int32_t typeIn = 0;
    int32_t typeOut = 0;
    int32_t state = kFocusIdle;
    int32_t timer = 0;
    int32_t inFrames = 0;
    int32_t keepFrames = 0;
    int32_t outFrames = 0;
    float t = 0.0f;
    float weight = 0.0f;
};

// A quake request slot: percent added to the amplitude, frames and type
// (0 vertical, 1 horizontal, 2 random).
struct BtlQuakeSlot {
    int32_t value = 0;
    int16_t frames = 0;
    int16_t type = 0;
};
constexpr int32_t kQuakeSlotCount = 8;

enum BtlCameraMatrix : int32_t {
    kCamMatView = 0,
    kCamMatScreenView = 1,
    kCamMatProjection = 2,
    kCamMatScreen = 3,
    kCamMatProjScreen = 4,
    kCamMatViewProjScreen = 5,
    kCamMatCount = 6,
};

struct BtlCameraPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct BtlCamera {
    CBtlCamera_Element display;  // what is drawn
    CBtlCamera_Element trueCam;  // the smoothed camera
    CBtlCamera_Element view;     // the ideal framing of the fighters
    CBtlCamera_Element offset;   // added to the display for the matrices (talks move it)
    int32_t zoomState = 0;       // 0 span reached, 1 zooming in, -1 zooming out
    int32_t zoomDelay = 0;
    int32_t clipping = 0;
    int32_t updateFlags = 0;      // bit 0 keeps the view's x, bit 1 its y
    int32_t updateFlagTimer = 0;  // negative holds the flags until cleared
    SyncRand quakeRand;
    int32_t quakeCurrent = 0;
    BtlQuakeSlot quake[kQuakeSlotCount];
    CBtlFocusCamera_Element focus[2];
    CBtlFocusCamera_Element clipFocus;
    int32_t stageWidth = 2560;
    float fovDegrees = 45.0f;
    float eyeYOffset = 0.0f;
    float screenYOffset = 0.0f;
    float halfWidth = 640.0f;
    float halfHeight = 360.0f;
    float invHalfWidth = 1.0f / 640.0f;
    float invHalfHeight = 1.0f / 360.0f;
    float aspect = 0.5625f;
    DxMatrix matrices[kCamMatCount] = {};
    float eye[3] = {};
    int32_t eyeUnits[3] = {};
    float screenEye[3] = {};
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
    std::vector<BtlCameraPoint> targets;
    float shift = 0.0f;
    std::vector<DxMatrix> savedMatrices;
    uint8_t shiftActive = 0;
};

// The amplitude table of the quakes, part of the camera's snapshot.
extern int32_t g_BtlQuakeTable[8];

// A focus request of a script: an object to follow (none: the point),
// focus 0 or 1, curves in and out, the zoom (0 keeps the display's,
// negative subtracts from it) and the frames in, held and out.
struct BtlCameraFocusParams {
    CHARA_DATA* target = nullptr;
    int32_t num = 0;
    int32_t typeIn = 0;
    int32_t typeOut = 0;
    int32_t x = 0;
    int32_t y = 0;
    float zoom = 0.0f;
    int32_t inFrames = 0;
    int32_t keepFrames = 0;
    int32_t outFrames = 0;
};
// A focus x or y that takes the display camera's.
constexpr int32_t kFocusNoPosition = -12345678;

BtlCamera& BtlCamera_Get();
CBtlCamera_Element& BtlCamera_GetOffsetCamera();

// Start-up values, then the battle reset.
void BtlCamera_Construct();
// Battle and round start: clipping on, no flags, no quake, focus and every
// element reset, no projection shift, matrices rebuilt.
void BtlCamera_ResetAll();
// One frame: framing, easing, clipping, focus, quake, matrices.
void BtlCamera_Update();

// A quake of `frames` (0 or less: none), `type` and amplitude percent
// `value`; returns the current slot's frame count.
int32_t BtlCamera_SetRequestSlot(int32_t frames, int32_t type, int32_t value);
void BtlCamera_ClearQuake();
void BtlCamera_SetFocus(const BtlCameraFocusParams& request);
void BtlCamera_SetFocusKeep(int32_t frames);
void BtlCamera_SetClipping(int32_t mode);
void BtlCamera_SetUpdateFlag(int32_t flags, int32_t frames);
void BtlCamera_ClearUpdateFlag();
// The true camera takes the view camera's framing at once.
void BtlCamera_ResetView();

// The x range the fighters may use around the display / view camera: at
// most 700 pixels either side and never past the stage ends. Returns hi.
int32_t BtlCamera_GetMoveRange(int32_t& lo, int32_t& hi);
int32_t BtlCamera_GetViewMoveRange(int32_t& lo, int32_t& hi);
// The element's visible area, not below the ground nor past the stage ends.
ContactRect BtlCamera_GetClippedRect(const CBtlCamera_Element& element);

void BtlCamera_AddTargetPoint(BtlCameraPoint point);
void BtlCamera_ClearTargetPoints();

// The stage's camera parameters (the built-in default entry until stages
// exist): width 2560 pixels, field of view 45 degrees, no eye offset.
void BtlStage_ApplyCameraParams();

// The matrices from the display and offset cameras.
void BtlCamera_ComputeMatrices();
// A battle position in reference-screen pixels.
void BtlCamera_WorldToScreen(BtlCameraPoint& point);
// A horizontal projection shift for drawing from another point of view;
// PopShift gives false when nothing is pushed.
void BtlCamera_PushShift(float shift);
bool BtlCamera_PopShift();
void BtlCamera_ClearShift();

// The snapshot block: 1085 + 8 per target point + 64 per saved matrix bytes
// (0 when it does not fit or the input is short; nothing read then).
size_t BtlCamera_Save(uint8_t* out, size_t room);
size_t BtlCamera_Load(const uint8_t* in, size_t size);
