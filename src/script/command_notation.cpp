#include "script/command_notation.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "input/command_directions.h"

namespace {

constexpr int32_t kParamMax = INT16_MAX;
constexpr int32_t kRotationSetMax = 3;

// The text of a directive after its letter, read forwards: fields separated
// by ",".
class DirectiveFields {
public:
    explicit DirectiveFields(std::string_view text) : text_(text) {}

    // Skips to just past the next ","; false when there is none.
    bool SkipField() {
        const size_t comma = text_.find(',', pos_);
        if (comma == std::string_view::npos) return false;
        pos_ = comma + 1;
        return true;
    }
    // The input bits of the characters up to the next "," (others ignored).
    uint32_t Bits() {
        uint32_t bits = 0;
        for (; pos_ < text_.size() && text_[pos_] != ','; ++pos_) bits |= CommandNotation_InputBits(text_[pos_]);
        return bits;
    }
    // A decimal number up to the next ","; characters that are no digits are
    // ignored, and the value stops growing at the largest parameter.
    int32_t Number() {
        int32_t value = 0;
        for (; pos_ < text_.size() && text_[pos_] != ','; ++pos_)
            if (text_[pos_] >= '0' && text_[pos_] <= '9') value = std::min(value * 10 + (text_[pos_] - '0'), kParamMax);
        return value;
    }
    // Past a "," when one comes next.
    bool Comma() {
        if (pos_ >= text_.size() || text_[pos_] != ',') return false;
        ++pos_;
        return true;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

CmdStep Step(CmdStepKind kind, uint32_t bits, int32_t param) {
    return CmdStep{bits, 0, kind, int16_t(param)};
}

int32_t AtLeastOne(int32_t n) { return n == 0 ? 1 : n; }

// The step of a directive "@<letter><fields>@", or none when it is malformed.
std::optional<CmdStep> ParseDirective(char letter, std::string_view text) {
    DirectiveFields fields(text);
    switch (letter) {
        case 'T':
        case 'B':
        case 'C': {
            if (!fields.SkipField()) return std::nullopt;
            const uint32_t bits = fields.Bits();
            if (!fields.Comma()) return std::nullopt;
            const CmdStepKind kind =
                letter == 'T' ? kCmdStepTolerantCharge : letter == 'B' ? kCmdStepButtonHoldTime : kCmdStepCharge;
            return Step(kind, bits, fields.Number());
        }
        case 'R':
            if (!fields.SkipField()) return std::nullopt;
            return Step(kCmdStepRotation, 0, std::min(AtLeastOne(fields.Number()), kRotationSetMax));
        case 'H':
            if (!fields.SkipField()) return std::nullopt;
            return Step(kCmdStepHold, fields.Bits(), 0);
        case 'X': {
            if (!fields.SkipField()) return std::nullopt;
            CmdStep step = Step(kCmdStepRelease, fields.Bits(), 0);
            if (fields.Comma()) step.bits2 = fields.Bits();
            return step;
        }
        case 'N':
            return Step(kCmdStepNeutralLimit, 0, fields.Number());
        case 'D':
            return Step(kCmdStepDefaultWindow, 0, AtLeastOne(fields.Number()));
        case 'L': {
            fields.Comma();
            const int32_t n = fields.Number();
            const int32_t m = fields.Comma() ? fields.Number() : 0;
            // Tolerance in the high byte, window in the low byte.
            return Step(kCmdStepHoldTolerance, 0, m != 0 ? std::min(m + 256 * n, kParamMax) : AtLeastOne(n));
        }
        case 'M':
            return Step(kCmdStepMinHalfWindow, 0, fields.Number());
        case 'F':
            return Step(kCmdStepDirectionStart, 0, fields.Number());
        default:
            return std::nullopt;
    }
}

// The position of the nearest `c` left of `end`, or -1.
int32_t FindLeft(std::string_view text, int32_t end, char c) {
    for (int32_t i = end - 1; i >= 0; --i)
        if (text[i] == c) return i;
    return -1;
}

class Compiler {
public:
    Compiler(std::string_view text, CmdCommand& command) : text_(text), command_(command) {}

    void Run() {
        for (int32_t i = int32_t(text_.size()) - 1; i >= 0;) i = At(i);
    }

private:
    // Compiles what ends at position i; returns the next position to read.
    int32_t At(int32_t i) {
        const char c = text_[i];
        if (CommandNotation_InputBits(c)) return Input(i);
        if (c == '@') return Directive(i);
        if (c == ':') return GroupEnd(i);
        if (c == '_' && i == groupOpen_) {
            Add(Step(kCmdStepTimedGroup, 0, 0));
            groupOpen_ = -1;
        }
        return i - 1;
    }

    // An input character and those joined to it by "+" on its left.
    int32_t Input(int32_t i) {
        uint32_t bits = CommandNotation_InputBits(text_[i--]);
        while (i >= 1 && text_[i] == '+' && CommandNotation_InputBits(text_[i - 1])) {
            bits |= CommandNotation_InputBits(text_[i - 1]);
            i -= 2;
        }
        if (!sawPlain_) {
            command_.lastButtons = bits >> kCmdButtonShift;
            sawPlain_ = true;
        }
        Add(Step(kCmdStepPlain, bits, 0));
        return i;
    }

    int32_t Directive(int32_t close) {
        const int32_t open = FindLeft(text_, close, '@');
        if (open < 0 || open + 1 >= close) return close - 1;
        const std::optional<CmdStep> step = ParseDirective(text_[open + 1], text_.substr(open + 2, close - open - 2));
        if (!step) return close - 1;
        Add(*step);
        return open - 1;
    }

    // "_<inputs>_<n>:": the end marker with the limit now, the start marker
    // when the scan reaches the opening "_".
    int32_t GroupEnd(int32_t colon) {
        const int32_t close = FindLeft(text_, colon, '_');
        const int32_t open = close < 0 ? -1 : FindLeft(text_, close, '_');
        if (open < 0) return colon - 1;
        DirectiveFields limit(text_.substr(close + 1, colon - close - 1));
        command_.windowMark = open;
        groupOpen_ = open;
        Add(Step(kCmdStepTimedGroup, 0, AtLeastOne(limit.Number())));
        return close - 1;
    }

    void Add(const CmdStep& step) { command_.steps.push_back(step); }

    std::string_view text_;
    CmdCommand& command_;
    bool sawPlain_ = false;
    int32_t groupOpen_ = -1;
};

}  // namespace

uint32_t CommandNotation_InputBits(char c) {
    if (c >= '0' && c <= '9') return CommandDirection_Bits(uint8_t(c - '0'));
    switch (c) {
        case '<': return 0x92;
        case '>': return 0x248;
        case 'v': return 0xE;
        case '^': return 0x380;
        default: break;
    }
    // Letters past "T" would need bits above 31: they are no input.
    if (c >= 'A' && c <= 'Z') return uint32_t(0x1000) << (c - 'A');
    return 0;
}

int32_t CommandNotation_Compile(const char* text, CmdCommand& command) {
    command = CmdCommand{};
    command.source = text ? text : "";
    const std::string_view source = command.source;
    if (source.empty()) return 0;
    if (source[0] == '!') {
        command.steps.push_back(Step(kCmdStepAlways, 0, 0));
    } else {
        Compiler(source, command).Run();
    }
    command.valid = command.steps.empty() ? 0 : 1;
    return command.valid;
}
