// Tutorial talks: the scripted sequences before and after a lesson, written
// as text in the lesson data set's talk table and parsed once when the set
// is built into a list of items the talk player steps through.
//
// A command is two backslashes and a tag. "@MESSAGE@" and "@TALK@" take the
// text up to "\k" (lines joined, at most 1,023 bytes, cut on a character
// boundary; "/key" looks the text up in the extra string keys);
// "@WAIT@<n>", "@GAUGEVIEW@<n>", "@MESSAGE_OUT@<n>" one number,
// "@BOXVIEW@<a,b,c,d,e,f>" up to six, "@VOICE_PLAY@<n, name, n>" a voice
// name. Everything else between commands is passed over; "//" also skips
// the character after it and one CR LF.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "squirrel/squirrel.h"

enum TutorialTalkItemType : int32_t {
    kTalkItemMessage = 1,
    kTalkItemVoicePlay = 2,
    kTalkItemWait = 3,
    kTalkItemMessageOut = 4,
    kTalkItemGaugeView = 5,
    kTalkItemTalk = 6,
    kTalkItemBoxView = 7,
};

// The most bytes a message or talk text keeps.
constexpr size_t kTutorialTalkTextMax = 1023;
constexpr int32_t kTutorialTalkBoxValues = 6;

class CTutorialTalk_Item {
public:
    explicit CTutorialTalk_Item(int32_t type) : type_(type) {}
    virtual ~CTutorialTalk_Item() = default;
    int32_t Type() const { return type_; }

private:
    int32_t type_;
};

// Message, talk and voice items: a text (the voice's name).
class CTutorialTalk_TextItem : public CTutorialTalk_Item {
public:
    CTutorialTalk_TextItem(int32_t type, std::string text) : CTutorialTalk_Item(type), text_(std::move(text)) {}
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

// Wait, message-out and gauge-view items: one number.
class CTutorialTalk_ValueItem : public CTutorialTalk_Item {
public:
    CTutorialTalk_ValueItem(int32_t type, int32_t value) : CTutorialTalk_Item(type), value_(value) {}
    int32_t Value() const { return value_; }

private:
    int32_t value_;
};

// Box view: shown, style, x, y, width, height.
class CTutorialTalk_BoxItem : public CTutorialTalk_Item {
public:
    explicit CTutorialTalk_BoxItem(const std::array<int32_t, kTutorialTalkBoxValues>& values)
        : CTutorialTalk_Item(kTalkItemBoxView), values_(values) {}
    int32_t Value(int32_t index) const { return values_[size_t(index)]; }

private:
    std::array<int32_t, kTutorialTalkBoxValues> values_;
};

class CTutorialTalk {
public:
    virtual ~CTutorialTalk() = default;
    std::vector<std::unique_ptr<CTutorialTalk_Item>> items;
};

// 0 for a null text (no talk made); else a new talk in out and 1. kind is
// the code page whose two-byte characters are kept whole.
int32_t CTutorialTalk_Parse(const char* text, CTutorialTalk** out, int32_t kind);
// Reads "start" and "end" of element i of Table.list into entry i of the
// two vectors (already sized to the lesson count); missing ones stay null.
int32_t CTutorialTalk_ReadTable(HSQUIRRELVM vm, std::vector<std::unique_ptr<CTutorialTalk>>& startTalks,
                                std::vector<std::unique_ptr<CTutorialTalk>>& endTalks, int32_t kind);
