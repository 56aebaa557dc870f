/*
 * Runs the scene tags of a talk script. TalkSceneTags_Run finds the tag by name in kSceneTags,
 * bundles the engine, the message draw and a reader over the tag's items into a SceneCall, and
 * calls the table's handler. A handler reads its items in script order, since every read moves the
 * shared reader on, then passes the values to the engine or to a service hook. It returns the
 * reader's End(), where the script goes on. The two loading handlers can stop the pass instead,
 * through StopPass, while their resource is still pending.
 */
#include "talk/talk_scene_tags.h"

#include <cstring>
#include <string>

#include "shell/hook_call.h"
#include "talk/talk_engine.h"
#include "talk/talk_entry.h"
#include "talk/talk_message_draw.h"
#include "talk/talk_services.h"
#include "talk/talk_tag_items.h"

namespace {
constexpr int32_t kSceneCharaSlots = 5;
constexpr int32_t kSceneEventSlots = 3;
constexpr int32_t kSceneChannels = 3;
constexpr int32_t kSceneObjects = 11;
// Objects 4 to 10 count as actors; kSceneObjects is the exclusive upper end.
constexpr int32_t kFirstActor = 4;
constexpr int32_t kWaitObjects = 8;
constexpr int32_t kQuakeValues = 10;
constexpr int32_t kEndingMusicChannel = 99;
// Music fades name their lengths by -1, -2 and -3.
constexpr int32_t kBgmFadeFrames[] = {60, 120, 180};
// Bits of engine.pageVoiceBits, kept for channel 0 only; see SetPageBit.
constexpr int32_t kVoiceBit = 1;
constexpr int32_t kSoundBit = 2;

// Lives for one tag. The engine and the draw are borrowed, while the item reader belongs to the
// call and is used up by the handler.
struct SceneCall {
    TalkEngine& engine;
    CD3DXTalkMessageDraw& draw;
    TalkTagItems items;
};
using SceneHandler = char* (*)(SceneCall& call);

// Refuses negative numbers as well, so a number that passes can index an array of count entries.
bool InTable(int32_t n, int32_t count) { return n >= 0 && n < count; }
bool IsActor(int32_t object) { return object >= kFirstActor && object < kSceneObjects; }

// Ends the pass with a stop code. The place behind the items goes to EndWalkAt, so the script
// resumes after this tag and does not run it again.
char* StopPass(SceneCall& call, int32_t code) {
    char* resume = call.items.End();
    call.draw.SetStop(code, 0, 0);
    return call.draw.EndWalkAt(resume);
}

// Reads count integers, the last one marked as such.
void ReadInts(TalkTagItems& items, int32_t* out, int32_t count) {
    // Three integers are read with the flags false, false, true. Too few items show up in Ok(),
    // which callers ask after the whole read.
    for (int32_t i = 0; i < count; ++i) out[i] = items.Int(i == count - 1);
}

char* CharaIn(SceneCall& call) {
    int32_t v[5];
    ReadInts(call.items, v, 5);
    if (call.items.Ok()) call.engine.CharaEnter(v[0], v[1], v[2], v[3], v[4]);
    return call.items.End();
}

char* CharaOut(SceneCall& call) {
    int32_t v[5];
    ReadInts(call.items, v, 5);
    if (call.items.Ok()) call.engine.CharaExit(v[0], v[1], v[2], v[3], v[4]);
    return call.items.End();
}

char* CharaClear(SceneCall& call) {
    const int32_t slot = call.items.Int(true);
    // The test guards the array index: slots 0 to 4 are released, any other number leaves the
    // pictures alone.
    if (InTable(slot, kSceneCharaSlots)) call.engine.charas[slot].Release();
    return call.items.End();
}

char* CharaFace(SceneCall& call) {
    int32_t v[4];
    ReadInts(call.items, v, 4);
    if (call.items.Ok()) call.engine.CharaSetFace(v[0], v[1], v[2], v[3]);
    return call.items.End();
}

char* CharaMuki(SceneCall& call) {
    int32_t v[2];
    ReadInts(call.items, v, 2);
    // A direction other than 0 or 1 leaves the mirroring as it was.
    if (call.items.Ok() && (v[1] == 0 || v[1] == 1)) call.engine.SetCharaMirror(v[0], v[1]);
    return call.items.End();
}

char* CharaFocusColour(SceneCall& call) {
    int32_t v[2];
    ReadInts(call.items, v, 2);
    if (call.items.Ok()) call.engine.SetSpeakerTint(v[0], v[1]);
    return call.items.End();
}

char* CharaEmove(SceneCall& call) {
    int32_t v[3];
    ReadInts(call.items, v, 3);
    if (call.items.Ok()) call.engine.CharaShake(v[0], v[1], v[2]);
    return call.items.End();
}

char* BgIn(SceneCall& call) {
    // One byte above the longest item leaves room for the terminating zero.
    char file[kTalkItemMax + 1];
    call.items.Str(file, sizeof file, false);
    // The second item has no use here but must be read, or the next read would take it for the
    // kind.
    call.items.Int(false);
    // The kind is read as a last item although a mode may follow; More() then tells whether one
    // does, and -1 stands for a mode not given.
    const int32_t kind = call.items.Int(true);
    const int32_t mode = call.items.More() ? call.items.Int(true) : -1;
    if (call.items.Ok()) call.engine.BgIn(file, kind, mode);
    return call.items.End();
}

char* BgOut(SceneCall& call) {
    // Skipped for its place only, as in BgIn; the kind is the second item.
    call.items.Int(false);
    const int32_t kind = call.items.Int(true);
    if (call.items.Ok()) call.engine.BgOut(kind);
    return call.items.End();
}

char* BgClear(SceneCall& call) {
    call.engine.background.Release();
    return call.items.End();
}

char* EventIn(SceneCall& call) {
    char file[kTalkItemMax + 1];
    const int32_t slot = call.items.Int(false);
    call.items.Str(file, sizeof file, false);
    // Read past so that the next item is the kind.
    call.items.Int(false);
    const int32_t kind = call.items.Int(true);
    if (call.items.Ok()) call.engine.EventIn(slot, file, kind);
    return call.items.End();
}

char* EventOut(SceneCall& call) {
    int32_t v[3];
    ReadInts(call.items, v, 3);
    // The middle value is read but not passed on: only the slot and the third item reach the
    // engine.
    if (call.items.Ok()) call.engine.EventOut(v[0], v[2]);
    return call.items.End();
}

char* EventClear(SceneCall& call) {
    const int32_t slot = call.items.Int(true);
    if (InTable(slot, kSceneEventSlots)) call.engine.eventCgs[slot].Release();
    return call.items.End();
}

// x (not used), chara, face, x0, y0, x1, y1, a0, a1, frames, width, height,
// mirror.
char* Speaker(SceneCall& call, bool show) {
    int32_t v[13];
    ReadInts(call.items, v, 13);
    // Leaves before the transition is built, so a short list never starts a half-filled one.
    if (!call.items.Ok()) return call.items.End();
    TalkTransition t;
    t.startX = v[3], t.startY = v[4];
    t.endX = v[5], t.endY = v[6];
    t.startAlpha = v[7], t.endAlpha = v[8];
    t.frames = v[9];
    // Only 1 mirrors; every other value becomes 0.
    t.mirrorCode = v[12] == 1 ? 1 : 0;
    if (show) call.engine.SpeakerShow(v[1], v[2], t, v[10], v[11]);
    else call.engine.SpeakerHide(v[1], v[2], t, v[10], v[11]);
    return call.items.End();
}
char* SpeakerIn(SceneCall& call) { return Speaker(call, true); }
char* SpeakerOut(SceneCall& call) { return Speaker(call, false); }

char* SpeakerClear(SceneCall& call) {
    call.engine.speaker.Release();
    return call.items.End();
}

char* StaffCreditPicture(SceneCall& call) {
    char name[kTalkItemMax + 1];
    call.items.Str(name, sizeof name, true);
    if (call.items.Ok()) call.engine.SetEndingName(name);
    return call.items.End();
}

// n, r, g, b, speed: "@FADE_OUT@" fades the screen to the colour, "@FADE_IN@"
// from it.
char* Fade(SceneCall& call, bool toColour) {
    int32_t v[5];
    ReadInts(call.items, v, 5);
    if (!call.items.Ok()) return call.items.End();
    // Script and engine name the fade from opposite sides: the script's fade out removes the
    // picture, which for the engine is the colour coming in. Swapping the two calls would reverse
    // both tags.
    if (toColour) call.engine.ExtraFadeIn(v[0], v[1], v[2], v[3], v[4]);
    else call.engine.ExtraFadeOut(v[0], v[1], v[2], v[3], v[4]);
    return call.items.End();
}
char* FadeOut(SceneCall& call) { return Fade(call, true); }
char* FadeIn(SceneCall& call) { return Fade(call, false); }

char* FadeClear(SceneCall& call) {
    const int32_t n = call.items.Int(true);
    if (call.items.Ok()) call.engine.ExtraFadeReset(n);
    return call.items.End();
}

char* Quake(SceneCall& call) {
    // Read as a last item because the values behind it are optional.
    const int32_t kind = call.items.Int(true);
    int32_t values[kQuakeValues] = {};
    int32_t count = 0;
    // Values past the tenth are read past, never stored.
    while (count < kQuakeValues && call.items.More()) values[count++] = call.items.Int(true);
    // The count tells RequestShake which values were given. Kind 2 with 24 and 30 arrives as count
    // 2, an amplitude of 24 over 30 frames. A kind outside 0 to 4 is dropped there.
    call.engine.shake.RequestShake(kind, values, count);
    return call.items.End();
}

char* DrawEffect(SceneCall& call) {
    const int32_t mode = call.items.Int(true);
    // Both valid modes restart the frame count, even when the mode does not change; other values
    // touch neither field.
    if (mode == 0 || mode == 1) {
        call.engine.drawEffect = mode == 1;
        call.engine.effectFrames = 0;
    }
    return call.items.End();
}

char* BgmPlay(SceneCall& call) {
    int32_t v[3];
    ReadInts(call.items, v, 3);
    if (!call.items.Ok()) return call.items.End();
    // Channel 99 only stores the tune number and starts nothing here; the third item is then
    // unused.
    if (v[0] == kEndingMusicChannel) call.engine.endingMusic = v[1];
    else if (InTable(v[0], kSceneChannels)) call.engine.bgm[v[0]].PlayBGMNumber(v[1], v[2]);
    return call.items.End();
}

char* BgmStop(SceneCall& call) {
    const int32_t channel = call.items.Int(true);
    if (InTable(channel, kSceneChannels)) call.engine.bgm[channel].Stop();
    return call.items.End();
}

char* BgmFade(SceneCall& call) {
    int32_t v[5];
    ReadInts(call.items, v, 5);
    // The channel is tested before it indexes bgm below.
    if (!call.items.Ok() || !InTable(v[0], kSceneChannels)) return call.items.End();
    int32_t frames = v[3];
    // Maps -1 to entry 0, 60 frames, -2 to 120 and -3 to 180. Any other number goes on unchanged
    // as a frame count.
    if (frames <= -1 && frames >= -3) frames = kBgmFadeFrames[-frames - 1];
    // Every negative second item is folded into -1, so FadeTo sees a single negative value.
    call.engine.bgm[v[0]].FadeTo(v[1] < 0 ? -1 : v[1], v[2], frames, v[4]);
    return call.items.End();
}

// Sets or clears one bit and keeps the other: with both set (3), clearing the sound bit gives 3 &
// ~2 = 1. Channels other than 0 leave the bits alone.
void SetPageBit(TalkEngine& engine, int32_t channel, int32_t bit, bool on) {
    if (channel != 0) return;
    engine.pageVoiceBits = on ? engine.pageVoiceBits | bit : engine.pageVoiceBits & ~bit;
}

char* VoicePlay(SceneCall& call) {
    char file[kTalkItemMax + 1];
    const int32_t channel = call.items.Int(false);
    call.items.Str(file, sizeof file, false);
    const int32_t level = call.items.Int(true);
    if (!call.items.Ok() || !InTable(channel, kSceneChannels)) return call.items.End();
    // PlayVoice runs while the arguments are evaluated, so the voice starts on every valid
    // channel. Its result matters for channel 0 alone, where a failed start clears the bit.
    SetPageBit(call.engine, channel, kVoiceBit, call.engine.voices[channel].PlayVoice(file, level));
    // The back log keeps the page's voice to play it again.
    call.engine.pageVoice = {true, channel, file, level};
    return call.items.End();
}

char* VoiceStop(SceneCall& call) {
    const int32_t channel = call.items.Int(true);
    if (!InTable(channel, kSceneChannels)) return call.items.End();
    call.engine.voices[channel].Stop();
    // Stopping channel 1 or 2 leaves the page's voice bit as it is.
    SetPageBit(call.engine, channel, kVoiceBit, false);
    return call.items.End();
}

char* SePlay(SceneCall& call) {
    char file[kTalkItemMax + 1];
    const int32_t channel = call.items.Int(false);
    call.items.Str(file, sizeof file, false);
    const int32_t loop = call.items.Int(false);
    const int32_t level = call.items.Int(true);
    if (!call.items.Ok() || !InTable(channel, kSceneChannels)) return call.items.End();
    // Sound effects get their folder here, whereas VoicePlay hands its file name on as written.
    const std::string name = std::string("talk/talk_se/") + file;
    // As with voices, the sound starts on any valid channel and the bit follows channel 0.
    SetPageBit(call.engine, channel, kSoundBit, call.engine.sounds[channel].PlaySE(name.c_str(), loop, level));
    return call.items.End();
}

char* SeStop(SceneCall& call) {
    const int32_t channel = call.items.Int(true);
    if (!InTable(channel, kSceneChannels)) return call.items.End();
    call.engine.sounds[channel].Stop();
    SetPageBit(call.engine, channel, kSoundBit, false);
    return call.items.End();
}

// Both load tags pass what was read, missing values 0.
char* NpcLoad(SceneCall& call) {
    int32_t v[5];
    ReadInts(call.items, v, 5);
    call.engine.PlaceActor(v[0], v[1], v[2], v[3], v[4]);
    // The async and the sync tag share this handler, so both stop the pass whenever an actor load
    // is pending after the placement.
    if (call.engine.actor.pending) return StopPass(call, kTalkStopLoadActor);
    return call.items.End();
}

char* LoadBattleBg(SceneCall& call) {
    const int32_t stage = call.items.Int(true);
    if (!call.items.Ok()) return call.items.End();
    TalkEngine& engine = call.engine;
    const TalkServices& services = Talk_Services();
    // A load is needed only when the stage is neither the talk's current one nor the one the
    // battle holds; the old resources are released before the new load is marked.
    if (stage != engine.stage && stage != Hook_Ask(services.loadedStage, -1)) {
        Hook_Call(services.releaseStage);
        engine.stagePending = true;
    }
    engine.stage = stage;
    // Tested outside the branch above, because a load may still be pending from an earlier tag:
    // naming the same stage again then stops the pass again.
    if (engine.stagePending) return StopPass(call, kTalkStopLoadStage);
    return call.items.End();
}

char* NpcShadow(SceneCall& call) {
    const int32_t mode = call.items.Int(true);
    if (mode >= -1 && mode <= 4) call.engine.actorShadow = mode;
    return call.items.End();
}

char* NpcEffect(SceneCall& call) {
    const int32_t mode = call.items.Int(false);
    const int32_t stage = call.items.Int(true);
    if (!call.items.Ok() || mode < -1 || mode > 2) return call.items.End();
    call.engine.actorEffect = mode;
    // Mode 1 also reloads the effect pictures when a stage is given; a negative stage changes the
    // mode alone.
    if (mode == 1 && stage >= 0) Hook_Call(Talk_Services().reloadStageEffects, stage);
    return call.items.End();
}

char* CharaView(SceneCall& call) {
    const int32_t view = call.items.Int(true);
    // Null makes TalkSceneTags_Run answer as for an unknown name. The other handlers step past a
    // bad value instead.
    if (view != 0 && view != 1) return nullptr;
    Talk_SetCharaHidden(view);
    return call.items.End();
}

char* CharaSetColour(SceneCall& call) {
    int32_t v[2];
    ReadInts(call.items, v, 2);
    // Accepts every object from 0 to 10, not just the actors from 4 on.
    if (call.items.Ok() && InTable(v[0], kSceneObjects)) Hook_Call(Talk_Services().setActorColour, v[0], v[1]);
    return call.items.End();
}

char* CharaWaitPattern(SceneCall& call) {
    int32_t v[2];
    ReadInts(call.items, v, 2);
    // An object outside 0 to 7 falls back to object 0, and the wait is set all the same.
    if (call.items.Ok()) call.engine.patternWait = {true, InTable(v[0], kWaitObjects) ? v[0] : 0, v[1]};
    return call.items.End();
}

char* CharaSetMoveName(SceneCall& call) {
    char name[kTalkItemMax + 1];
    const int32_t object = call.items.Int(false);
    call.items.Str(name, sizeof name, true);
    if (!call.items.Ok()) return call.items.End();
    // A pending pattern wait is dropped before the actor test, so object 2 ends the wait too
    // although no hook is called for it. The two handlers below do the same.
    call.engine.patternWait = {};
    if (IsActor(object)) Hook_Call(Talk_Services().actorCall, object, static_cast<const char*>(name));
    return call.items.End();
}

char* CharaSetCommand(SceneCall& call) {
    int32_t v[2];
    ReadInts(call.items, v, 2);
    if (!call.items.Ok()) return call.items.End();
    call.engine.patternWait = {};
    if (IsActor(v[0])) Hook_Call(Talk_Services().actorCommand, v[0], v[1]);
    return call.items.End();
}

char* CharaSetPattern(SceneCall& call) {
    int32_t v[2];
    ReadInts(call.items, v, 2);
    if (!call.items.Ok()) return call.items.End();
    call.engine.patternWait = {};
    if (IsActor(v[0])) Hook_Call(Talk_Services().actorAction, v[0], v[1]);
    return call.items.End();
}

// The name holds both '@' signs, and the closing one makes a prefix comparison exact.
struct SceneTag {
    const char* name;
    SceneHandler handler;
};
// No name is the beginning of another, so the order of the entries does not affect the search.
constexpr SceneTag kSceneTags[] = {
    {"@CHARA_IN@", CharaIn},
    {"@CHARA_OUT@", CharaOut},
    {"@CHARA_CLEAR@", CharaClear},
    {"@CHARA_FACE@", CharaFace},
    {"@CHARA_MUKI@", CharaMuki},
    {"@CHARA_FOCUS_COLOR@", CharaFocusColour},
    {"@CHARA_EMOVE@", CharaEmove},
    {"@BG_IN@", BgIn},
    {"@BG_OUT@", BgOut},
    {"@BG_CLEAR@", BgClear},
    {"@EVENTCG_IN@", EventIn},
    {"@EVENTCG_OUT@", EventOut},
    {"@EVENTCG_CLEAR@", EventClear},
    {"@SPEAKERCG_IN@", SpeakerIn},
    {"@SPEAKERCG_OUT@", SpeakerOut},
    {"@SPEAKERCG_CLEAR@", SpeakerClear},
    {"@STAFFCREDIT_CG_SET@", StaffCreditPicture},
    {"@FADE_OUT@", FadeOut},
    {"@FADE_IN@", FadeIn},
    {"@FADE_CLEAR@", FadeClear},
    {"@QUAKE@", Quake},
    {"@DRAW_EFFECT@", DrawEffect},
    {"@BGM_PLAY@", BgmPlay},
    {"@BGM_STOP@", BgmStop},
    {"@BGM_FADE@", BgmFade},
    {"@VOICE_PLAY@", VoicePlay},
    {"@VOICE_STOP@", VoiceStop},
    {"@SE_PLAY@", SePlay},
    {"@SE_STOP@", SeStop},
    {"@NPC_LOAD_ASYNC@", NpcLoad},
    {"@NPC_LOAD_SYNC@", NpcLoad},
    {"@LOAD_BATTLE_BG@", LoadBattleBg},
    {"@NPC_CHARA_SHADOW@", NpcShadow},
    {"@NPC_CHARA_EFFECT@", NpcEffect},
    {"@CHARA_VIEW@", CharaView},
    {"@CHARA_SET_COLOR@", CharaSetColour},
    {"@CHARA_WAIT_PATTERN@", CharaWaitPattern},
    {"@CHARA_SET_MVNAME@", CharaSetMoveName},
    {"@CHARA_SET_COMMAND@", CharaSetCommand},
    {"@CHARA_SET_PATTERN@", CharaSetPattern},
};

// The text runs on behind the name, so only the name's length is compared; a text that ends early
// simply differs at its terminating zero.
const SceneTag* FindSceneTag(const char* text) {
    for (const SceneTag& tag : kSceneTags)
        if (std::strncmp(text, tag.name, std::strlen(tag.name)) == 0) return &tag;
    return nullptr;
}
}  // namespace

char* TalkSceneTags_Run(TalkEngine& engine, CD3DXTalkMessageDraw& draw, char* text) {
    const SceneTag* tag = FindSceneTag(text);
    if (!tag) return nullptr;
    // The reader starts right behind the closing '@'.
    SceneCall call{engine, draw, TalkTagItems(draw.Kind(), text + std::strlen(tag->name))};
    return tag->handler(call);
}

// Looks at the name alone: "@BG_IN@" gives 7, and "@CHARA_VIEW@" has a length even when its value
// makes the run answer null.
size_t TalkSceneTags_NameLength(const char* text) {
    const SceneTag* tag = FindSceneTag(text);
    return tag ? std::strlen(tag->name) : 0;
}
