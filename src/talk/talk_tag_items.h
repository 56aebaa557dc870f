// Reading the parameter list of a talk tag: "<", items separated by ",", ">".
// An integer item is its characters up to the next ',' or '>' without
// spaces, read as a decimal number (0 when it is none); a string item is
// the text between the next pair of double quotes (empty without quotes),
// cut to the caller's buffer. A handler says for each item whether it is the
// tag's last: a missing last item reads 0 or empty, any other missing item
// marks the list incomplete, and the handler then does nothing.
// Two-byte characters of the font's code page are stepped over whole.
#pragma once
#include <cstdint>

#include "gfx/text_scanner.h"

// String items hold at most this many bytes.
constexpr uint32_t kTalkItemMax = 255;

class TalkTagItems {
public:
    // list: just behind the tag's name, where its '<' should stand.
    TalkTagItems(int32_t kind, char* list);

    int32_t Int(bool last);
    void Str(char* out, uint32_t capacity, bool last);
    // False once an item other than the last was missing.
    bool Ok() const { return !missing_; }
    // Whether another item follows the last one read.
    bool More() const { return open_; }
    // Where reading resumes: after the first '>' from where the items
    // stopped (the end of the text when there is none).
    char* End();
    // Where the items stopped.
    char* Position() const { return const_cast<char*>(scan_.position); }

private:
    // Whether the item can be read; marks a missing one.
    bool Take(bool last);

    TextScan scan_;
    bool open_ = false;
    bool missing_ = false;
};
