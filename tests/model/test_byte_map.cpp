// The byte map as a table: every region where the frame and the file expect
// it, and each accessor family writing inside its own region only.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/ConfigImage.h"
#include "tests/model/ImageDiff.h"

using model::Region;
namespace L = model::layout;

namespace {

// Offsets count from the start of the image, whose byte 0 belongs to no region. Both ends are
// inclusive, so a size is last - first + 1.
struct MapRow {
    const Region* region;
    std::size_t first;
    std::size_t last;  // inclusive
};

// Rows must stay ascending and free of overlaps, because the tiling test counts how many rows
// cover each byte. The jump from 190915 to 190917 is deliberate: byte 190916 belongs to no region.
const MapRow kByteMap[] = {
    {&L::VersionByte, 1, 1},
    {&L::ConfigurationName, 2, 42},
    {&L::LabelDescriptions, 43, 8442},
    {&L::AttachmentNames, 8443, 16842},
    {&L::Unused16843, 16843, 17114},
    {&L::HardwareBlock, 17115, 17341},
    {&L::LabelKinds, 17342, 17741},
    {&L::AttachmentFlags, 17742, 18141},
    {&L::TalkLabels, 18142, 20141},
    {&L::ListenLabels, 20142, 21141},
    {&L::GlobalLabelOptions, 21142, 21541},
    {&L::FixedGroupMembers, 21542, 22345},
    {&L::PortPriorities, 22346, 22545},
    {&L::SystemBlock, 22546, 22645},
    {&L::AttachmentTable, 22646, 24245},
    {&L::Routes, 24246, 24395},
    {&L::AutoDialSequences, 24396, 24815},
    {&L::TemplateFileName, 24816, 24915},
    {&L::PortLabelRelation, 24916, 104915},
    {&L::PortSettings, 104916, 110915},
    {&L::StationKeys, 110916, 190915},
    {&L::AliasTalkLabels, 190917, 192916},
    {&L::AliasListenLabels, 192917, 193916},
    {&L::LinkAvailability, 193917, 194316},
    {&L::LinkingSetup, 194317, 194339},
};

TEST(ByteMap, RegionsLieWhereTheFrameAndTheFileExpectThem) {
    for (const auto& row : kByteMap) {
        SCOPED_TRACE(std::string(row.region->name));
        EXPECT_EQ(row.region->first, row.first);
        EXPECT_EQ(row.region->size, row.last - row.first + 1);
        // A region counts as stored in the file when even its last byte lies at or before
        // kFileImageEnd. One that straddled that limit would have to be marked as not in the file.
        EXPECT_EQ(row.region->inFile, row.last <= model::kFileImageEnd);
    }
}

TEST(ByteMap, RegionsTileTheRecordLeavingOnlyTheUnusedBytes) {
    // Counts the rows that claim each byte: 0 is a gap, 2 or more an overlap. The counting loop
    // does no bounds check, so a row's last must stay below kImageSize.
    std::vector<int> owner(model::kImageSize, 0);
    for (const auto& row : kByteMap)
        for (std::size_t b = row.first; b <= row.last; ++b) ++owner[b];
    for (std::size_t b = 0; b < model::kImageSize; ++b) {
        const bool unused = b == 0 || b == 190916;
        EXPECT_EQ(owner[b], unused ? 0 : 1) << "byte " << b;
    }
    // Pins the literal size, which is the last row's final byte 194339 plus one.
    EXPECT_EQ(model::kImageSize, 194340u);
}

struct AccessorRow {
    const char* what;
    std::function<void(CConfigImage&)> write;
    std::size_t first;
    std::size_t last;  // inclusive
};

TEST(ByteMap, EachAccessorWritesOnlyItsOwnElement) {
    // Most rows pick the first or last element of a table, where a wrong stride or base would
    // spill into a neighbouring region. The talk label of id 400 starts at 18142 + 399 * 5 =
    // 20137, and relation (200, 400) is byte 24916 + 199 * 400 + 399 = 104915, the last of its
    // region.
    const AccessorRow rows[] = {
        {"talk label of id 1", [](CConfigImage& i) { i.SetLabelText(1, "ZZZZZ"); }, 18142, 18146},
        {"talk label of id 400", [](CConfigImage& i) { i.SetLabelText(400, "ZZZZZ"); }, 20137, 20141},
        {"listen label of port 200", [](CConfigImage& i) { i.SetLabelText(200, "ZZZZZ", 2); }, 21137, 21141},
        {"description of id 1", [](CConfigImage& i) { i.SetLabelDescription(1, "12345678901234567890"); }, 43, 62},
        {"attachment name 400", [](CConfigImage& i) { i.SetAttachmentName(400, "12345678901234567890"); }, 16822, 16841},
        {"port function of port 200", [](CConfigImage& i) { i.SetPortFunction(200, 99); }, 17541, 17541},
        {"priority of port 1", [](CConfigImage& i) { i.SetPriority(1, 99); }, 22346, 22346},
        {"frame model", [](CConfigImage& i) { i.SetFrameModel(77); }, 22552, 22552},
        {"DTMF access code 7", [](CConfigImage& i) { i.SetDtmfAccessCode(7, "9999"); }, 22611, 22614},
        {"route 330 source", [](CConfigImage& i) { i.SetRouteSource(330, 99); }, 24395, 24395},
        {"sequence 280", [](CConfigImage& i) { i.SetAutoDialSequence(280, "12345678901234567890"); }, 24795, 24814},
        {"relation (200, 400)", [](CConfigImage& i) { i.SetForceListen(200, 400); }, 104915, 104915},
        {"inward code listen label of port 200", [](CConfigImage& i) { i.SetInwardCodeListenLabel(200, 10, 0x1234); }, 190516, 190915},
        {"alias of id 400", [](CConfigImage& i) { i.SetAliasText(400, "ZZZZZ"); }, 192912, 192916},
        {"frame name", [](CConfigImage& i) { i.SetFrameName("12345678901234567890"); }, 194318, 194337},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CConfigImage before;
        // Copying makes both images equal before the write, so each difference comes from the
        // accessor alone.
        CConfigImage after(before);
        row.write(after);
        const auto changed = testsupport::ChangedBytes(before, after);
        // The assertion guards front() and back() below, which need a non-empty list. It also
        // demands a written value that differs from the one the image starts with.
        ASSERT_FALSE(changed.empty());
        // Looking at the two ends covers the whole list only while ChangedBytes reports offsets in
        // ascending order.
        EXPECT_GE(changed.front(), row.first);
        EXPECT_LE(changed.back(), row.last);
    }
}

}  // namespace
