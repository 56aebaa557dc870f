// The native families of the battle scripts as the battle VM's registration
// leaves them, against the list of the script interface
// (data/battle_natives.txt: family, place, name): every listed native is a
// function of its family, the families hold nothing unlisted, and each
// native takes missing or wrong arguments without raising a script error.
// The list is the interface as documented; the registration is read only
// from the VM, so neither can change without the other.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "chara/effects/overlay_steps.h"
#include "effect_natives_fixture.h"

namespace {

using Family = std::map<std::string, std::set<std::string>>;

Family ListedNatives() {
    Family listed;
    std::ifstream file(TALVORIN_CHARA_TEST_DATA "/battle_natives.txt");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string family, place, name;
        fields >> family >> place >> name;
        listed[family].insert(name);
    }
    return listed;
}

class NativeRegistryTest : public EffectNativesTest {
protected:
    // The names of the functions in a root table, joined by spaces.
    std::set<std::string> RegisteredIn(const std::string& family) {
        Run("result <- \"\"; foreach (k, v in ::" + family + ") if (typeof v == \"function\") result += k + \" \";");
        std::istringstream words(Text());
        std::set<std::string> names;
        for (std::string name; words >> name;) names.insert(name);
        return names;
    }
};

TEST_F(NativeRegistryTest, EveryListedNativeIsRegisteredAndNothingElse) {
    const Family listed = ListedNatives();
    ASSERT_EQ(listed.size(), 8u);
    for (const auto& [family, names] : listed) {
        const std::set<std::string> registered = RegisteredIn(family);
        for (const std::string& name : names) EXPECT_TRUE(registered.count(name)) << family << "." << name << " missing";
        for (const std::string& name : registered)
            EXPECT_TRUE(names.count(name)) << family << "." << name << " is not in the list";
    }
}

TEST_F(NativeRegistryTest, NativesTakeMissingAndWrongArgumentsWithoutAScriptError) {
    // Without a current object, and then as a fighter: no arguments, a
    // string where a table or a number belongs, a table where a number
    // belongs.
    PLAYER_DATA& fighter = TestFighter(0, 0);
    for (const auto& [family, names] : ListedNatives()) {
        for (const std::string& name : names) {
            const std::string call = "::" + family + "." + name;
            const std::string script = "result <- 0; foreach (args in [[], [\"x\"], [{}, {}, 1]]) { "
                                       "try { " + call + ".acall([this].extend(args)); } catch (e) { result = 1; } }";
            EXPECT_EQ(Run(script), 0) << family << "." << name << " without an object";
            EXPECT_EQ(RunAs(fighter, script), 0) << family << "." << name << " as a fighter";
        }
    }
    Chara_ReleaseLinePrim(fighter);
}

}  // namespace
