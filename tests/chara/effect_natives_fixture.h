// The effect-object family's natives called from script snippets: the
// battle VM with its families, an empty service table of the family and a
// creation search that starts at the first effect slot.
#pragma once
#include <initializer_list>
#include <string>

#include "battle_natives_fixture.h"
#include "chara/effects/effect_create.h"
#include "chara/natives/effect_family.h"

class EffectNativesTest : public BattleNativesTest {
protected:
    void SetUp() override {
        BattleNativesTest::SetUp();
        EffectFamily_SetServices({});
        BtlEffectCursor_Reset();
    }
    void TearDown() override {
        EffectFamily_SetServices({});
        BtlEffectCursor_Reset();
        BattleNativesTest::TearDown();
    }

    // The root slot as a float.
    float Float(const char* slot = "result") { return float(sqbind::RootTable(Vm().GetVM()).GetSlot(slot).ToFloat()); }
    // Runs `script` as the object and reads a script value's member list,
    // joined with ",": RunAs(o, "r <- ...") then Members("r", {"x", "y"}).
    std::string Members(const char* slot, std::initializer_list<const char*> names) {
        std::string script = "joined <- \"\"";
        for (const char* name : names) script += std::string(" + ::") + slot + "." + name + " + \",\"";
        script += ";";
        Run(script);
        return Text("joined");
    }
};
