/*
 * Carries out the tags of a talk script that steer its flow, along with some that set up fonts,
 * sending and free-text messages. The tag's name picks a handler from a table; the handler reads
 * the tag's items in order, acts on the engine or the message drawer, and answers the position
 * where reading goes on. A null answer means that the text was not taken as a tag. Tags that call
 * another script, return or offer a choice hand their data to the engine first and then set a stop
 * code on the drawer. Label jumps and texts from the table move the reading position without a
 * stop.
 */
#include "talk/talk_flow_tags.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/code_page.h"
#include "files/string_utility.h"
#include "talk/talk_engine_ops.h"
#include "talk/talk_message_draw.h"
#include "talk/talk_tag_items.h"

namespace {
// The free-text message keeps at most this much of a text.
constexpr uint32_t kEasyTextMax = 511;
constexpr uint32_t kEasyScriptTextMax = 1023;
constexpr int32_t kPlainSpeed = 100;
constexpr int32_t kEasySetupValues = 7;

// One tag being read: the interpreter, its engine and the tag's items.
struct TagCall {
    CD3DXTalkMessageDraw& draw;
    TalkEngineOps& engine;
    TalkTagItems items;
    // Just behind the name.
    char* afterName;
};

using TagHandler = char* (*)(TagCall& call);

char* Stop(TagCall& call, int32_t code) {
    // The position behind the tag is where the walk ends, so reading resumed from there does not
    // meet the same tag again.
    char* resume = call.items.End();
    call.draw.SetStop(code, 0, 0);
    return call.draw.EndWalkAt(resume);
}

// Reading goes on just behind the label, from the start of the current
// text.
char* JumpToLabel(TagCall& call, const char* label) {
    // The search begins at the start of the text, not at the tag, so a jump can go backwards, and
    // of two equal labels the first one wins. A label that is not found leads to the end of the
    // text.
    return call.draw.EndWalkAt(TalkLabel_Find(call.draw.Kind(), call.draw.TextStart(), label));
}

char* Jump(TagCall& call) {
    // The flag given with each item read tells whether it is the last one of the tag.
    const int32_t cond = call.items.Int(false);
    char file[kTalkItemMax + 1], label[kTalkItemMax + 1];
    call.items.Str(file, sizeof file, false);
    call.items.Str(label, sizeof label, true);
    if (!call.items.Ok()) return call.items.End();
    // Condition -2 goes to the label in the file, and -1 takes the file with an empty label. Any
    // other number does the same as -1 only when it equals the branch value: condition 1 jumps at
    // branch value 1 and is passed over at 0. The label must be readable even where it is not
    // used.
    if (cond == -2)
        call.engine.PushCall(file, label);
    else if (cond == -1 || cond == call.engine.BranchValue())
        call.engine.PushCall(file, "");
    else
        return call.items.End();
    return Stop(call, kTalkStopCall);
}

char* GoSub(TagCall& call) {
    char label[kTalkItemMax + 1];
    call.items.Str(label, sizeof label, true);
    call.engine.PushCall(nullptr, label);
    return Stop(call, kTalkStopCall);
}

char* Return(TagCall& call) { return Stop(call, kTalkStopReturn); }

char* IfGoto(TagCall& call) {
    TalkTagItems& items = call.items;
    char first[kTalkItemMax + 1], second[kTalkItemMax + 1];
    const int32_t mode = items.Int(false);
    // Stays null for an unknown mode, for items that failed and for a branch value without a
    // label; the tag is then passed over. Otherwise it points into the local buffers, so it must
    // be used before this function returns.
    const char* chosen = nullptr;
    switch (mode) {
    case 0:
        items.Str(first, sizeof first, true);
        chosen = first;
        break;
    case 1:
    case 2: {
        char name[kTalkItemMax + 1];
        int32_t n = 0;
        if (mode == 1)
            items.Str(name, sizeof name, false);
        else
            n = items.Int(false);
        items.Str(first, sizeof first, false);
        items.Str(second, sizeof second, false);
        // The counter branch needs its force item, though it does not use it.
        const int32_t force = items.Int(mode == 1);
        if (!items.Ok()) break;
        if (mode == 1) {
            const bool found = call.engine.SideHasMember(name);
            // Force -1 lets the membership decide, 1 takes the first label regardless, and any
            // other value takes the second.
            chosen = force == -1 ? (found ? first : second) : force == 1 ? first : second;
        } else {
            // With n = 3 a counter of 2 gives 0 and a counter of 3 gives 1. BranchChoice receives
            // that result and has the last word; an answer of 1 leads to the first label.
            const int32_t scriptChoice = call.engine.SideBranchCounter() < n ? 0 : 1;
            chosen = call.engine.BranchChoice(scriptChoice) == 1 ? first : second;
        }
        break;
    }
    case 3: {
        items.Str(first, sizeof first, false);
        items.Str(second, sizeof second, true);
        // Only two labels exist: any other branch value takes neither.
        const int32_t branch = call.engine.BranchValue();
        if (branch == 0 || branch == 1) chosen = branch == 0 ? first : second;
        break;
    }
    default: break;
    }
    // Modes 0 and 3 choose before testing their items, so the test here keeps a badly read label
    // from being searched for.
    if (!chosen || !items.Ok()) return items.End();
    return JumpToLabel(call, chosen);
}

char* OverrideBranch(TagCall& call) {
    call.engine.SetBranchOverride(call.items.Int(true));
    return call.items.End();
}

char* Junction(TagCall& call) {
    const int32_t count = call.items.Int(false);
    std::vector<std::string> choices;
    char text[kTalkItemMax + 1];
    for (int32_t i = 0; i < count && call.items.Ok(); ++i) {
        call.items.Str(text, sizeof text, i == count - 1);
        // Makes a string of its own for each choice, because the next item overwrites the buffer.
        choices.emplace_back(text);
    }
    if (!call.items.Ok()) return call.items.End();
    call.engine.SetChoices(choices);
    return Stop(call, kTalkStopChoice);
}

// Has no effect beyond taking the tag, so that its name and items are not drawn as text.
char* Marker(TagCall& call) { return call.items.End(); }

// Reads no items: whatever stands behind the name is read on as ordinary script.
char* StartJumpPos(TagCall& call) { return call.afterName; }

char* Title(TagCall& call) {
    char a[kTalkItemMax + 1], b[kTalkItemMax + 1];
    // Without both texts it is no title, and is drawn.
    call.items.Str(a, sizeof a, false);
    call.items.Str(b, sizeof b, false);
    return call.items.Ok() ? call.items.End() : nullptr;
}

char* TextId(TagCall& call) {
    const int32_t id = call.items.Int(true);
    char* end = call.items.End();
    // A table entry inside a table entry would overwrite the text being
    // read; inside the replacement the tag is passed over.
    if (call.draw.Redirected() || !call.engine.TextTableLoaded()) return end;
    // The script's own message begins right behind the tag. When no end is found for it there is
    // no place to resume after a replacement, so the tag is passed over and the message is read as
    // it stands.
    const int32_t length = TalkMessage_Length(call.draw.Kind(), end);
    if (length < 0) return end;
    std::string first, second;
    // Without the entry the script's own text is shown.
    if (!call.engine.FindTextPair(id, &first, &second)) return end;
    const char* messageEnd = end + length;
    const int32_t lineBreak = std::max(StrUtil_LineEndLength(messageEnd, 0, 2), 0);
    // The resume position lies behind the script's own message and one line break, so that message
    // is not shown a second time after the table's texts.
    return call.draw.Redirect(first, second, messageEnd + lineBreak);
}

char* System(TagCall& call) {
    // This tag's contents are scanned by hand up to a dash, not through the item reader.
    TextScan scan{call.draw.Kind(), call.afterName};
    char digits[kTalkItemMax + 1] = {};
    if (TextScan_TakeOpen(scan)) TextScan_ReadUntilDash(scan, digits, sizeof digits);
    // The buffer starts zeroed, so a tag without an opening runs command 0.
    call.engine.SystemCommand(int32_t(std::atoi(digits)));
    // Skips what follows the number too, which would otherwise be read as script text.
    TextScan_SkipPastClose(scan);
    return const_cast<char*>(scan.position);
}

char* SqCall(TagCall& call) {
    call.engine.CallScript(call.items.Int(true));
    return call.items.End();
}

char* Get(TagCall& call) {
    const int32_t kind = call.items.Int(false);
    const int32_t value = call.items.Int(true);
    // Both items must be readable even though kind 2 makes no use of the value. Kinds other than 0
    // and 2 are taken without effect.
    if (call.items.Ok()) {
        if (kind == 0) call.engine.SetNoticeNumber(value);
        if (kind == 2) call.engine.SetNoticeDebug();
    }
    return call.items.End();
}

char* Change(TagCall& call) {
    const int32_t mode = call.items.Int(true);
    if (mode == 0 || mode == 1) call.engine.ChangeLayout(mode);
    return call.items.End();
}

char* FontSizeChange(TagCall& call) {
    call.draw.UseLargeFont(true);
    return call.items.End();
}

char* FontSizeRestore(TagCall& call) {
    call.draw.UseLargeFont(false);
    return call.items.End();
}

char* ForceSending(TagCall& call) {
    const int32_t on = call.items.Int(false);
    const int32_t speed = call.items.Int(false);
    const int32_t voiceWait = call.items.Int(false);
    const int32_t plainWait = call.items.Int(true);
    // All four items are required even for switching off, where the last three are not used.
    if (!call.items.Ok()) return call.items.End();
    if (on != 0)
        call.engine.SetForceSending(1, std::max(speed, 1), voiceWait, plainWait);
    else
        call.engine.SetForceSending(0, kPlainSpeed, 0, 0);
    return call.items.End();
}

char* TalkIn(TagCall& call) {
    call.engine.TalkIn();
    return call.items.End();
}

char* EasySetup(TagCall& call) {
    int32_t values[kEasySetupValues];
    for (int32_t i = 0; i < kEasySetupValues; ++i) values[i] = call.items.Int(i == kEasySetupValues - 1);
    // The setup is handed over whole or not at all, so one bad item leaves the earlier setup in
    // place.
    if (call.items.Ok()) call.engine.EasyMessageSetup(values);
    return call.items.End();
}

char* EasyPrint(TagCall& call) {
    char text[kEasyTextMax + 1];
    call.items.Str(text, sizeof text, false);
    const int32_t x = call.items.Int(false);
    const int32_t y = call.items.Int(false);
    const int32_t z = call.items.Int(true);
    if (call.items.Ok()) call.engine.EasyMessagePrint(text, x, y, z);
    return call.items.End();
}

// The text comes from the "@TEXT_ID@" line below the tag: the entry's
// second text with a table, else the message under that line.
char* EasyPrintText(TagCall& call) {
    const int32_t x = call.items.Int(false);
    const int32_t y = call.items.Int(false);
    const int32_t z = call.items.Int(true);
    char* end = call.items.End();
    if (!call.items.Ok()) return end;
    const int32_t kind = call.draw.Kind();
    // At most one line break is stepped over, so the text tag has to stand at the very start of
    // the next line.
    const char* at = end + std::max(StrUtil_LineEndLength(end, 0, 2), 0);
    static constexpr char kTextIdTag[] = "\\@TEXT_ID@";
    // The name here includes the backslash, unlike those in kFlowTags. Without the tag an empty
    // text is printed, and the line below is left to be read normally.
    if (std::strncmp(at, kTextIdTag, sizeof kTextIdTag - 1) != 0) {
        call.engine.EasyMessagePrint("", x, y, z);
        return end;
    }
    TalkTagItems idItems(kind, const_cast<char*>(at) + sizeof kTextIdTag - 1);
    const int32_t id = idItems.Int(true);
    char* message = idItems.End();
    message += std::max(StrUtil_LineEndLength(message, 0, 2), 0);
    // Needed even when the table supplies the text, because the message in the script still has to
    // be skipped.
    const int32_t length = TalkMessage_Length(kind, message);
    std::string first, second;
    std::string text;
    if (call.engine.TextTableLoaded() && call.engine.FindTextPair(id, &first, &second))
        text = second;
    else if (length > 0)
        text.assign(message, std::min(uint32_t(length), kEasyScriptTextMax));
    // The script's text is already cut to this size; this limits the one from the table.
    if (text.size() > kEasyScriptTextMax) text.resize(kEasyScriptTextMax);
    call.engine.EasyMessagePrint(text.c_str(), x, y, z);
    // A message without an end cannot be skipped, so reading goes on at its start.
    if (length < 0) return message;
    const char* messageEnd = message + length;
    return const_cast<char*>(messageEnd) + std::max(StrUtil_LineEndLength(messageEnd, 0, 2), 0);
}

struct FlowTag {
    const char* name;
    TagHandler handler;
};

// Names are compared as prefixes and the first hit wins. The closing @ keeps @EMG_PRINT@ from
// matching @EMG_PRINT_TEXT@, so the order of the entries does not matter; a new name needs that @
// as well.
constexpr FlowTag kFlowTags[] = {
    {"@JUMP@", Jump},
    {"@GO_SUB@", GoSub},
    {"@RETURN@", Return},
    {"@IF_GOTO@", IfGoto},
    {"@OVERRIDE_IF_GOTO_BRANCH@", OverrideBranch},
    {"@JUNCTION@", Junction},
    {"@SPLIT_SCRIPT_JUMP@", Marker},
    {"@START_JUMP_POS@", StartJumpPos},
    {"@TITLE@", Title},
    {"@TEXT_ID@", TextId},
    {"@SYSTEM@", System},
    {"@SQ_CALL@", SqCall},
    {"@GET@", Get},
    {"@CHANGE@", Change},
    {"@FONT_SIZE_CHANGE@", FontSizeChange},
    {"@FONT_SIZE_RESTORE@", FontSizeRestore},
    {"@FORCE_SENDING_MESSAGE@", ForceSending},
    {"@TALK_IN@", TalkIn},
    {"@EMG_SETUP@", EasySetup},
    {"@EMG_PRINT@", EasyPrint},
    {"@EMG_PRINT_TEXT@", EasyPrintText},
};

// Steps one character, a two-byte one whole.
const char* NextChar(int32_t kind, const char* p) {
    // In code pages such as Shift-JIS the second byte of a character can equal a backslash.
    // Stepping over both bytes keeps the scans below from taking it for the start of a tag.
    return p + (uint8_t(*p) < 0x80 ? 1 : Text_CharLength(kind, p));
}

// The length of the break at this place; callers take 0 or less as no break.
int32_t LineBreakAt(const char* p) { return StrUtil_LineEndLength(p, 0, 2); }
}  // namespace

// The text must point at the @ of the name, behind any backslash. Null comes back without an
// engine, for an unknown name, and from a handler that refuses the tag, as Title does.
char* TalkFlowTags_Run(CD3DXTalkMessageDraw& draw, char* text) {
    TalkEngineOps* engine = draw.Engine();
    if (!engine) return nullptr;
    for (const FlowTag& tag : kFlowTags) {
        const size_t length = std::strlen(tag.name);
        if (std::strncmp(text, tag.name, length) != 0) continue;
        TagCall call{draw, *engine, TalkTagItems(draw.Kind(), text + length), text + length};
        return tag.handler(call);
    }
    return nullptr;
}

const char* TalkLabel_Find(int32_t kind, const char* text, const char* label) {
    // An empty label stands for the start of the text.
    if (label[0] == 0) return text;
    const size_t length = std::strlen(label);
    for (const char* p = text; *p;) {
        // A label is written as a colon and the name in double quotes. Testing the closing quote
        // keeps "end" from matching "ending", and it comes after the comparison so that it cannot
        // look beyond the terminator. For "end" the answer is p + 6, just behind that quote.
        if (p[0] == ':' && p[1] == '"' && std::strncmp(p + 2, label, length) == 0 && p[2 + length] == '"')
            return p + length + 3;
        p = NextChar(kind, p);
    }
    return text + std::strlen(text);
}

// Measures a message up to a blank line or to a \k or \l, without the line breaks directly before
// that end. "A", break, "B", break, break gives 3. An answer of 0 is an empty message, while -1
// means that no end was found.
int32_t TalkMessage_Length(int32_t kind, const char* text) {
    const char* runStart = nullptr;
    int32_t run = 0;
    for (const char* p = text; *p;) {
        if (const int32_t lineBreak = LineBreakAt(p); lineBreak > 0) {
            // Remembers where the run of breaks began, since the message ends there and not at the
            // second break.
            if (run == 0) runStart = p;
            if (++run == 2) return int32_t(runStart - text);
            p += lineBreak;
            continue;
        }
        if (p[0] == '\\' && (p[1] == 'k' || p[1] == 'l')) return int32_t((run > 0 ? runStart : p) - text);
        // Anything else, other tags included, belongs to the message and breaks the run, so a
        // single line break stays part of the text.
        run = 0;
        p = NextChar(kind, p);
    }
    return -1;
}
