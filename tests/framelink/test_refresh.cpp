// Filling the linked-frame directory: from the frame's link data (over the
// simulated frame) and, off-line, from the configuration files of link.ini.
#include <sys/stat.h>

#include "tests/framelink/test_sequences_support.h"

#include <cstring>
#include <map>

#include "framelink/CommandQueue.h"
#include "framelink/LinkData.h"
#include "model/ImageLayout.h"
#include "model/LinkedFrameDirectory.h"
#include "tests/support/TempDir.h"

namespace {

using namespace seqtest;

const std::string kLinkDataFailed = "Error: Could not retrieve link data from frame!";
const std::string kLinkDataInvalid = "Error: The link data received from the frame is invalid!";

struct FrameHeader {
    bool present = false;
    std::uint32_t count = 0;
    std::string name;
};

Bytes Header(const std::array<FrameHeader, 4>& frames) {
    Bytes h(116, 0);
    for (std::size_t f = 0; f < 4; ++f) {
        if (frames[f].present) h[8 * f + 3] = 1;
        for (int b = 0; b < 4; ++b) h[8 * f + 4 + b] = static_cast<std::uint8_t>(frames[f].count >> (24 - 8 * b));
        std::memcpy(h.data() + 32 + 21 * f, frames[f].name.data(), std::min<std::size_t>(frames[f].name.size(), 21));
    }
    return h;
}

// 31 entries; entry k of the block has id firstId + k and talk text "T<id>".
Bytes EntryBlock(int firstId, int entries = 31) {
    Bytes block(496, 0);
    for (int k = 0; k < entries; ++k) {
        std::uint8_t* e = block.data() + 16 * k;
        const int id = firstId + k;
        e[0] = static_cast<std::uint8_t>(id >> 8);
        e[1] = static_cast<std::uint8_t>(id & 0xFF);
        e[2] = 1;
        std::snprintf(reinterpret_cast<char*>(e + 4), 6, "T%d", id);
        std::snprintf(reinterpret_cast<char*>(e + 10), 6, "L%d", id);
    }
    return block;
}

class LinkDataTest : public SequenceTest {
protected:
    void SetUp() override {
        SequenceTest::SetUp();
        m_previousDirectory = g_pLinkedFrames;
        g_pLinkedFrames = &directory;
    }
    void TearDown() override {
        g_pLinkedFrames = m_previousDirectory;
        SequenceTest::TearDown();
    }
    // A directory filled before the test: what a failed read must keep.
    void FillBefore() {
        directory.SetFramePresent(4);
        directory.SetFrameName(4, "Before");
        directory.BeginCollection();
        directory.AddEntry()->SetLocalId(9);
        directory.StoreCollection(4);
    }

    CLinkedFrameDirectory directory;

private:
    CLinkedFrameDirectory* m_previousDirectory = nullptr;
};

// ---- from the frame ---------------------------------------------------------------------

TEST_F(LinkDataTest, EveryOtherPresentFrameIsReadInBlocksOf31) {
    Image().SetFrameId(1);
    frame.SetLinkAnswer(48, 0,
                        Header({FrameHeader {true, 5, "Own frame"}, FrameHeader {true, 32, "Studio"},
                                FrameHeader {true, 0, "Empty"}, FrameHeader {false, 9, "Gone"}}));
    frame.SetLinkAnswer(49, 16, EntryBlock(1));
    frame.SetLinkAnswer(49, 17, EntryBlock(201));

    EXPECT_EQ(ReadLinkData(), 1);

    EXPECT_EQ(Wire(), (std::vector<std::string> {"req 48/0", "req 49/16", "req 49/17"}));
    EXPECT_EQ(directory.IsFramePresent(1), 1);  // this frame: present, no labels
    EXPECT_EQ(directory.GetEntryCount(1), 0);
    EXPECT_EQ(directory.IsFramePresent(2), 1);
    EXPECT_EQ(directory.GetFrameName(2), "Studio");
    ASSERT_EQ(directory.GetEntryCount(2), 32);
    EXPECT_EQ(directory.GetEntry(2, 30)->LocalId(), 31);
    EXPECT_EQ(directory.GetEntry(2, 31)->LocalId(), 201);  // only the first entry of the second block
    EXPECT_EQ(directory.GetRemoteLabelText(0x2000 | 201, 1), "T201");
    EXPECT_EQ(directory.GetRemoteLabelText(0x2000 | 202, 1), "2:202");
    EXPECT_EQ(directory.IsFramePresent(3), 1);  // a count of 0: present, nothing asked
    EXPECT_EQ(directory.GetEntryCount(3), 0);
    EXPECT_EQ(directory.IsFramePresent(4), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(LinkDataTest, ACountOf31NeedsOneBlockAndAnUnansweredBlockLeavesNoOldEntries) {
    frame.SetLinkAnswer(48, 0, Header({FrameHeader {false, 0, ""}, FrameHeader {true, 31, "Two"},
                                       FrameHeader {true, 3, "Three"}, FrameHeader {}}));
    frame.SetLinkAnswer(49, 16, EntryBlock(1));
    // Frame 3's block is answered without its record.
    EXPECT_EQ(ReadLinkData(), 1);
    EXPECT_EQ(Wire(), (std::vector<std::string> {"req 48/0", "req 49/16", "req 49/32"}));
    EXPECT_EQ(directory.GetEntryCount(2), 31);
    EXPECT_EQ(directory.GetEntryCount(3), 0);
    EXPECT_EQ(directory.IsFramePresent(3), 1);
}

// One message tells the failure with the link's reason: silence, or answers
// that came back damaged. A frame that went silent is gone: on-line, the
// program goes off-line and says so, so that no later exchange asks it again;
// a garbled answer leaves it on-line.
TEST_F(LinkDataTest, AFailedDirectoryRequestKeepsTheDirectoryAndIsToldOnce) {
    const framesim::Fault garbled {framesim::FaultKind::BadCheck, 0, {}};
    struct Case {
        const char* name;
        framesim::Fault fault;
        bool onLine;
        std::string box;
        bool onLineAfter;
    } cases[] = {
        {"silent off-line", kSilence, false, kLinkDataFailed + "\n\n" + kNotResponding, false},
        {"silent on-line", kSilence, true,
         kLinkDataFailed + "  The program is now Off-Line.\n\n" + kNotResponding, false},
        {"garbled on-line", garbled, true, kLinkDataFailed + "\n\n" + kAnswerDamaged, true},
        {"garbled off-line", garbled, false, kLinkDataFailed + "\n\n" + kAnswerDamaged, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillBefore();
        boxes.Clear();
        host.onLine = c.onLine;
        frame.InjectFault(c.fault, 3);
        EXPECT_EQ(ReadLinkData(), 0);
        EXPECT_EQ(Boxes(), (std::vector<std::string> {c.box}));
        EXPECT_EQ(host.onLine, c.onLineAfter);
        EXPECT_EQ(directory.IsFramePresent(4), 1);
        EXPECT_EQ(directory.GetFrameName(4), "Before");
        EXPECT_EQ(directory.GetEntryCount(4), 1);
    }
}

TEST_F(LinkDataTest, AnAnswerCountingMoreThan400LabelsIsRefused) {
    FillBefore();
    frame.SetLinkAnswer(48, 0, Header({FrameHeader {true, 401, "Too many"}, FrameHeader {}, FrameHeader {}, FrameHeader {}}));
    EXPECT_EQ(ReadLinkData(), 0);
    // The frame did answer: its data is wrong, not the line.
    EXPECT_EQ(Boxes(), (std::vector<std::string> {kLinkDataFailed + "\n\n" + kLinkDataInvalid}));
    EXPECT_EQ(directory.GetFrameName(4), "Before");
    EXPECT_EQ(Wire(), std::vector<std::string> {"req 48/0"});  // no label requests
}

TEST_F(LinkDataTest, AFailedLabelBlockEndsTheReadWithoutThatFrameAndTheOnesAfterIt) {
    frame.SetLinkAnswer(48, 0, Header({FrameHeader {true, 2, "One"}, FrameHeader {true, 40, "Two"},
                                       FrameHeader {true, 2, "Three"}, FrameHeader {}}));
    frame.SetLinkAnswer(49, 0, EntryBlock(1, 2));
    frame.SetLinkAnswer(49, 16, EntryBlock(1));
    frame.SetLinkAnswer(49, 32, EntryBlock(1, 2));
    frame.InjectFault(kNoFault, 3);  // 48, frame 1's block, frame 2's first block
    frame.InjectFault(kSilence, 3);  // frame 2's second block

    EXPECT_EQ(ReadLinkData(), 0);

    EXPECT_EQ(Boxes(), (std::vector<std::string> {kLinkDataFailed + "\n\n" + kNotResponding}));
    EXPECT_EQ(directory.GetEntryCount(1), 2);
    EXPECT_EQ(directory.IsFramePresent(1), 1);
    EXPECT_EQ(directory.GetEntryCount(2), 0);
    EXPECT_EQ(directory.IsFramePresent(2), 0);
    EXPECT_EQ(directory.IsFramePresent(3), 0);
    const auto wire = Wire();
    EXPECT_EQ(std::count(wire.begin(), wire.end(), "req 49/32"), 0);
}

// ---- the list file -------------------------------------------------------------------------

TEST(LinkList, LinesUpToTheFirstEmptyOneWithinTheFirst1000Bytes) {
    const std::string longLine(990, 'x');
    struct Case {
        std::string text;
        std::vector<std::string> files;
    } cases[] = {
        {"two.cfg\r\nthree.cfg\r\n\r\nfour.cfg\r\n", {"two.cfg", "three.cfg"}},
        {"two.cfg\nthree.cfg", {"two.cfg", "three.cfg"}},
        {"", {}},
        {"\r\ntwo.cfg\r\n", {}},
        {longLine + "\r\nabcdefghijk\r\n", {longLine, "abcdefgh"}},  // cut by the limit: still the last line
    };
    for (const Case& c : cases) EXPECT_EQ(ParseLinkList(c.text), c.files) << c.text.substr(0, 40);
}

// ---- from the files of link.ini -------------------------------------------------------------

class LinkFilesTest : public LinkDataTest {
protected:
    std::string Dir() const { return dir.path().string() + "/"; }
    void WriteList(const std::string& text) { testsupport::WriteFile(dir.file("link.ini"), text); }
    std::string WriteConfig(const std::string& name) {
        CConfigImage image(1);
        image.SetPortFunction(5, 1);
        EXPECT_EQ(image.SaveConfigFile(dir.file(name)), 1);
        return dir.file(name);
    }
    // Configuration files never carry the linking data; this loader gives a
    // file the frame ID, name and offered label (port 5) a linked frame's file
    // would need.
    LinkFileLoader Loader() {
        return [this](CConfigImage& scratch, const std::string& path) {
            loaded.push_back(path.substr(path.find_last_of('/') + 1));
            if (scratch.LoadConfigFile(path) != 1) return 0;
            auto it = identities.find(loaded.back());
            scratch.SetFrameId(it == identities.end() ? 0 : it->second.first);
            scratch.SetFrameName(it == identities.end() ? "" : it->second.second);
            scratch.SetLinkAvailable(5);
            return 1;
        };
    }

    testsupport::TempDir dir;
    std::vector<std::string> loaded;
    std::map<std::string, std::pair<int, std::string>> identities;
};

TEST_F(LinkFilesTest, WithoutAListTheDirectoryKeepsWhatItHolds) {
    FillBefore();
    LoadLinkDirectoryFromFiles(Dir(), "");
    EXPECT_EQ(directory.GetEntryCount(4), 1);
    EXPECT_EQ(directory.GetFrameName(4), "Before");

    // Nor does a FIFO (which must not block) or a folder count as a list.
    ASSERT_EQ(mkfifo(dir.file("link.ini").c_str(), 0600), 0);
    LoadLinkDirectoryFromFiles(Dir(), "");
    std::filesystem::remove(dir.file("link.ini"));
    std::filesystem::create_directory(dir.file("link.ini"));
    LoadLinkDirectoryFromFiles(Dir(), "");
    EXPECT_EQ(directory.GetFrameName(4), "Before");
}

TEST_F(LinkFilesTest, AnEmptyListEmptiesTheDirectory) {
    for (const std::string& text : {std::string(), std::string("\r\nframe2.cfg\r\n")}) {
        FillBefore();
        WriteList(text);
        LoadLinkDirectoryFromFiles(Dir(), "");
        EXPECT_EQ(directory.IsFramePresent(4), 0);
        EXPECT_EQ(directory.GetEntryCount(4), 0);
    }
}

TEST_F(LinkFilesTest, EachListedFileOfAnotherFrameBecomesAFrame) {
    for (const char* name : {"Main.cfg", "studio.cfg", "sameid.cfg", "noid.cfg", "far.cfg", "sub/deep.cfg"}) {
        std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
        WriteConfig(name);
    }
    identities = {{"Main.cfg", {1, "Main"}},    {"studio.cfg", {2, "Studio"}}, {"sameid.cfg", {1, "Twin"}},
                  {"noid.cfg", {0, "None"}},    {"far.cfg", {6, "Far"}},       {"deep.cfg", {3, "Deep"}}};
    Image().SetFrameId(1);
    FillBefore();
    WriteList("main.CFG\r\nstudio.cfg\r\nmissing.cfg\r\nsameid.cfg\r\nnoid.cfg\r\nfar.cfg\r\nsub\\deep.cfg\r\n");

    // The current file (its name compared without regard to case) is not read at all.
    LoadLinkDirectoryFromFiles(Dir(), "C:\\frames\\Main.cfg", Loader());

    EXPECT_EQ(loaded, (std::vector<std::string> {"studio.cfg", "missing.cfg", "sameid.cfg", "noid.cfg", "far.cfg",
                                                  "deep.cfg"}));
    EXPECT_EQ(directory.IsFramePresent(1), 0);
    EXPECT_EQ(directory.IsFramePresent(2), 1);
    EXPECT_EQ(directory.GetFrameName(2), "Studio");
    EXPECT_EQ(directory.GetEntryCount(2), 1);
    EXPECT_EQ(directory.GetRemoteLabelText(0x2005, 1), "@005");
    EXPECT_EQ(directory.IsFramePresent(3), 1);
    EXPECT_EQ(directory.IsFramePresent(4), 0);  // emptied, and no file of frame 4
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(LinkFilesTest, SavedFilesCarryNoLinkingDataSoTheDefaultLoaderAddsNoFrame) {
    {
        CConfigImage image(1);
        image.SetFrameId(2);
        image.SetPortFunction(5, 1);
        image.SetLinkAvailable(5);
        ASSERT_EQ(image.SaveConfigFile(dir.file("studio.cfg")), 1);
    }
    WriteList("studio.cfg\r\n");
    FillBefore();
    LoadLinkDirectoryFromFiles(Dir(), "");
    for (int f = 1; f <= 4; ++f) EXPECT_EQ(directory.IsFramePresent(f), 0) << f;
}

TEST(LinkedFrameFromImage, OffersOnlyDefinedAvailableLabelsNotHiddenInBothSetsUnderTheirAliases) {
    CConfigImage image(1);
    image.SetFrameName("Remote");
    // port 5: a station with split labels and a talk alias
    image.SetPortFunction(5, 1);
    image.SetLinkAvailable(5);
    image.SetLabelText(5, "TALK5", 1);
    image.SetLabelText(5, "LIS5", 2);
    image.SetAliasText(5, "ALT5", 1);
    // port 6: offered but not defined
    image.SetLinkAvailable(6);
    // port 7: an interface, hidden in one set only
    image.SetPortFunction(7, 21);
    image.SetLinkAvailable(7);
    image.SetGlobalLabelHideMode(7, 1);
    image.SetAliasText(7, "LALT", 2);
    // port 8: defined but not offered
    image.SetPortFunction(8, 1);
    // party line 201: defined and offered; 202: hidden in both sets
    image.SetLabelDefined(201);
    image.SetLinkAvailable(201);
    image.SetLabelDefined(202);
    image.SetLinkAvailable(202);
    image.SetGlobalLabelHideMode(202, 3);

    CLinkedFrameDirectory directory;
    AddLinkedFrameFromImage(directory, 3, image);

    EXPECT_EQ(directory.IsFramePresent(3), 1);
    EXPECT_EQ(directory.GetFrameName(3), "Remote");
    ASSERT_EQ(directory.GetEntryCount(3), 3);
    struct Expected {
        int id, kind;
        const char* talk;
        const char* listen;
    } expected[] = {{5, 1, "ALT5", "LIS5"}, {7, 21, "@007", "LALT"}, {201, 1, "PL01", "PL01"}};
    for (int k = 0; k < 3; ++k) {
        const LinkedPortEntry* e = directory.GetEntry(3, k);
        EXPECT_EQ(e->LocalId(), expected[k].id);
        EXPECT_EQ(e->kind, expected[k].kind);
        EXPECT_EQ(e->spare, 0);
        EXPECT_EQ(e->TalkText(), expected[k].talk);
        EXPECT_EQ(e->ListenText(), expected[k].listen);
    }
    EXPECT_EQ(directory.GetRemoteClassMask(0x3007), 2);
}

}  // namespace
