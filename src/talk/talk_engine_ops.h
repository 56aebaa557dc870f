// What the talk interpreter asks of the talk engine while it reads a script:
// the speaker's name plate, the call stack of jumps, the branch chosen at the
// last choice, the engine's commands, notices and free-text message, and the
// script's text table. The engine implements it; tests use a recording one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CD3DXTalkMessageDraw;

class TalkEngineOps {
public:
    virtual ~TalkEngineOps() = default;

    // A speaker was named: the text on the plate and the table's two numbers.
    virtual void SetNamePlate(const char* name, int32_t a, int32_t b) = 0;
    // The next page scrolls up out of the window after its key.
    virtual void SetPageScroll() = 0;

    // A jump or call: enter file (null: the current script) at label ("":
    // at its start).
    virtual void PushCall(const char* file, const char* label) = 0;
    // The index chosen at the last choice.
    virtual int32_t BranchValue() = 0;
    virtual void SetChoices(const std::vector<std::string>& choices) = 0;
    virtual void SetBranchOverride(int32_t value) = 0;
    // The engine's override of a counter branch: script choice 1 takes the
    // first label, 0 the second; answers the choice that stands.
    virtual int32_t BranchChoice(int32_t scriptChoice) = 0;
    // Whether the character of that short name is a member of the talk
    // side's team, and the side's branch counter.
    virtual bool SideHasMember(const char* shortName) = 0;
    virtual int32_t SideBranchCounter() = 0;

    virtual void SystemCommand(int32_t number) = 0;
    // Calls the companion script's "Call" with n when it is loaded.
    virtual void CallScript(int32_t n) = 0;
    virtual void SetNoticeNumber(int32_t value) = 0;
    virtual void SetNoticeDebug() = 0;
    // Layout 0 (normal) or 1 (speakers not set); the engine places the page.
    virtual void ChangeLayout(int32_t mode) = 0;
    virtual void SetForceSending(int32_t on, int32_t speedPercent, int32_t voiceWait, int32_t plainWait) = 0;
    virtual void TalkIn() = 0;
    virtual void EasyMessageSetup(const int32_t values[7]) = 0;
    virtual void EasyMessagePrint(const char* text, int32_t x, int32_t y, int32_t z) = 0;

    // The script's text table: whether one is loaded, and entry id's two
    // texts (false when there is no such entry).
    virtual bool TextTableLoaded() = 0;
    virtual bool FindTextPair(int32_t id, std::string* first, std::string* second) = 0;
    // The glyph offsets of the talk font draw information (pair 0 or 1).
    virtual void GlyphOffsets(int32_t pair, int32_t* x, int32_t* y) = 0;
    // text: at the '@' of "\@NAME@". Runs a scene tag (pictures, sounds,
    // actors) and answers where reading resumes; null when the name is no
    // scene tag or the engine has no scene.
    virtual char* RunSceneTag(CD3DXTalkMessageDraw&, char*) { return nullptr; }
};
