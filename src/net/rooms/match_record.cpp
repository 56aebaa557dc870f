/*
 * Reads the network version and the match texts from game files, and uses the texts to fill the
 * match object handed to the session layer's hooks. NetMatchTexts_Load has to run before
 * NetMatchRecord_Create, as the type text and player names come from it. Create, Finish and Report
 * each call at most one hook and skip it when it is not set.
 */
#include "net/rooms/match_record.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/csv_cell_table.h"
#include "files/dx_file.h"

int32_t g_NetVersion = -1;
NetMatchTexts g_NetMatchTexts;
NetMatchObject g_NetMatchObject;
CNetworkWantPlayerMatch g_NetWantPlayerMatch;
CNetworkTrainingWaitBattleData g_NetTrainingWaitBattleData;

namespace {

constexpr const char* kVersionPath = "grpdat/Network/csv/ver.csv";
constexpr const char* kMatchTextsPath = "grpdat/Network/WebApi/WebApi.csv";

// The whole file, with a terminating zero for the CSV splitter.
bool ReadGameFile(const char* path, std::vector<char>* text) {
    CDxFile file;
    if (!file.Open(path)) return false;
    const uint32_t size = file.GetSize();
    // One byte more than the file, so even an empty file leaves text[0] readable and the callers'
    // size less one does not wrap.
    text->assign(size + 1, '\0');
    return size == 0 || (file.Read(text->data(), size, size) && file.GetTransferred() == size);
}

// A limit text is taken when it is a number below the bound.
void TakeLimit(const std::string& text, int64_t bound, int64_t* limit) {
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The whole text has to be a number: for the bound 86401, "86400" is taken, while "86401",
    // "12x" and an empty text keep the limit as it was.
    if (!text.empty() && end && *end == '\0' && value >= 0 && value < bound) *limit = value;
}

}  // namespace

int32_t NetVersion_Load() {
    // Reset first, so the early returns below give -1. A cell that holds no number gives 0, as
    // atoi does.
    NetVersion_Release();
    std::vector<char> text;
    if (!ReadGameFile(kVersionPath, &text)) return g_NetVersion;
    // An empty first line (or one that is only its line end) gives no version.
    if (text[0] == '\0' || text[0] == '\n' || (text[0] == '\r' && text[1] == '\n')) return g_NetVersion;
    CsvCellTable table(text.data(), uint32_t(text.size() - 1));
    if (const char* cell = table.GetCell(0, 0)) g_NetVersion = std::atoi(cell);
    return g_NetVersion;
}

void NetVersion_Release() { g_NetVersion = -1; }

bool NetMatchTexts_Load() {
    g_NetMatchTexts = NetMatchTexts();
    std::vector<char> text;
    if (!ReadGameFile(kMatchTextsPath, &text)) return false;
    CsvCellTable table(text.data(), uint32_t(text.size() - 1));
    for (uint32_t i = 0; i < g_NetMatchTexts.fields.size(); ++i) {
        const char* cell = table.GetCell(i, 0);
        g_NetMatchTexts.fields[i] = cell ? cell : "";
    }
    g_NetMatchTexts.loaded = true;
    return true;
}

void NetMatchRecord_InitPlayers(NetMatchObject& match) {
    const auto& fields = g_NetMatchTexts.fields;
    match.text = fields[3];
    TakeLimit(fields[6], 2678401, &match.limitA);
    TakeLimit(fields[7], 86401, &match.limitB);
    match.players = {};
    std::memset(match.resultValues, 0, sizeof match.resultValues);
    std::memset(match.resultWords, 0, sizeof match.resultWords);
    match.playerCount = 2;
}

void NetMatchRecord_Create(NetMatchObject& match, int32_t localSide, int32_t matchKind, int32_t lobbyMode,
                           const uint64_t accountIds[2]) {
    if (localSide != 0) return;
    // Done only while playerCount is 0; a later create keeps the limits and result values already
    // there.
    if (match.playerCount == 0) NetMatchRecord_InitPlayers(match);
    const auto& fields = g_NetMatchTexts.fields;
    const std::string* type = nullptr;
    if (matchKind == kNetLobbyMatch && lobbyMode == 2) type = &fields[3];
    if (matchKind == kNetLobbyMatch && lobbyMode == 1) type = &fields[4];
    if (matchKind == kNetRoomMatch) type = &fields[5];
    if (!type) return;
    match.text = *type;
    for (int32_t side = 0; side < 2 && side < match.playerCount; ++side) {
        NetMatchPlayer& player = match.players[size_t(side)];
        // Team 0 makes Valid ask only for a name and an account id; side 0 is named by field 8,
        // side 1 by field 9.
        player = NetMatchPlayer{fields[size_t(8 + side)], 0, "", accountIds[side]};
        if (player.Valid()) match.requestedStatus = 0;
    }
    match.matchId = 0;
    if (match.create) match.create(match);
}

bool NetMatchRecord_IsBusy(const NetMatchObject& match) {
    return match.state == 1 || match.state == 3 || match.state == 5;
}

void NetMatchRecord_Finish(NetMatchObject& match) {
    // Status 4 is asked for only while a request runs or the record has an id.
    if ((NetMatchRecord_IsBusy(match) || match.matchId != 0) && match.requestUpdate) match.requestUpdate(match, 4);
}

void NetMatchRecord_Report(NetMatchObject& match, int32_t localSide, int32_t winner) {
    if (localSide != 0) return;
    match.placings[0] = winner == 1 ? 2 : 1;
    match.placings[1] = winner == 0 ? 2 : 1;
    std::memset(match.resultWords, 0, sizeof match.resultWords);
    // The placings are set by now, so the hook can read them. During a running request only the
    // pending mark is left and the hook is not called.
    if (NetMatchRecord_IsBusy(match)) {
        match.reportPending = true;
    } else if (match.report) {
        match.report(match);
    }
}
