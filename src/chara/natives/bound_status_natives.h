// The family "BtlMvStd": how a battle object's scripts take over the hit
// reaction that hit resolution prepared for it (start it, finalize it, clear
// it, as a bound or a guard), a read-only view of the reaction
// ("MvBoundStatus") and a view of one step of the hit-reaction vector table
// ("MvBoundVectorStatus"). Every native acts on the current object; without
// one it answers 0 or the all-zero view and changes nothing.
#pragma once
#include <cstdint>
#include <string>

class CHARA_DATA;
class CSquirrel;

namespace BtlMvStdFunc {

// The reaction as scripts read it; a copy, which scripts may change freely.
struct MvBoundStatus {
    int16_t isDone = 0;     // isCapture or isBound
    int16_t isCapture = 0;  // the capture bits
    int16_t isBound = 0;    // 1 in a reaction, 2 in a guard reaction
    int16_t nextWaits = 0;  // no reaction yet, but a prepared step waits
    int16_t down = 0;       // the reaction's end mark
    int16_t Num = 0;        // vector set
    int16_t VecCount = 0;   // step in the set
    int16_t VecMuki = 0;
    int16_t AirUkemi = 0;   // the air-recovery time has run out
    int16_t WallCount = 0;
    std::string Name;       // of the vector set
    int16_t Power = 0;
    int16_t BoundTime = 0;     // frames in the reaction
    int16_t BoundTimeAll = 0;
    int16_t BoundFlag = 0;     // 256 for a flagged bound
    int16_t countMax = 0;      // frames of the step
    int16_t countNow = 0;      // frames left in it
    int16_t airUkemiTimeNow = 0;
    int16_t airUkemiTimeMax = 0;
    int32_t vecX = 0;
    int32_t vecY = 0;

    int32_t IsDone() const { return isDone; }
    int32_t IsCapture() const { return isCapture; }
    int32_t IsBound() const { return isBound; }
    int32_t IsDown() const { return down; }
    int32_t GetNum() const { return Num; }
    int32_t GetVecCount() const { return VecCount; }
    int32_t GetVecMuki() const { return VecMuki; }
    int32_t GetAirUkemi() const { return AirUkemi; }
    int32_t GetWallCount() const { return WallCount; }
    std::string GetName() const { return Name; }
    int32_t GetPower() const { return Power; }
    int32_t GetBoundTime() const { return BoundTime; }
    int32_t GetBoundTimeAll() const { return BoundTimeAll; }
    int32_t GetBoundFlag() const { return BoundFlag; }
    int32_t GetCountMax() const { return countMax; }
    int32_t GetCountMaxTrue() const { return 0; }
    int32_t GetCountNow() const { return countNow; }
    int32_t GetAirUkemiTimeNow() const { return airUkemiTimeNow; }
    int32_t GetAirUkemiTimeMax() const { return airUkemiTimeMax; }
    int32_t GetVecX() const { return vecX; }
    int32_t GetVecY() const { return vecY; }
};

// One step of a vector set; all 0 when there is no such step.
struct MvBoundVectorStatus {
    int16_t done = 0;
    int16_t vectime = 0;
    int16_t ukemifailedtime = 0;
    int16_t ukeminum_g = 0;
    int16_t power = 0;

    int32_t IsDone() const { return done; }
    int32_t GetVectime() const { return vectime; }
    int32_t GetUkemifailedtime() const { return ukemifailedtime; }
    int32_t GetUkeminum_g() const { return ukeminum_g; }
    int32_t GetPower() const { return power; }
};

}  // namespace BtlMvStdFunc

// The view of the object's reaction.
BtlMvStdFunc::MvBoundStatus Chara_GetBoundStatus(const CHARA_DATA& object);

// Registers the family on the battle VM: the table "BtlMvStd" with its
// natives and the two view classes.
void BoundStatusNatives_Register(CSquirrel& host);
