#include "battle/hud/announce.h"

#include <algorithm>
#include <cstdio>

#include "files/byte_reader.h"
#include "files/byte_writer.h"

CBtlAnnounce g_BtlAnnounce;
CBtlAnnounce_Ko g_BtlAnnounceKo;
CBtlAnnounce_Winner g_BtlAnnounceWinner;

namespace {

constexpr const char* kRoundPatternFile = "./grpdat/Announce/round_d00.pat";
constexpr const char* kTutorialPatternFile = "./grpdat/Announce/round_tutorial00.pat";
constexpr const char* kNamePatternFormat = "./grpdat/Announce/rc_cname/rc_cname_%s.pat";

// The round call's animations that the opening keeps hidden until the
// round flow asks for the round text.
constexpr const char* kRoundTextAnimations[] = {"ROUND_CALL_BACK", "ROUND_CALL_EFFECT", "ROUND_CALL"};
// The version number's animations and their x offsets once revealed.
struct VersionPiece {
    const char* name;
    int32_t x;
};
constexpr VersionPiece kVersionPieces[] = {
    {"VER_INFO__VER_MAJOR0", -9}, {"VER_INFO__VER_MAJOR1", 0},  {"VER_INFO__VER_DOT", 7},
    {"VER_INFO__VER_MINOR0", 14}, {"VER_INFO__VER_MINOR1", 23},
};
constexpr int32_t kRevealAfter = 90;
constexpr int32_t kRevealShownFrames = 80;
constexpr float kRevealRecCallSpeed = 240.0f;

void RevealAnime(CPaniData_Anime& anime) {
    anime.ResetPlayState();
    anime.visible = 1;
    anime.startDelay = 0.0f;
}

}  // namespace

void CBtlAnnounceCall::BeginStart() {
    animations.Release();
    active = 1;
    finished = 0;
    frameCount = 0;
}

int32_t CBtlAnnounceCall::Advance() {
    const int32_t n = frameCount;
    if (n >= stopFrame) active = 0;
    if (!finished && n >= finishFrame) finished = 1;
    animations.Update();
    ++frameCount;
    return 1;
}

int32_t CBtlAnnounceCall::Update() {
    if (!container || !active) return 0;
    return Advance();
}

int32_t CBtlAnnounceCall::Draw() {
    if (!container || !active) return 0;
    animations.Draw();
    return 1;
}

void CBtlAnnounceCall::Stop() {
    if (container) active = 0;
}

void CBtlAnnounceCall::Reset() {
    container = &g_BtlAnnounce;
    active = finished = frameCount = finishFrame = stopFrame = 0;
    animations.frameCounter = 0;
}

void CBtlAnnounceCall::Release() { animations.Release(); }

size_t CBtlAnnounceCall::SaveState(uint8_t* out, size_t room) const {
    ByteWriter writer(out, room);
    WriteHeader(writer);
    if (writer.Failed()) return 0;
    const size_t header = writer.Size();
    const size_t manager = animations.SaveState(out + header, room - header);
    return manager == 0 ? 0 : header + manager;
}

size_t CBtlAnnounceCall::LoadState(const uint8_t* in, size_t size) {
    ByteReader reader(in, size);
    ReadHeader(reader);
    if (reader.Failed()) return 0;
    const size_t header = reader.Position();
    const size_t manager = animations.LoadState(in + header, size - header);
    return manager == 0 ? 0 : header + manager;
}

void CBtlAnnounce_Fight::WriteHeader(ByteWriter& out) const {
    for (int32_t word : {active, finished, frameCount, reserved, finishFrame, stopFrame}) out.BeI32(word);
}

void CBtlAnnounce_Fight::ReadHeader(ByteReader& in) {
    for (int32_t* word : {&active, &finished, &frameCount, &reserved, &finishFrame, &stopFrame}) *word = in.BeI32();
}

void CBtlAnnounce_Ko::WriteHeader(ByteWriter& out) const {
    for (int32_t word : {active, finished, frameCount, koKind, scriptValue, suppress, finishFrame, stopFrame})
        out.BeI32(word);
}

void CBtlAnnounce_Ko::ReadHeader(ByteReader& in) {
    for (int32_t* word : {&active, &finished, &frameCount, &koKind, &scriptValue, &suppress, &finishFrame, &stopFrame})
        *word = in.BeI32();
}

void CBtlAnnounce_Winner::WriteHeader(ByteWriter& out) const {
    for (int32_t word :
         {active, finished, frameCount, result, winnerSide, winnerChara, finishFrame, stopFrame, perfect})
        out.BeI32(word);
}

void CBtlAnnounce_Winner::ReadHeader(ByteReader& in) {
    for (int32_t* word : {&active, &finished, &frameCount, &result, &winnerSide, &winnerChara, &finishFrame,
                          &stopFrame, &perfect})
        *word = in.BeI32();
}

void CBtlAnnounce_Round::WriteHeader(ByteWriter& out) const {
    for (int32_t word : {roundIndex, openingFlag, reserved[0], reserved[1], active, finished, stage, versionState,
                         frameCount, reserved[2], finishFrame, stopFrame})
        out.BeI32(word);
}

void CBtlAnnounce_Round::ReadHeader(ByteReader& in) {
    for (int32_t* word : {&roundIndex, &openingFlag, &reserved[0], &reserved[1], &active, &finished, &stage,
                          &versionState, &frameCount, &reserved[2], &finishFrame, &stopFrame})
        *word = in.BeI32();
}

// The opening's reveal: the version number laid out, the round text shown,
// the call ending 80 frames later.
void CBtlAnnounce_Round::Reveal(int32_t n) {
    const bool tens = animations.GetAnime("VER_INFO__VER_MAJOR0") != nullptr;
    if (CPaniData_Anime* text = animations.GetAnime("VER_INFO__STRING_VER")) {
        RevealAnime(*text);
        text->offsetX = tens ? -9 : 0;
    }
    for (const VersionPiece& piece : kVersionPieces) {
        CPaniData_Anime* anime = animations.GetAnime(piece.name);
        if (!anime) continue;
        RevealAnime(*anime);
        anime->offsetX = piece.x;
    }
    for (const char* name : kRoundTextAnimations)
        if (CPaniData_Anime* anime = animations.GetAnime(name)) RevealAnime(*anime);
    finishFrame = n + 1;
    stopFrame = n + kRevealShownFrames;
    if (CPaniData_Anime* recCall = animations.GetAnime("REC_CALL_T")) recCall->speed = kRevealRecCallSpeed;
    versionState = kReady;
}

int32_t CBtlAnnounce_Round::Update() {
    if (!container || !active) return 0;
    const int32_t n = frameCount;
    if (n >= stopFrame) active = 0;
    if (!finished) {
        if (n > kRevealAfter) {
            if (stage <= 0) stage = 1;
            if (versionState == 1) Reveal(n);
        }
        if (n >= finishFrame) finished = 1;
    }
    if (roundIndex != kFightOnly) {
        stage = std::max(stage, kReady);
    } else if (stage < kReady) {
        stage = 1;
        frameCount = finishFrame + 1;
    }
    animations.Update();
    ++frameCount;
    return 1;
}

// A later battle's calls must not start from what an earlier battle's KO
// and winner left in them.
void CBtlAnnounce_Ko::Reset() {
    CBtlAnnounceCall::Reset();
    koKind = scriptValue = suppress = 0;
}

void CBtlAnnounce_Winner::Reset() {
    CBtlAnnounceCall::Reset();
    result = 1;
    winnerSide = winnerChara = perfect = 0;
}

void CBtlAnnounce_Round::Reset() {
    CBtlAnnounceCall::Reset();
    stage = versionState = 0;
    roundIndex = openingFlag = 0;
    std::fill(std::begin(reserved), std::end(reserved), 0);
}

bool CBtlAnnounce_Round::IsReady() {
    if (roundIndex == kFightOnly) {
        stage = kReady;
        return true;
    }
    return stage >= kReady;
}

void CBtlAnnounce_Round::Skip() {
    if (IsOpening()) {
        for (const char* name : {"REC_CALL", "REC_CALL_T"})
            if (CPaniData_Anime* anime = animations.GetAnime(name)) anime->ResetPlayState();
    }
    FastForward();
}

void CBtlAnnounce_Round::FastForward() {
    while (frameCount <= kRevealAfter && active && container) Update();
}

void CBtlAnnounce::LoadPatterns() {
    roundPatterns.Load(kRoundPatternFile);
    tutorialPatterns.Load(kTutorialPatternFile);
}

int32_t CBtlAnnounce::LoadNamePattern(int32_t side, const std::string& name) {
    if (side < 0 || side > 1) return 0;
    char path[256];
    std::snprintf(path, sizeof path, kNamePatternFormat, name.c_str());
    return namePatterns[side].Load(path);
}

void CBtlAnnounce::StopRoundAndFight() {
    round.Stop();
    fight.Stop();
}

void CBtlAnnounce::ReleaseAnimations() {
    for (CPaniData& names : namePatterns) names.Free();
    StopRoundAndFight();
    fight.Release();
    round.Release();
}

void CBtlAnnounce::Release() {
    ReleaseAnimations();
    roundPatterns.Free();
    tutorialPatterns.Free();
}

void CBtlAnnounce::StopAll() {
    StopRoundAndFight();
    ReleaseAnimations();
}

size_t CBtlAnnounce::SaveState(uint8_t* out, size_t room) const {
    const size_t first = round.SaveState(out, room);
    if (first == 0) return 0;
    const size_t second = fight.SaveState(out + first, room - first);
    return second == 0 ? 0 : first + second;
}

size_t CBtlAnnounce::LoadState(const uint8_t* in, size_t size) {
    const size_t first = round.LoadState(in, size);
    if (first == 0) return 0;
    const size_t second = fight.LoadState(in + first, size - first);
    return second == 0 ? 0 : first + second;
}

void BtlAnnounce_ResetAll() {
    g_BtlAnnounce.round.Reset();
    g_BtlAnnounce.fight.Reset();
    g_BtlAnnounceKo.Reset();
    g_BtlAnnounceWinner.Reset();
}

void BtlAnnounce_UpdateOthers() {
    g_BtlAnnounceKo.Update();
    g_BtlAnnounceWinner.Update();
}

void BtlAnnounce_DrawAll() {
    g_BtlAnnounce.round.Draw();
    g_BtlAnnounce.fight.Draw();
    g_BtlAnnounceKo.Draw();
    g_BtlAnnounceWinner.Draw();
}

size_t BtlAnnounce_Save(uint8_t* out, size_t room) {
    size_t used = g_BtlAnnounce.SaveState(out, room);
    for (const CBtlAnnounceCall* call : {static_cast<const CBtlAnnounceCall*>(&g_BtlAnnounceKo),
                                         static_cast<const CBtlAnnounceCall*>(&g_BtlAnnounceWinner)}) {
        if (used == 0) return 0;
        const size_t n = call->SaveState(out + used, room - used);
        used = n == 0 ? 0 : used + n;
    }
    return used;
}

size_t BtlAnnounce_Load(const uint8_t* in, size_t size) {
    size_t used = g_BtlAnnounce.LoadState(in, size);
    for (CBtlAnnounceCall* call : {static_cast<CBtlAnnounceCall*>(&g_BtlAnnounceKo),
                                   static_cast<CBtlAnnounceCall*>(&g_BtlAnnounceWinner)}) {
        if (used == 0) return 0;
        const size_t n = call->LoadState(in + used, size - used);
        used = n == 0 ? 0 : used + n;
    }
    return used;
}
