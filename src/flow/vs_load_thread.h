// The VS screen's loader: while the VS screen shows, a loader thread makes
// the battle's cockpit for the play kind and reads its pictures with both
// sides' portraits, and reads the combo display's pattern
// "./grpdat/System/sys_combo00.pat" and the battle's stage (its scene file
// read and pictures decoded; stage/stage_load.h). The game thread then
// finishes what needs it (the stage's textures are made at its first draw): the cockpit's textures, the combo pattern's data, the win marks
// and the TUG records reset for a new battle, and the HUD shown.
//
// Every file here is optional: a missing or broken one is logged and its
// piece stays empty (a cockpit without pictures draws nothing), so the
// battle starts either way.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/hud/cockpit.h"
#include "charaselect/battle_data_load.h"
#include "scene/scene_resource_thread.h"
#include "sprite/pat_file.h"

constexpr const char* kVsComboPatternFile = "./grpdat/System/sys_combo00.pat";

class CVSSLoadThread : public CSceneResourceThread {
public:
    ~CVSSLoadThread() override;
    void Body() override;

    // What to load: the play kind and both sides' characters (-1: none).
    int32_t playKind = 0;
    // Both fighters' battle data loaded anew from the selection slots (a
    // single-play run meets a new opponent at every entry), as character
    // select loads it; the cockpit then comes with it.
    bool fighters = false;
    int32_t chara[2] = {-1, -1};
    // The stage; one that versus may not use is replaced when the load
    // starts by a random stage (online: the first stage versus allows).
    int32_t stage = -1;

    // What the body read.
    CBattleCockpit* cockpit = nullptr;  // the current cockpit, not loaded yet
    CockpitFiles cockpitFiles;
    std::vector<uint8_t> comboPattern;  // the file's bytes; empty when missing
    CharaSelLoadResult fighterLoad;      // with fighters set
};

// Game thread: drops the previous cockpit (its textures belong to this
// thread), and with fighters set both fighters' battle data, and starts the
// body. False when the thread could not start; the
// caller then finishes without it.
bool VsLoad_Start(CVSSLoadThread& loader);
// True once the body is over (joined).
bool VsLoad_Finished(CVSSLoadThread& loader);
// Game thread, after the body: the fighters' data finished (with fighters
// set), the cockpit loaded and shown, the combo pattern installed, the match
// records reset. False when the fighters' data did not load: it is released
// again, and the battle cannot start.
bool VsLoad_Finish(CVSSLoadThread& loader);
// A new match's records: the battle's reset before a battle (the win marks
// with the rounds the battle rule asks for, as VsScreen_Setup sets the rule
// up first, and the TUG records among them), then the plates built again.
void VsLoad_ResetMatchRecords();

// The combo display's pattern data (null before a VS load found it), and
// its release when the battle's resources go.
const PAniDataRecord* BtlComboPattern_Get();
void BtlComboPattern_Release();
