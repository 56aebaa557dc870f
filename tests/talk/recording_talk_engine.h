// A talk engine for the interpreter's tests: it notes every operation the
// tags ask for as a line of text, and answers the queries from its fields.
#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "talk/talk_engine_ops.h"
#include "talk/talk_message_draw.h"
#include "talk/talk_scene_tags.h"
#include "talk/talk_tag_items.h"

// Takes the engine's place behind the interface that the message tags call. Operations append one
// line to calls through Note, in the order they arrive, so a test can compare the whole list at
// once. Queries answer from public fields that the test fills beforehand, and leave no line. Scene
// tags go to a list of their own, so their order among the other operations is not kept.
class RecordingTalkEngine : public TalkEngineOps {
public:
    std::vector<std::string> calls;
    // The scene tags met, by name; their items are passed over.
    std::vector<std::string> sceneTags;
    // SetBranchOverride does not write here, so BranchValue keeps answering what the test put in.
    int32_t branch = -1;
    int32_t counter = 0;
    std::set<std::string> members;
    // Independent of texts: FindTextPair searches the map whatever this flag says.
    bool textTable = false;
    std::map<int32_t, std::pair<std::string, std::string>> texts;

    void SetNamePlate(const char* name, int32_t a, int32_t b) override {
        Note("name " + std::string(name) + " " + std::to_string(a) + " " + std::to_string(b));
    }
    void SetPageScroll() override { Note("scroll"); }
    // A null file is noted as "(this)", so a null file with label "end" gives "call (this) end".
    // The label itself must not be null.
    void PushCall(const char* file, const char* label) override {
        Note("call " + std::string(file ? file : "(this)") + " " + label);
    }
    int32_t BranchValue() override { return branch; }
    // An empty list gives the bare line "choices".
    void SetChoices(const std::vector<std::string>& choices) override {
        std::string line = "choices";
        for (const std::string& choice : choices) line += " " + choice;
        Note(line);
    }
    void SetBranchOverride(int32_t value) override { Note("override " + std::to_string(value)); }
    int32_t BranchChoice(int32_t scriptChoice) override { return scriptChoice; }
    bool SideHasMember(const char* shortName) override { return members.count(shortName) > 0; }
    int32_t SideBranchCounter() override { return counter; }
    void SystemCommand(int32_t number) override { Note("system " + std::to_string(number)); }
    void CallScript(int32_t n) override { Note("sq " + std::to_string(n)); }
    void SetNoticeNumber(int32_t value) override { Note("notice " + std::to_string(value)); }
    void SetNoticeDebug() override { Note("notice debug"); }
    void ChangeLayout(int32_t mode) override { Note("layout " + std::to_string(mode)); }
    void SetForceSending(int32_t on, int32_t speed, int32_t voiceWait, int32_t plainWait) override {
        Note("send " + std::to_string(on) + " " + std::to_string(speed) + " " + std::to_string(voiceWait) + " " +
             std::to_string(plainWait));
    }
    void TalkIn() override { Note("talk in"); }
    // Without a name it returns null and records nothing. Otherwise the caller goes on reading
    // where the tag's items end.
    char* RunSceneTag(CD3DXTalkMessageDraw& draw, char* text) override {
        const size_t length = TalkSceneTags_NameLength(text);
        if (length == 0) return nullptr;
        sceneTags.emplace_back(text, length);
        return TalkTagItems(draw.Kind(), text + length).End();
    }
    void EasyMessageSetup(const int32_t values[7]) override {
        std::string line = "easy setup";
        for (int i = 0; i < 7; ++i) line += " " + std::to_string(values[i]);
        Note(line);
    }
    void EasyMessagePrint(const char* text, int32_t x, int32_t y, int32_t z) override {
        Note("easy " + std::string(text) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
             std::to_string(z));
    }
    bool TextTableLoaded() override { return textTable; }
    // On a miss both outputs keep their old values.
    bool FindTextPair(int32_t id, std::string* first, std::string* second) override {
        const auto entry = texts.find(id);
        if (entry == texts.end()) return false;
        *first = entry->second.first;
        *second = entry->second.second;
        return true;
    }
    // Pair 3 gives x 3 and y 6, so swapped axes would show.
    void GlyphOffsets(int32_t pair, int32_t* x, int32_t* y) override {
        *x = pair;
        *y = pair * 2;
    }

private:
    void Note(std::string line) { calls.push_back(std::move(line)); }
};
