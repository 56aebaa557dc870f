// The stage objects: pattern animations placed in the stage's space, read
// from "bg/<folder>/object.txt" (a script defining the table "BgObject":
// "panidata" names the pattern file, members "data000" to "data099" each an
// array of command tables: "frm" {name, wait}, "prio" {val}, "prio_ex"
// {val}, "jmp" {val}, "startpos" {x, y, z}, "startdelay" {val} and "flag"
// {val = ["zenable", "alpha"]}; other tags are ignored).
//
// Their play state is battle state: it steps in update passes and is saved
// in its own snapshot block. Drawing only reads it: the object pass draws
// them into the stage's scene target after the scene, through the battle
// camera, in the stage colour and with the mono or specular effect.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gfx/dx_math.h"

class DxDrawList;

constexpr const char* kBgObjectFile = "object.txt";
constexpr int32_t kBgObjectMembers = 100;
// Object flag bits: depth-tested against the scene, drawn with alpha.
constexpr int32_t kBgObjectZEnable = 1;
constexpr int32_t kBgObjectAlpha = 2;
// The objects' priorities are layers of their own list, higher drawn later;
// a priority from the file is held inside 0-99.
constexpr int32_t kBgObjectLayers = 100;

// The current stage's objects; false without a current stage, without the
// file or without the pattern file it names (no objects then).
bool BtlBg_LoadObjects();
void BtlBg_ReleaseObjects();
// Release, then load again.
bool BtlBg_ReloadObjects();
// How many objects the stage has.
int32_t BtlBg_GetObjectCount();
// The flag word of object i (0 for no such object).
int32_t BtlBg_GetObjectFlags(int32_t i);

// One update pass of the objects: none while the battle is halted (h = -1)
// or the stage is held by stop time; the animations advance one frame while
// the battle runs (h >= 0).
void BtlBg_StepObjects(int32_t haltState, bool stopped);

// The world matrix of the objects from the camera's view, projection and
// screen matrices: objects are placed in pixels, y down, z in 1/1024.
DxMatrix BtlBg_ComputeObjectMatrix(const DxMatrix& view, const DxMatrix& projection, const DxMatrix& screen,
                                   float invHalfWidth, float invHalfHeight);
// Queues every object into the list through the matrix in the colour, with
// the effect the mono flag or the specular colour choose. Objects whose flag
// word has zenable go in when depthTested is true, the others when it is
// false, so that the pass can flush the two groups with the depth test on
// and off.
void BtlBg_QueueObjects(DxDrawList* list, const DxMatrix& matrix, uint32_t colour, uint32_t specular,
                        bool depthTested);

// Draw the objects in grey (the black-out's redraw).
void BtlBg_SetObjectMono(bool on);
bool BtlBg_GetObjectMono();

// The objects' snapshot block: their play state. A block that does not
// read whole leaves the objects as they were.
size_t BtlBg_SaveObjectState(uint8_t* out, size_t room);
size_t BtlBg_LoadObjectState(const uint8_t* in, size_t size);
