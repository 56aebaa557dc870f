// The ready-made chat messages of the player-match rooms: up to 32 named
// categories of up to 64 messages, read from "grpdat/Network/csv/message.csv".
// A message is a line of text (it may carry the online text's button and
// glyph tags, such as "%OK%", which the drawing code expands) and the number
// in its second column (its chat sound's id), -1 when it has none.
//
// File: rows in order until the first blank row or empty first cell. A first
// cell holding the tag "%CATEGORY%" opens a category named by the rest of the
// cell (what stands before the first '%' is ignored); any other first cell is
// a message of the category opened last. Rows past 32 categories or 64
// messages, and messages before the first category, are dropped; names and
// texts are cut at 64 bytes on a character boundary.
//
// One global table, filled at start-up and again after a language change
// (the wake-up load and the language reload's loader thread), read-only in
// between. The rooms' chat reads it through the bounded accessors: the
// category and message numbers come from other room members.
#pragma once
#include <array>
#include <cstdint>
#include <string>

constexpr const char* kNetMessageFile = "grpdat/Network/csv/message.csv";
constexpr int32_t kNetMessageCategories = 32;
constexpr int32_t kNetMessagesPerCategory = 64;
constexpr size_t kNetMessageTextBytes = 64;

struct NetMessage {
    char text[kNetMessageTextBytes + 1] = {};
    int32_t number = -1;

    // Copies the text, cut at 64 bytes on a character boundary of the code
    // page codePage.
    void Set(const char* text, int32_t number, int32_t codePage);
    void Clear();
};

struct NetMessageCategory {
    char name[kNetMessageTextBytes + 1] = {};
    std::array<NetMessage, kNetMessagesPerCategory> messages;
    int32_t count = 0;

    // Appends a message; false (nothing stored) when the category is full.
    bool AddMessage(const char* text, int32_t number, int32_t codePage);
    // Name empty, no messages.
    void Clear();
    void ClearMessages();
};

// Whether a first cell is a category row: true with the name (everything
// after the tag's closing '%', '%' included) when the cell's first tag is
// exactly "CATEGORY". A lead byte of the code page `codePage` (and the byte
// after it) is never taken for a '%'.
bool NetMessageTag_Parse(const char* cell, int32_t codePage, std::string* name);

class NetMessageTable {
public:
    // Every category cleared, none in use.
    void Reset();
    // Reads the file into the table after a Reset; a missing or unreadable
    // file leaves it empty. Texts are cut in the code page of codePage.
    void Load(const char* path, int32_t codePage);

    int32_t CategoryCount() const { return categoryCount_; }
    // The category's name, "" outside the categories in use.
    const char* CategoryName(int32_t category) const;
    // Messages of the category, 0 outside the categories in use.
    int32_t MessageCount(int32_t category) const;
    // The message's text, "" outside the table or its counts.
    const char* Text(int32_t category, int32_t message) const;
    // The message's number, -1 outside the table or its counts.
    int32_t Number(int32_t category, int32_t message) const;

private:
    const NetMessage* Find(int32_t category, int32_t message) const;

    std::array<NetMessageCategory, kNetMessageCategories> categories_;
    int32_t categoryCount_ = 0;
};

extern NetMessageTable g_NetMessageTable;

// The start-up and language-change load: the global table reset, then read
// from kNetMessageFile in the code page of the language in use.
void NetMessageTable_Reload();
