/*
 * Binds the pattern-animation classes and their constants for scripts and publishes both in the
 * root table. Member functions are bound with Func, while the free functions here, which take the
 * object as their first argument, go through BindSelf to the class on top of the Squirrel stack.
 * For that reason PatternAnimeNatives_Register pushes a class, binds such functions and pops it
 * before its Func calls go on.
 */
#include "chara/natives/pattern_anime_natives.h"

#include "chara/natives/move_native_support.h"
#include "script/squirrel_host.h"
#include "sprite/pani_anime.h"
#include "sqbind/sqbind.h"

namespace {

using Anime = CPaniData_Anime;
using Manager = CPaniData_AnimeManager;

// The animation a manager answers for a name it does not hold.
Anime& Placeholder() {
    // One object serves all managers and all failed lookups, so a priority or visibility a script
    // sets on it is still there at the next failed lookup.
    static Anime placeholder;
    return placeholder;
}

void SetAnimePrio(Anime& anime, int32_t priority) { anime.priority = priority; }
void SetView(Anime& anime, int32_t visible) { anime.visible = visible; }
int32_t GetView(Anime& anime) { return anime.visible; }
void SetStartWait(Anime& anime, float wait) { anime.startDelay = wait; }
int32_t IsNull(Anime& anime) { return anime.IsNull() ? 1 : 0; }

int32_t Render(Manager& manager) {
    manager.Draw();
    return 1;
}

int32_t Update(Manager& manager) {
    manager.Update();
    return 1;
}

int32_t Reset(Manager& manager) {
    manager.ResetAll();
    return 1;
}

// The result is not null even for an unknown name, so a script can call methods on it straight
// away.
Anime* GetCAnime(Manager& manager, const char* name) {
    Anime* anime = manager.GetAnime(name);
    return anime ? anime : &Placeholder();
}

// F is a template argument so that each function gets its own SelfMethod instance, whose Call can
// be passed as a plain function. The target class is not a parameter: it must be on top of the
// stack of v.
template <auto F>
void BindSelf(HSQUIRRELVM v, const char* name) {
    MoveNative_BindRawMethod(v, name, MoveNative_SelfMethod<F>::Call);
}

struct AnimeConstant {
    const char* name;
    int32_t value;
};
// Scripts look these constants up by exact spelling, so the names must stay as they are,
// "_PAniFlag_JpGrater" included. The interpolation kinds 0 to 6 are written as plain numbers; the
// others follow their C++ constants.
constexpr AnimeConstant kAnimeConstants[] = {
    {"_PAniFlag_JpEqual", kPAniJpEqual},  {"_PAniFlag_JpGrater", kPAniJpGreater}, {"_PAniFlag_JpLess", kPAniJpLess},
    {"_PAniFrame_IpNormal", 0},           {"_PAniFrame_IpAccel", 1},              {"_PAniFrame_IpDecel", 2},
    {"_PAniFrame_IpAccelEx", 3},          {"_PAniFrame_IpDecelEx", 4},            {"_PAniFrame_IpAtoD", 5},
    {"_PAniFrame_IpDtoA", 6},             {"_PAniFrame_IpNone", kPAniIpNone},
};

}  // namespace

void PatternAnimeNatives_Register(CSquirrel& host) {
    HSQUIRRELVM v = host.GetVM();
    sqbind::Table table(v);

    sqbind::Class<CPaniData> data(v);
    data.Func("Load", &CPaniData::Load).Func("SetPosition", &CPaniData::SetPosition);
    table.Bind("CDat", data);

    sqbind::Class<Anime> anime(v);
    // Script names and member names do not line up everywhere: the script's AddJump is
    // AddJumpToIndex, while its AddModeJump is AddJump.
    anime.Func("SetCDat", &Anime::SetData)
        .Func("AddFrame", &Anime::AddFrame)
        .Func("AddFrameEx", &Anime::AddFrameEx)
        .Func("AddJump", &Anime::AddJumpToIndex)
        .Func("AddModeJump", &Anime::AddJump)
        .Func("AddTagJump", &Anime::AddTagJump)
        .Func("AddModeTagJump", &Anime::AddJumpToLabel)
        .Func("AddTag", &Anime::AddLabel)
        .Func("AddSe", &Anime::AddSe)
        .Func("AddModeTag", &Anime::AddModeTag);
    // Each Push is matched by an sq_pop of one value; leaving one out would leave the class on the
    // VM's stack after registration.
    anime.Push();
    BindSelf<SetAnimePrio>(v, "SetPrio");
    sq_pop(v, 1);
    anime.Func("SetMode", &Anime::SetMode).Func("GetMode", &Anime::GetMode).Func("AddMode", &Anime::AddMode);
    anime.Push();
    BindSelf<IsNull>(v, "IsNull");
    BindSelf<SetView>(v, "SetView");
    BindSelf<GetView>(v, "GetView");
    sq_pop(v, 1);
    anime.Func("ClearFrame", &Anime::ClearTags);
    anime.Push();
    BindSelf<SetStartWait>(v, "SetStartWait");
    sq_pop(v, 1);
    table.Bind("CAnime", anime);

    sqbind::Class<Manager> manager(v);
    manager.Func("Add", &Manager::AddAnime);
    manager.Push();
    BindSelf<Render>(v, "Render");
    BindSelf<Update>(v, "Update");
    BindSelf<Reset>(v, "Reset");
    sq_pop(v, 1);
    manager.Func("Finalize", &Manager::Release).Func("SetMode", &Manager::SetModeAll);
    manager.Push();
    BindSelf<GetCAnime>(v, "GetCAnime");
    sq_pop(v, 1);
    table.Bind("CAniManager", manager);

    // The classes go into the root as tPAni, and the constants into a separate entry, so scripts
    // name them through tPAniConst.
    sqbind::RootTable root(v);
    root.Bind("tPAni", table);
    sqbind::ConstTable constants(v);
    for (const AnimeConstant& constant : kAnimeConstants) constants.Const(constant.name, constant.value);
    root.Bind("tPAniConst", constants);
}
