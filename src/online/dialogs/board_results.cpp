/*
 * Fills and empties the one global result record, which callers read through NetBoardResult_Get.
 * SetKind empties the lists and remembers the kind; AppendId then reserves rows of that kind as
 * requested, while Append and AppendWide store whole rows as filled. Each append writes at its
 * list's count and raises it, so filled rows land behind requested ones unless SetKind or
 * ClearRows runs in between.
 */
#include "online/dialogs/board_results.h"

#include <algorithm>
#include <cstring>

#include "files/byte_order.h"
#include "net/dialog/net_common_dialog.h"

namespace {
NetBoardResult g_netBoardResult;

// The wide kind is left out because rows and own have six places, 0 to 5; an index of 6 would run
// past both.
bool IsOwnKind(int32_t kind) { return kind >= 0 && kind < kNetBoardWideKind; }

// The next row of a kind's list, counted in; null when the list is full or
// the kind is not one.
NetBoardRowHeader* NextRow(int32_t kind) {
    NetBoardResult& r = g_netBoardResult;
    if (kind < 0 || kind >= kNetBoardKinds || r.counts[kind] >= kNetBoardResultRows) return nullptr;
    // The old count is the index: with 5 rows held, the row at index 5 is handed out and the count
    // becomes 6.
    const int32_t at = r.counts[kind]++;
    if (kind == kNetBoardWideKind) {
        r.wideRows[at] = NetBoardWideRow();
        return &r.wideRows[at].header;
    }
    r.rows[kind][at] = NetBoardRow();
    return &r.rows[kind][at].header;
}
}  // namespace

void NetBoardRowHeader::Set(int32_t rowId, uint64_t account, int32_t w1, int32_t w2, int32_t w3, int32_t rowRank,
                            int32_t w4, const char* playerName) {
    id = rowId;
    accountId = account;
    word1 = w1;
    word2 = w2;
    word3 = w3;
    rank = rowRank;
    word4 = w4;
    // Cut at a character boundary, so a long name keeps whole letters.
    std::memset(name, 0, sizeof name);
    if (playerName) {
        // The last byte is kept back for the closing zero the memset has already written.
        // playerName must not point into this row's own name, which is zeroed before it is read.
        const std::string kept = NetDlg_CutText(playerName, sizeof name - 1);
        std::memcpy(name, kept.data(), kept.size());
    }
    status = kNetBoardRowFilled;
}

void NetBoardRecord::Clear() {
    kind = 0;
    std::fill(std::begin(words), std::end(words), 0);
    ids.fill(-1);
    name.clear();
    stampText.clear();
    param.Clear();
    for (int32_t n = 0; n < kNetSlots; ++n) {
        charas[size_t(n)] = NetBoardCharaRow();
        charas[size_t(n)].chara = n;
    }
    closing = 0;
}

NetBoardResult& NetBoardResult_Get() { return g_netBoardResult; }

int32_t NetBoardResult_GetMark() { return Le_ReadI32(g_netBoardResult.block); }

// The closing block stays as it is, so the mark read from it outlives a reset.
void NetBoardResult_Reset() {
    NetBoardResult& r = g_netBoardResult;
    r.kind = 0;
    r.words[0] = r.words[1] = 0;
    NetBoardResult_ClearRows();
    for (NetBoardRow& own : r.own) own = NetBoardRow();
    r.record.Clear();
}

void NetBoardResult_ClearRows() {
    NetBoardResult& r = g_netBoardResult;
    for (auto& list : r.rows)
        for (NetBoardRow& row : list) row = NetBoardRow();
    for (NetBoardWideRow& row : r.wideRows) row = NetBoardWideRow();
    std::fill(std::begin(r.counts), std::end(r.counts), 0);
}

void NetBoardResult_SetKind(int32_t kind) {
    NetBoardResult_ClearRows();
    g_netBoardResult.kind = kind;
}

void NetBoardResult_AppendId(int32_t id) { NetBoardResult_AppendIdTo(g_netBoardResult.kind, id); }

void NetBoardResult_AppendIdTo(int32_t kind, int32_t id) {
    NetBoardRowHeader* row = NextRow(kind);
    if (!row) return;
    row->id = id;
    row->status = kNetBoardRowRequested;
}

void NetBoardResult_ResetOwn(int32_t kind) {
    if (!IsOwnKind(kind)) return;
    NetBoardRow& own = g_netBoardResult.own[kind];
    own = NetBoardRow();
    own.header.status = kNetBoardRowRequested;
}

void NetBoardResult_SetOwn(int32_t kind, const NetBoardRow& row) {
    if (!IsOwnKind(kind)) return;
    NetBoardRow& own = g_netBoardResult.own[kind];
    // The copy brings the values and the colour setting; Set then writes the header again, so the
    // row ends as filled whatever status it came with.
    own = row;
    const NetBoardRowHeader& h = row.header;
    own.header.Set(h.id, h.accountId, h.word1, h.word2, h.word3, h.rank, h.word4, h.name);
}

void NetBoardResult_Append(int32_t kind, const NetBoardRow& row) {
    if (!IsOwnKind(kind) || g_netBoardResult.counts[kind] >= kNetBoardResultRows) return;
    NetBoardRow& into = g_netBoardResult.rows[kind][g_netBoardResult.counts[kind]++];
    into = row;
    const NetBoardRowHeader& h = row.header;
    into.header.Set(h.id, h.accountId, h.word1, h.word2, h.word3, h.rank, h.word4, h.name);
}

void NetBoardResult_AppendWide(const NetBoardWideRow& row) {
    if (g_netBoardResult.counts[kNetBoardWideKind] >= kNetBoardResultRows) return;
    NetBoardWideRow& into = g_netBoardResult.wideRows[g_netBoardResult.counts[kNetBoardWideKind]++];
    into = row;
    // Only the header is cut down here; the texts, colour settings and values copied above stay.
    into.header.Set(row.header.id, row.header.accountId, 0, 0, 0, -1, 0, "");
}
