/*
 * Copies a fighter's battle set-up between the compact record and the live PLAYER_DATA. ApplyTo
 * rebuilds the fighter from the record and CaptureFrom reads the same fields back, so a field
 * added to one needs its counterpart in the other.
 */
#include "chara/state/battle_setup.h"

#include <algorithm>
#include <utility>

#include "chara/objects/object_numbers.h"
#include "chara/objects/object_services.h"
#include "shell/hook_call.h"
#include "sprite/chara_data_set.h"

void BtlCharaInitParam::ApplyTo(PLAYER_DATA& fighter) const {
    // The reset comes first so that it can't undo the values written below.
    fighter.Reset(kObjectTypeFighter);
    InputHistory_Clear(fighter.inputHistory);
    fighter.dataSet = dataSet;
    fighter.playerNo = fighter.playerNoCopy = playerNo;
    fighter.drawPrio = 128;
    fighter.outOfPlay = 0;
    fighter.setupByte = setupByte;
    fighter.side = side;
    fighter.isCpu = humanPlayer ? 0 : 1;
    fighter.charaNo = charaNo;
    fighter.colorNo = colorNo;
    fighter.controlType = controlType;
    fighter.hp = fighter.hpMax = life;
    // The starting meter is added, not assigned, so it builds on what the gauge holds after the
    // reset.
    if (auto* changeLife = g_BtlObjectServices.gaugeChangeLife) changeLife(fighter.gauge, gaugeStart, kGaugeAdd, 0);
    fighter.ownerPlayer = &fighter;
    fighter.scaleX = fighter.scaleY = 1.0f;
    if (dataSet) {
        CharaAnimState_Reset(fighter.anim);
        // The pattern list is in place before the refresh hook is handed the fighter.
        fighter.motionList = dataSet->data.patterns;
        Hook_Call(g_BtlObjectServices.refreshMotion, static_cast<CHARA_DATA&>(fighter));
    }
    fighter.seType = seType;
    fighter.inUse = 1;
    BtlObjNum_Take(fighter, kObjNumFighter);
}

void BtlCharaInitParam::CaptureFrom(PLAYER_DATA& fighter) {
    dataSet = fighter.dataSet;
    playerNo = fighter.playerNo;
    setupByte = fighter.setupByte;
    side = fighter.side;
    humanPlayer = fighter.isCpu ? 0 : 1;
    charaNo = fighter.charaNo;
    colorNo = fighter.colorNo;
    controlType = fighter.controlType;
    // The maximum is stored, not the life left: a fighter with 3000 of 10000 is set up again with
    // 10000.
    life = std::max(fighter.GetLifeMax(), 0);
    gaugeStart = Hook_Ask(g_BtlObjectServices.gaugeAmount, 0, std::as_const(fighter.gauge));
    seType = fighter.seType;
}
