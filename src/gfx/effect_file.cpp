/*
 * Turns the text of an effect file into stages, techniques and passes. EffectFile_Parse cuts the
 * text into lines and hands each to Parser::Line, which opens a section through Header or gives
 * the line to the section already open. Parser remembers that section and the string its code goes
 * to, so lines must arrive in file order. Check runs last, which lets a technique stand above the
 * stages it names.
 */
#include "gfx/effect_file.h"

#include <sstream>

namespace {
enum class Section { None, Shared, Vertex, Fragment, Technique };

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool IsBlankOrComment(const std::string& line) {
    const std::string trimmed = Trim(line);
    return trimmed.empty() || trimmed.rfind("//", 0) == 0;
}

bool Fail(std::string* error, int32_t line, const std::string& what) {
    if (error) *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

bool NameTaken(const std::vector<EffectStageSource>& stages, const std::string& name) {
    return EffectFile_FindStage(stages, name) != nullptr;
}

struct Parser {
    EffectFileSource& out;
    std::string* error;
    Section section = Section::None;
    // Points into out and is set together with section; null before the first section and in a
    // technique. Adding to a stage list can move its strings, so Header must point this anew after
    // each push_back.
    std::string* code = nullptr;

    bool Header(const std::string& header, int32_t line) {
        std::istringstream words(header);
        std::string kind, name, extra;
        words >> kind >> name >> extra;
        if (!extra.empty()) return Fail(error, line, "too many words in [" + header + "]");
        if (kind == "shared" && name.empty()) {
            section = Section::Shared;
            // Nothing is cleared here, so a second [shared] section adds to the first.
            code = &out.shared;
            return true;
        }
        if (name.empty()) return Fail(error, line, "section [" + header + "] needs a name");
        if (kind == "vertex" || kind == "fragment") {
            // The two stage lists are searched separately, so a vertex and a fragment stage may
            // share a name.
            auto& stages = kind == "vertex" ? out.vertexStages : out.fragmentStages;
            if (NameTaken(stages, name)) return Fail(error, line, kind + " stage " + name + " given twice");
            stages.push_back({name, ""});
            section = kind == "vertex" ? Section::Vertex : Section::Fragment;
            code = &stages.back().code;
            return true;
        }
        if (kind == "technique") {
            for (const EffectTechniqueSource& technique : out.techniques)
                if (technique.name == name) return Fail(error, line, "technique " + name + " given twice");
            out.techniques.push_back({name, {}});
            section = Section::Technique;
            code = nullptr;
            return true;
        }
        return Fail(error, line, "unknown section [" + header + "]");
    }

    bool Pass(const std::string& text, int32_t line) {
        std::istringstream words(text);
        std::string keyword, vertex, fragment, extra;
        words >> keyword >> vertex >> fragment >> extra;
        // Exactly three words pass: a comment behind the names would fill extra and fail the line.
        if (keyword != "pass" || fragment.empty() || !extra.empty())
            return Fail(error, line, "expected \"pass <vertex> <fragment>\"");
        out.techniques.back().passes.push_back({vertex, fragment});
        return true;
    }

    bool Line(const std::string& text, int32_t line) {
        // Tested in the first column, so an indented '[' remains part of the code.
        if (!text.empty() && text[0] == '[') {
            const std::string trimmed = Trim(text);
            // A lone "[" fails here too, so the substr below has at least two characters to work
            // with.
            if (trimmed.back() != ']') return Fail(error, line, "section header without ']'");
            return Header(trimmed.substr(1, trimmed.size() - 2), line);
        }
        switch (section) {
        case Section::None:
            return IsBlankOrComment(text) || Fail(error, line, "text before the first section");
        case Section::Technique:
            return IsBlankOrComment(text) || Pass(Trim(text), line);
        // Code sections keep blank lines and comments; Header has set code for each of them.
        default:
            *code += text;
            *code += '\n';
            return true;
        }
    }

    bool Check() {
        if (out.techniques.empty()) return Fail(error, 0, "no technique");
        for (const EffectTechniqueSource& technique : out.techniques) {
            if (technique.passes.empty()) return Fail(error, 0, "technique " + technique.name + " has no pass");
            for (const EffectPassSource& pass : technique.passes) {
                if (!NameTaken(out.vertexStages, pass.vertex))
                    return Fail(error, 0, "technique " + technique.name + ": no vertex stage " + pass.vertex);
                if (!NameTaken(out.fragmentStages, pass.fragment))
                    return Fail(error, 0, "technique " + technique.name + ": no fragment stage " + pass.fragment);
            }
        }
        return true;
    }
};
}  // namespace

const EffectStageSource* EffectFile_FindStage(const std::vector<EffectStageSource>& stages, const std::string& name) {
    for (const EffectStageSource& stage : stages)
        if (stage.name == name) return &stage;
    return nullptr;
}

bool EffectFile_Parse(const char* text, uint32_t size, EffectFileSource* out, std::string* error) {
    *out = EffectFileSource{};
    if (!text) return Fail(error, 0, "no text");
    Parser parser{*out, error};
    int32_t lineNumber = 0;
    uint32_t start = 0;
    while (start < size) {
        uint32_t end = start;
        while (end < size && text[end] != '\n') ++end;
        uint32_t stop = end;
        // With "ab\r\n" at start 0, end is 3 and stop becomes 2, so the line is "ab".
        if (stop > start && text[stop - 1] == '\r') --stop;
        ++lineNumber;
        if (!parser.Line(std::string(text + start, stop - start), lineNumber)) return false;
        start = end + 1;
    }
    return parser.Check();
}
