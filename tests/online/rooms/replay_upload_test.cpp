// The replay a room battle's fighter uploads to the replay board: the upload
// the board's fetch reads back with the room kind, the uploader and both
// sides' accounts and names, and the details the board's rows decode; a body
// longer than an upload holds is not offered.
#include <gtest/gtest.h>

#include <vector>

#include "net/postmatch/board_details.h"
#include "online/dialogs/uploaded_replay.h"
#include "online/rooms/postmatch/replay_upload.h"
#include "replay/replay_slots.h"

namespace {

// Each pair of values differs between the sides, so a swap shows up, and the bytes within an
// account are all different, so a reversed or shortened id does too. Side 1 wins, whichever side
// is local.
NetReplayUploadMatch Match(int32_t localSide) {
    NetReplayUploadMatch match;
    match.localSide = localSide;
    match.accounts[0] = 0x1122334455667701ull;
    match.accounts[1] = 0x1122334455667702ull;
    match.names[0] = "Room Owner";
    match.names[1] = "Room Guest";
    match.charas[0] = 3;
    match.charas[1] = 11;
    match.colours[0] = 2;
    match.colours[1] = 7;
    match.winner = 1;
    match.uploadTime = 1796083200;
    return match;
}

TEST(ReplayUpload, TheUploadReadsBackAsTheRoomBattleOfBothSidesByItsUploader) {
    // Both accounts must stay with their sides while the uploader follows localSide: the account
    // ending in 01 for side 0, in 02 for side 1.
    for (const int32_t local : {0, 1}) {
        const NetReplayUploadMatch match = Match(local);
        std::vector<uint8_t> header(kReplaySlotHeaderBytes, 0);
        // The version is the one header field set by hand; the accounts, names and uploader
        // checked below have to be written by NetReplayUpload_Data.
        header[kSlotVersionAt] = uint8_t(kReplaySlotVersion);
        const std::vector<uint8_t> body(4000, 0x5A);
        const std::vector<uint8_t> upload = NetReplayUpload_Data(match, header, body);
        UploadedReplay read;
        // A failed read must end the test here, since the body pointer is followed below.
        ASSERT_EQ(UploadedReplay_Read(upload.data(), upload.size(), read), UploadedReplayError::kNone) << local;
        EXPECT_EQ(ReplaySlot_Kind(read.header), kReplayKindRoom);
        EXPECT_EQ(read.bodyLength, body.size());
        EXPECT_EQ(std::vector<uint8_t>(read.body, read.body + read.bodyLength), body);
        uint64_t uploader = 0;
        // The id is stored lowest byte first, so the loop starts at byte 7 and shifts: with side 0
        // local, 0x11 goes in first and 0x01 last, giving 0x1122334455667701.
        for (int32_t b = 7; b >= 0; --b) uploader = uploader << 8 | read.header[kSlotUploaderAt + size_t(b)];
        EXPECT_EQ(uploader, match.accounts[local]) << local;
        for (int32_t side = 0; side < 2; ++side) {
            EXPECT_EQ(ReplaySlot_Account(read.header, side), match.accounts[side]);
            EXPECT_EQ(ReplaySlot_PlayerName(read.header, side), match.names[side]);
        }
    }
}

TEST(ReplayUpload, ABodyLongerThanAnUploadIsNotOffered) {
    const std::vector<uint8_t> header(kReplaySlotHeaderBytes, 0);
    EXPECT_TRUE(NetReplayUpload_Data(Match(0), header, std::vector<uint8_t>(kUploadedReplayBodyMax + 1, 1)).empty());
    EXPECT_TRUE(NetReplayUpload_Data(Match(0), header, {}).empty());
    // The body is not empty here, so the 10-byte header alone causes the refusal.
    EXPECT_TRUE(NetReplayUpload_Data(Match(0), std::vector<uint8_t>(10, 0), {1, 2, 3}).empty());
    // Exactly kUploadedReplayBodyMax bytes still go up, which puts the limit between this call and
    // the first one.
    EXPECT_FALSE(NetReplayUpload_Data(Match(0), header, std::vector<uint8_t>(kUploadedReplayBodyMax, 1)).empty());
}

TEST(ReplayUpload, TheDetailsNameBothFightersAndTheWinnerAsTheBoardReadsThem) {
    const NetReplayUploadMatch match = Match(0);
    const std::vector<uint8_t> bytes = NetReplayUpload_Details(match);
    ReplayDetails read;
    ASSERT_TRUE(ReplayDetails_Read(bytes.data(), bytes.size(), &read));
    for (int32_t side = 0; side < 2; ++side) {
        EXPECT_EQ(read.players[side].valueP, uint32_t(match.charas[side]));
        EXPECT_EQ(read.players[side].colours.kind, match.colours[side]);
        EXPECT_EQ(read.players[side].account, match.accounts[side]);
        EXPECT_EQ(read.players[side].name, match.names[side]);
    }
    EXPECT_EQ(read.players[0].valueU, 0);
    EXPECT_EQ(read.players[1].valueU, 1);
    NetReplayUploadMatch draw = match;
    draw.winner = -1;
    const std::vector<uint8_t> drawn = NetReplayUpload_Details(draw);
    // The same read object is used again, so the winner's 1 left from the first details has to be
    // overwritten; with winner -1 neither side gets the mark.
    ASSERT_TRUE(ReplayDetails_Read(drawn.data(), drawn.size(), &read));
    EXPECT_EQ(read.players[0].valueU + read.players[1].valueU, 0);
}

}  // namespace
