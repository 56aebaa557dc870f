// The announcements' Start: each call builds its animations from code.
// Frame names are a prefix and a three-digit number unless a format says
// otherwise; "hold last" is a final jump to the last frame, so a finished
// animation stays on it.
#include <cstdio>

#include "battle/hud/announce.h"

namespace {

// Half of a 1280 by 720 screen. The Start methods put the pattern data they use at this point
// before adding animations.
constexpr int32_t kScreenCentreX = 640;
constexpr int32_t kScreenCentreY = 360;
constexpr int32_t kCallPriority = 700;
// Far beyond any call's length, so an animation with this delay does not begin by itself; Reveal
// sets the delay to 0. BuildClause also uses the value as a frame count.
constexpr float kHiddenDelay = 9999.0f;
// Eight frames at 60 a second.
constexpr float kOpeningDelay = 0.133333f;
constexpr float kTick = 0.0166666675f;
constexpr float kStep15 = 0.0666666701f;  // four frames
constexpr float kStep20 = 0.0500000045f;
constexpr float kStep30 = 0.0333333351f;

// The builders complete one animation before adding the next, so no returned reference is used
// after a later AddAnime.
CPaniData_Anime& NewAnime(CPaniData_AnimeManager& manager, CPaniData& data, const char* name, int32_t priority) {
    CPaniData_Anime& anime = *manager.AddAnime(&data, name);
    anime.priority = priority;
    return anime;
}

// Frames format(prefix, n) for n from first to last, each shown `seconds`.
void AddFrames(CPaniData_Anime& anime, const char* format, const char* prefix, int32_t first, int32_t last,
               float seconds) {
    // Both ends are included, and a first equal to last adds a single frame, which is how the held
    // frames are made.
    for (int32_t n = first; n <= last; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, format, prefix, n);
        anime.AddFrame(name, seconds);
    }
}

void AddFrames(CPaniData_Anime& anime, const char* prefix, int32_t first, int32_t last, float seconds) {
    AddFrames(anime, "%s%03d", prefix, first, last, seconds);
}

void HoldLast(CPaniData_Anime& anime) { anime.AddJump(-1, kPAniJpAlways, 0); }

// The common shape of a call: frames 000 to introLast, the next frame held,
// then 100 to outroLast, holding the last.
struct CallTiming {
    int32_t introLast;
    float intro;
    float hold;
    int32_t outroLast;
    float outro;
};

// For kKoCallTiming: frames 000 to 008 take 0.3 s, 009 is held 1.5 s and 100 to 103 take 0.2 s, 2
// s in all, which matches the KO call's 120 frames.
void AddCall(CPaniData_Anime& anime, const char* prefix, const CallTiming& t) {
    AddFrames(anime, prefix, 0, t.introLast, t.intro);
    AddFrames(anime, prefix, t.introLast + 1, t.introLast + 1, t.hold);
    AddFrames(anime, prefix, 100, t.outroLast, t.outro);
    HoldLast(anime);
}

constexpr CallTiming kKoCallTiming{8, kStep30, 1.50000012f, 103, kStep20};
constexpr CallTiming kKoBackTiming{2, kStep15, 1.50000012f, 103, kStep20};
constexpr CallTiming kFightBackTiming{2, kStep20, 0.375f, 103, 0.0375000015f};
constexpr CallTiming kWinnerTiming{4, kStep15, 1.20000005f, 102, kStep15};

// Kinds without a prefix still run the full timing and still get their KO_BACK; only the text's
// frame names, such as "000", match no call.
const char* KoCallPrefix(int32_t kind) {
    switch (kind) {
    case 0: return "dv_down";
    case 1: return "dv_break";
    case 2:
    case 3: return "dv_dko";
    case 4: return "dv_timeup";
    case 8: return "SUCCESS";
    case 9: return "FAILED";
    default: return "";
    }
}

// Rounds 5 to 8 share one clause; -1, -2 and anything from 9 up fall to "clause_r10".
const char* ClausePrefix(int32_t roundIndex) {
    static const char* const kRounds[] = {"clause_r00", "clause_r01", "clause_r02", "clause_r03", "clause_r04"};
    if (roundIndex >= 0 && roundIndex <= 4) return kRounds[roundIndex];
    return roundIndex >= 5 && roundIndex <= 8 ? "clause_r20" : "clause_r10";
}

// A digit or word of the version number: frames "<stem>_000" and
// "<stem>_001", hidden until the reveal.
CPaniData_Anime& AddVersionPiece(CPaniData_AnimeManager& manager, CPaniData& data, const char* name,
                                 const char* stem) {
    CPaniData_Anime& anime = NewAnime(manager, data, name, 912);
    anime.visible = 0;
    anime.startDelay = kHiddenDelay;
    AddFrames(anime, "%s_%03d", stem, 0, 1, 0.416666667f);
    return anime;
}

CPaniData_Anime& AddVersionDigit(CPaniData_AnimeManager& manager, CPaniData& data, const char* name, int32_t digit) {
    char stem[32];
    // Digit 7 gives the stem "clause_v_7" and so the frames "clause_v_7_000" and "clause_v_7_001".
    std::snprintf(stem, sizeof stem, "clause_v_%d", digit);
    return AddVersionPiece(manager, data, name, stem);
}

}  // namespace

void CBtlAnnounce_Fight::Start() {
    if (!container) return;
    BeginStart();
    CPaniData& data = container->roundPatterns;
    data.SetPosition(kScreenCentreX, kScreenCentreY);
    CPaniData_Anime& call = NewAnime(animations, data, "FIGHT_CALL", kCallPriority);
    // The frame run is split so that the sound tags fall inside it: 164 after frame 000 and 89
    // after frame 006.
    AddFrames(call, "dv_divide", 0, 0, 0.0250000022f);
    call.AddSe(164);
    AddFrames(call, "dv_divide", 1, 6, 0.0250000022f);
    call.AddSe(89);
    AddFrames(call, "dv_divide", 7, 8, 0.0250000022f);
    AddFrames(call, "dv_divide", 9, 9, 0.375f);
    AddFrames(call, "dv_divide", 100, 103, 0.0375000015f);
    HoldLast(call);
    AddCall(NewAnime(animations, data, "KO_BACK", kCallPriority), "dv_blackbase", kFightBackTiming);
    // The text animation lasts 0.75 s, or 45 frames, so the call reports finished during its last
    // frames and then holds the final one until 60.
    finishFrame = 40;
    stopFrame = 60;
}

void CBtlAnnounce_Ko::Start() {
    if (!container) return;
    // A lesson's own SUCCESS or FAILED is showing (the only call drawn while
    // the round's calls are suppressed): the round's end, which follows it,
    // leaves it to finish rather than wiping it.
    if (suppress && active && !animations.animations.empty()) return;
    BeginStart();
    const bool lesson = koKind == 8 || koKind == 9;
    // Set before the suppress test, so a suppressed call still finishes after its usual time and
    // whoever waits on finished is not held up.
    finishFrame = stopFrame = lesson ? 180 : 120;
    if (suppress) return;
    CPaniData& data = lesson ? container->tutorialPatterns : container->roundPatterns;
    data.SetPosition(kScreenCentreX, kScreenCentreY);
    const char* prefix = KoCallPrefix(koKind);
    CPaniData_Anime& call = NewAnime(animations, data, "KO_CALL", kCallPriority);
    if (!lesson) {
        AddCall(call, prefix, kKoCallTiming);
        AddCall(NewAnime(animations, data, "KO_BACK", kCallPriority), "dv_blackbase", kKoBackTiming);
        return;
    }
    // The lesson prefixes carry no separator, hence the format with an underscore: "SUCCESS_000"
    // beside "dv_down000". Frame 201 is reached after about 77 frames and its 16.65 s outlast the
    // stop at 180.
    AddFrames(call, "%s_%03d", prefix, 0, 2, kStep20);
    AddFrames(call, "%s_%03d", prefix, 100, 100, 1.0f);
    AddFrames(call, "%s_%03d", prefix, 101, 101, kStep15);
    AddFrames(call, "%s_%03d", prefix, 200, 200, kStep15);
    AddFrames(call, "%s_%03d", prefix, 201, 201, 16.6500015f);
    HoldLast(call);
}

void CBtlAnnounce_Winner::Start() {
    if (!container) return;
    BeginStart();
    // With result 0 these stay 0, so the first Update both finishes and stops a call that shows
    // nothing.
    finishFrame = stopFrame = 0;
    if (result == 0) return;
    CPaniData& data = container->roundPatterns;
    data.SetPosition(kScreenCentreX, kScreenCentreY);
    // Any winnerSide other than 1 counts as side 0, which keeps the namePatterns index in range.
    const int32_t side = winnerSide == 1 ? 1 : 0;
    char prefix[32];
    CPaniData_Anime& call = NewAnime(animations, data, "KOWINNER_CALL", kCallPriority);
    if (result == 4) {
        std::snprintf(prefix, sizeof prefix, "draw_");
        call.AddSe(94);
    } else {
        std::snprintf(prefix, sizeof prefix, perfect ? "perfect_%dp_" : "winner_%dp_", side + 1);
    }
    AddCall(call, prefix, kWinnerTiming);
    // A draw has no winner to name, so it gets only the main call and the line.
    if (result >= 1 && result <= 3) {
        CPaniData& names = container->namePatterns[side];
        names.SetPosition(kScreenCentreX, kScreenCentreY);
        CPaniData_Anime& chara = NewAnime(animations, names, "KOWINNERCHARA_CALL", kCallPriority + 1);
        // Result 1 takes the sound from the character, 107 for winnerChara 7; results 2 and 3 give
        // 128 and 129 whoever won.
        chara.AddSe(result == 1 ? winnerChara + 100 : result + 126);
        std::snprintf(prefix, sizeof prefix, "rc_cname_%dp_", side + 1);
        AddCall(chara, prefix, kWinnerTiming);
    }
    finishFrame += 120;
    stopFrame += 120;
    // The line's frames add up to about 1.98 s, or 119 frames, so it has just played out when the
    // call stops at 120.
    CPaniData_Anime& line = NewAnime(animations, data, "BACK_LINE", kCallPriority);
    AddFrames(line, "B_line", 0, 2, kStep30);
    AddFrames(line, "B_line", 100, 100, 1.66666675f);
    AddFrames(line, "B_line", 100, 100, kTick);
    AddFrames(line, "B_line", 200, 203, kStep20);
    HoldLast(line);
}

void CBtlAnnounce_Round::BuildClause() {
    const bool opening = IsOpening();
    const char* clause = ClausePrefix(roundIndex);
    CPaniData& data = container->roundPatterns;
    // In the opening each piece is hidden twice over, by visible and by the delay; RevealAnime has
    // to undo both.
    auto place = [&](CPaniData_Anime& anime) {
        anime.visible = opening ? 0 : 1;
        anime.startDelay = opening ? kHiddenDelay : 0.0f;
    };
    CPaniData_Anime& back = NewAnime(animations, data, "ROUND_CALL_BACK", 909);
    AddFrames(back, "clause_base", 0, 11, kStep15);
    HoldLast(back);
    place(back);
    CPaniData_Anime& effect = NewAnime(animations, data, "ROUND_CALL_EFFECT", 910);
    AddFrames(effect, "clause_redef", 0, 1, kStep15);
    AddFrames(effect, "clause_redef", 2, 2, 1.0f);
    AddFrames(effect, "clause_redef", 100, 100, kTick);
    place(effect);
    CPaniData_Anime& call = NewAnime(animations, data, "ROUND_CALL", 911);
    // Round 2 plays 79. The special calls -1 and -2 share 86, which the sum would also give for
    // index 9.
    call.AddSe(roundIndex == -1 || roundIndex == -2 ? 86 : 77 + roundIndex);
    call.AddSe(163);
    AddFrames(call, "%s_%03d", clause, 0, 6, kStep15);
    HoldLast(call);
    place(call);
    // Overrides the 96 that Start set, so the opening cannot finish on its own for 9999 frames;
    // Reveal brings the end forward.
    if (opening) finishFrame = stopFrame = int32_t(kHiddenDelay);
}

void CBtlAnnounce_Round::BuildVersion() {
    const int32_t major = version[0];
    // Outside 1 to 99 no version piece is built, and Reveal passes over the names it does not
    // find.
    if (major <= 0 || major > 99) return;
    CPaniData& data = container->roundPatterns;
    AddVersionPiece(animations, data, "VER_INFO__STRING_VER", "clause_v_ver");
    // Version {12, 3, 4} gives the digits 1 and 2, the dot, then 3 and 4. The two minor entries
    // each keep only their last digit.
    if (major >= 10) AddVersionDigit(animations, data, "VER_INFO__VER_MAJOR0", major / 10);
    AddVersionDigit(animations, data, "VER_INFO__VER_MAJOR1", major % 10);
    AddVersionPiece(animations, data, "VER_INFO__VER_DOT", "clause_v_dot");
    AddVersionDigit(animations, data, "VER_INFO__VER_MINOR0", version[1] % 10);
    AddVersionDigit(animations, data, "VER_INFO__VER_MINOR1", version[2] % 10).AddEndTag(1);
}

void CBtlAnnounce_Round::Start() {
    if (!container) return;
    BeginStart();
    for (CPaniData* data : {&container->roundPatterns, &container->namePatterns[0], &container->namePatterns[1]})
        data->SetPosition(kScreenCentreX, kScreenCentreY);
    finishFrame = stopFrame = 0;
    const bool opening = IsOpening();
    if (opening) {
        finishFrame = stopFrame = 96;
        CPaniData& data = container->roundPatterns;
        CPaniData_Anime& rec = NewAnime(animations, data, "REC_CALL", kCallPriority);
        rec.startDelay = kOpeningDelay;
        AddFrames(rec, "%s_l_%03d", "recurring", 0, 0, kStep15);
        rec.AddSe(162);
        AddFrames(rec, "%s_l_%03d", "recurring", 1, 10, kStep15);
        AddFrames(rec, "%s_l_%03d", "recurring", 11, 11, 0.5f);
        rec.AddLabel("WaitLoop");
        AddFrames(rec, "%s_l_%03d", "recurring", 11, 11, kTick);
        rec.AddJumpToLabel("WaitLoop", 2, 1);
        AddFrames(rec, "%s_l_%03d", "recurring", 100, 104, kStep15);
        HoldLast(rec);
        CPaniData_Anime& recText = NewAnime(animations, data, "REC_CALL_T", kCallPriority - 1);
        recText.startDelay = kOpeningDelay;
        AddFrames(recText, "%s_t_%03d", "recurring", 0, 10, kStep15);
        // Held 40 seconds, far past the first possible reveal, so the text is still up when Reveal
        // sets this animation's speed to 240.
        AddFrames(recText, "%s_t_%03d", "recurring", 11, 11, 40.0000038f);
        AddFrames(recText, "%s_t_%03d", "recurring", 100, 100, kStep15);
        HoldLast(recText);
    }
    if (roundIndex != kFightOnly) BuildClause();
    // The opening leaves versionState as Reset left it, 0, so the text stays hidden until it is
    // set to 1. The other calls are marked done at once, as they have nothing to reveal.
    if (opening) {
        BuildVersion();
        return;
    }
    versionState = kReady;
    // Above kReady, so IsReady holds and Update does not move the frame count.
    if (roundIndex == kFightOnly) stage = 255;
}
