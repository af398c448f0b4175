#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "model/LinkedFrameDirectory.h"

namespace {

// Adds one entry to the collection buffer.
void Add(CLinkedFrameDirectory& dir, int localId, int kind, const char* talk, const char* listen) {
    LinkedPortEntry* e = dir.AddEntry();
    ASSERT_NE(e, nullptr);
    e->SetLocalId(localId);
    e->kind = static_cast<std::uint8_t>(kind);
    e->SetTalkText(talk);
    e->SetListenText(listen);
}

// Frame 1 offers port 5 (a 4-wire port) and party line 201; frame 3 offers
// station port 7, fixed group 270, control 300, an undefined party line 210
// and an Interframe Trunk port 9.
class LinkedFrames : public ::testing::Test {
protected:
    void SetUp() override {
        dir.SetFramePresent(1);
        dir.SetFrameName(1, "NORTH");
        dir.BeginCollection();
        Add(dir, 5, 21, "CAM5", "CAM5L");
        Add(dir, 201, 1, "PL01", "PL01");
        dir.StoreCollection(1);

        dir.SetFramePresent(3);
        dir.BeginCollection();
        Add(dir, 7, 18, "DIR", "DIR");
        Add(dir, 270, 1, "GRP06", "GRP06");
        Add(dir, 300, 1, "CTL04", "CTL04");
        Add(dir, 210, 0, "PL10", "PL10");
        Add(dir, 9, 50, "TRK", "TRK");
        dir.StoreCollection(3);
    }
    CLinkedFrameDirectory dir;
};

TEST(LinkedFrameDirectoryEmpty, UnknownRemoteLabelsFallBackToFrameAndId) {
    CLinkedFrameDirectory dir;
    for (int f = 1; f <= 4; ++f) {
        EXPECT_EQ(dir.IsFramePresent(f), 0);
        EXPECT_EQ(dir.GetFrameName(f), "");
        EXPECT_EQ(dir.GetEntryCount(f), 0);
    }
    EXPECT_EQ(dir.GetRemoteLabelText(0x2005, 1), "2:005");
    EXPECT_EQ(dir.GetRemoteLabelText(0x2005, 2), "2:005");
    EXPECT_EQ(dir.GetRemoteClassMask(0x2005), 0);
    EXPECT_EQ(dir.IsRemoteLabelDefined(0x2005), 0);
    EXPECT_EQ(dir.HasSplitRemoteLabels(0x2005), 0);
    EXPECT_EQ(dir.GetRemoteLabelText(0x4190, 1), "4:400");
    EXPECT_EQ(dir.GetRemoteBitmapIndex(0x2005), 57);
}

TEST_F(LinkedFrames, RemoteTextsComeFromTheEntries) {
    const struct {
        int id, set;
        const char* text;
    } cases[] = {
        {0x1005, 1, "CAM5"}, {0x1005, 2, "CAM5L"}, {0x1005, 0, "CAM5L"},  // any set but 1 is listen
        {0x10C9, 1, "PL01"}, {0x1006, 1, "1:006"}, {0x2005, 1, "2:005"},  // frame 2 has nothing
        {0x3007, 1, "DIR"},  {0x3005, 1, "3:005"},                        // port 5 is frame 1's
    };
    for (const auto& c : cases) EXPECT_EQ(dir.GetRemoteLabelText(c.id, c.set), c.text) << std::hex << c.id;
    EXPECT_EQ(dir.HasSplitRemoteLabels(0x1005), 1);
    EXPECT_EQ(dir.HasSplitRemoteLabels(0x10C9), 0);
    EXPECT_EQ(dir.GetFrameName(1), "NORTH");
}

TEST_F(LinkedFrames, ClassesFunctionsPicturesAndDefinitions) {
    const struct {
        int id, classMask, portFunction, picture, defined;
    } cases[] = {
        {0x1005, 2, 21, 15, 1},   // 4-wire port: interface, its picture
        {0x10C9, 8, 0, 1, 1},     // party line 201
        {0x3007, 1, 18, 55, 1},   // Panelis station
        {0x310E, 4, 0, 0, 1},     // fixed group 270
        {0x312C, 64, 0, 26, 1},   // control 300
        {0x30D2, 8, 0, 1, 0},     // party line 210, offered but not defined
        {0x3009, 2, 50, 57, 1},   // a remote trunk has no picture of its own
        {0x1006, 0, 0, 57, 0},    // no entry
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(dir.GetRemoteClassMask(c.id), c.classMask);
        EXPECT_EQ(dir.GetRemotePortFunction(c.id), c.portFunction);
        EXPECT_EQ(dir.GetRemoteBitmapIndex(c.id), c.picture);
        EXPECT_EQ(dir.IsRemoteLabelDefined(c.id), c.defined);
    }
}

TEST_F(LinkedFrames, ClearFrameDropsItsEntriesAndName) {
    dir.ClearFrame(1);
    EXPECT_EQ(dir.IsFramePresent(1), 0);
    EXPECT_EQ(dir.GetFrameName(1), "");
    EXPECT_EQ(dir.GetEntryCount(1), 0);
    EXPECT_EQ(dir.GetRemoteLabelText(0x1005, 1), "1:005");
    EXPECT_EQ(dir.GetRemoteLabelText(0x10C9, 1), "1:201");
    EXPECT_EQ(dir.GetRemoteLabelText(0x3007, 1), "DIR");  // other frames keep theirs
    dir.ClearAll();
    EXPECT_EQ(dir.GetRemoteLabelText(0x3007, 1), "3:007");
}

TEST_F(LinkedFrames, FrameNumbersOutsideOneToFourAreNoFrame) {
    for (int id : {0x0005, 0x5005, 0xF005}) {
        EXPECT_EQ(dir.FindRemote(id), nullptr) << std::hex << id;
        EXPECT_EQ(dir.GetRemoteClassMask(id), 0);
    }
    EXPECT_EQ(dir.GetRemoteLabelText(0xF005, 1), "15:005");
    dir.SetFramePresent(5);
    dir.SetFrameName(0, "X");
    EXPECT_EQ(dir.IsFramePresent(5), 0);
    EXPECT_EQ(dir.GetFrameName(0), "");
}

TEST(LinkedFrameDirectoryNames, NameKeepsTwentyCharacters) {
    CLinkedFrameDirectory dir;
    dir.SetFrameName(2, "ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(dir.GetFrameName(2), "ABCDEFGHIJKLMNOPQRST");
    dir.SetFrameName(2, "SHORT");
    EXPECT_EQ(dir.GetFrameName(2), "SHORT");
}

TEST(LinkedFrameDirectoryCollection, BufferHoldsFourHundredAndStartsEmptyEachTime) {
    CLinkedFrameDirectory dir;
    dir.BeginCollection();
    for (int i = 1; i <= 400; ++i) {
        LinkedPortEntry* e = dir.AddEntry();
        ASSERT_NE(e, nullptr) << i;
        e->SetLocalId(i);
        e->kind = 1;
        e->SetTalkText("XXXXX");
    }
    EXPECT_EQ(dir.AddEntry(), nullptr);  // never past the buffer
    dir.StoreCollection(4);
    EXPECT_EQ(dir.GetEntryCount(4), 400);
    EXPECT_EQ(dir.CollectionCount(), 0);

    // a reused slot comes back emptied: no text or kind of the previous fill
    dir.BeginCollection();
    LinkedPortEntry* e = dir.AddEntry();
    EXPECT_EQ(e->TalkText(), "");
    EXPECT_EQ(e->ListenText(), "");
    EXPECT_EQ(e->kind, 0);
    EXPECT_EQ(e->spare, 0);
    e->SetLocalId(7);
    dir.StoreCollection(2);
    EXPECT_EQ(dir.GetEntryCount(4), 400);  // frame 4 keeps its own copy
    EXPECT_EQ(dir.GetRemoteLabelText(0x4190, 1), "XXXXX");
}

TEST(LinkedPortEntryRecord, WireLayoutAndUnterminatedTexts) {
    // 16 bytes as they come off the wire: id 0x0105 big-endian, texts with no NUL.
    const unsigned char wire[16] = {0x01, 0x05, 0x01, 0x00, 'A', 'B', 'C', 'D', 'E', 'F',
                                    'L', 'M', 'N', 'O', 'P', 'Q'};
    LinkedPortEntry e;
    std::memcpy(&e, wire, sizeof e);
    EXPECT_EQ(e.LocalId(), 261);
    EXPECT_EQ(e.TalkText(), "ABCDEF");   // stops at the field's end
    EXPECT_EQ(e.ListenText(), "LMNOPQ");

    e.SetTalkText("LONGNAME");
    EXPECT_EQ(e.TalkText(), "LONGN");
    EXPECT_EQ(e.talk[5], '\0');
    EXPECT_EQ(e.listen[0], 'L');  // the setter stays inside its field
}

TEST_F(LinkedFrames, BufferFormIsAlwaysTerminated) {
    char buffer[5];
    dir.GetRemoteLabelText(0x4190, buffer, sizeof buffer, 1);
    EXPECT_STREQ(buffer, "4:40");
    char big[16];
    EXPECT_STREQ(dir.GetRemoteLabelText(0x1005, big, sizeof big, 2), "CAM5L");
}

}  // namespace
