// The marking tables of both sheets against what each page shows and
// writes: a page that writes bytes another page shows must mark it stale.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/PageImageUse.h"
#include "configure/ConfigSheet.h"
#include "setup/SetSystemSheet.h"

namespace {

namespace ly = model::layout;
using K = PortKind;

// Gives both sheet classes one shape, so the tests can loop over pages without knowing the class.
// The function returns a reference, so the areas are read from the sheet's table without a copy.
struct Sheet {
    const char* name;
    int pageCount;
    const PageImageUse& (*use)(int);
};
const Sheet kConfigure{"Configure", CConfigSheet::kPageCount, &CConfigSheet::ImageUse};
const Sheet kSetup{"Setup", CSetSystemSheet::kPageCount, &CSetSystemSheet::ImageUse};

// Tells the sheets apart by address, so callers must pass kConfigure or kSetup themselves; a copy
// would be taken for the other sheet. Each sheet has one function for its own pages and one for
// those of the other, which gives four combinations.
std::vector<int> Marked(const Sheet& writer, int page, const Sheet& target) {
    if (&writer == &kConfigure)
        return &target == &kConfigure ? CConfigSheet::PagesMarkedBy(page) : CConfigSheet::SetupPagesMarkedBy(page);
    return &target == &kSetup ? CSetSystemSheet::SetupPagesMarkedBy(page)
                              : CSetSystemSheet::ConfigurePagesMarkedBy(page);
}

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// The first area the writer writes that the target shows, or null.
const ImageArea* SharedArea(const PageImageUse& writer, const PageImageUse& target) {
    // The result is the address of an element of writer.writes, not of a copy, so it stays valid
    // as long as that table does.
    for (const ImageArea& w : writer.writes)
        for (const ImageArea& s : target.shows)
            if (Overlaps(w, s)) return &w;
    return nullptr;
}

// Tests one direction: shared bytes require a mark. A page marked stale without sharing an area is
// not reported, as that costs a needless refresh but shows no old data.
TEST(PageImageUse, EveryPageShowingBytesAnotherPageWritesIsMarkedStaleByIt) {
    for (const Sheet* writer : {&kConfigure, &kSetup}) {
        for (int a = 0; a < writer->pageCount; ++a) {
            for (const Sheet* target : {&kConfigure, &kSetup}) {
                const std::vector<int> marked = Marked(*writer, a, *target);
                for (int b = 0; b < target->pageCount; ++b) {
                    // Both conditions are needed, because page numbers start at 0 in both sheets:
                    // page 2 of one sheet and page 2 of the other are different pages and must
                    // still be compared.
                    if (writer == target && a == b) continue;  // the writer is current afterwards
                    const ImageArea* shared = SharedArea(writer->use(a), target->use(b));
                    if (!shared) continue;
                    EXPECT_TRUE(Contains(marked, b))
                        << writer->name << " page " << a << " writes " << shared->region.name << " (bytes "
                        << shared->lo << "-" << shared->End() << ") that " << target->name << " page " << b
                        << " shows, and does not mark it stale";
                }
            }
        }
    }
}

// The check above skips a pair that shares no area, so an entry dropped from a table would make it
// pass with less tested. Requiring a shared area for these pairs turns such a loss into a failure.
TEST(PageImageUse, TheTablesKnowTheDependenciesBetweenPages) {
    // Pairs that went wrong once: the check above is only as good as these
    // entries of the tables.
    const struct {
        const Sheet* writer;
        int page;
        const Sheet* target;
        int shown;
    } pairs[] = {
        {&kConfigure, CConfigSheet::kGroups, &kConfigure, CConfigSheet::kLocalAdvanced},
        {&kConfigure, CConfigSheet::kLocalAdvanced, &kConfigure, CConfigSheet::kGroups},
        {&kConfigure, CConfigSheet::kLocalPreferences, &kConfigure, CConfigSheet::kDtmfAccess},
        {&kConfigure, CConfigSheet::kLocalPreferences, &kSetup, CSetSystemSheet::kHardwareLabels},
        {&kConfigure, CConfigSheet::kLocalPreferences, &kConfigure, CConfigSheet::kKeyAssignments},
        {&kSetup, CSetSystemSheet::kHardwareLabels, &kConfigure, CConfigSheet::kKeyAssignments},
        {&kConfigure, CConfigSheet::kApplications, &kSetup, CSetSystemSheet::kHardwareLabels},
        {&kSetup, CSetSystemSheet::kSystemPreferences, &kConfigure, CConfigSheet::kDtmfAccess},
        {&kSetup, CSetSystemSheet::kAttachments, &kConfigure, CConfigSheet::kAttachments},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(p.writer->name) + " " + std::to_string(p.page) + " -> " + p.target->name + " " +
                     std::to_string(p.shown));
        // Looks at the tables alone. That the target is then marked stale follows from the check
        // above, which covers every pair with a shared area.
        EXPECT_NE(SharedArea(p.writer->use(p.page), p.target->use(p.shown)), nullptr);
    }
}

// Two areas overlap when all their parts meet, so one part that differs is enough to keep them
// apart. Byte ranges exclude their end: 4 to 5 and 5 to 10 share nothing. Label id ranges include
// it: 300 to 300 is one id. Bit masks must have a common bit, so 0xFE and 0x01 do not meet, while
// 0x03 and 0xFF do. K::Any meets a station, but stations and interfaces do not meet each other.
TEST(PageImageUse, AreasOverlapOnlyWhereBytesBitsElementsAndPortKindsMeet) {
    const struct {
        const char* name;
        ImageArea a, b;
        bool overlap;
    } cases[] = {
        {"same region", Whole(ly::PortSettings), PortSettingBytes(6, 7, K::Interface, 0x01), true},
        {"other region", Whole(ly::TalkLabels), Whole(ly::ListenLabels), false},
        {"other bytes", PortSettingBytes(4, 5, K::Station), PortSettingBytes(5, 10, K::Station), false},
        {"other bits", PortSettingBytes(6, 7, K::Interface, 0xFE), PortSettingBytes(6, 7, K::Interface, 0x01),
         false},
        {"stations and interfaces", PortSettingBytes(1, 30, K::Station), PortSettingBytes(1, 30, K::Interface),
         false},
        {"any port kind", PortSettingBytes(1, 30, K::Any), PortSettingBytes(7, 8, K::Station), true},
        {"other label ids", LabelOptionBits(0x40, 1, 200), LabelOptionBits(0x40, 201), false},
        {"same label ids", LabelOptionBits(0x03), LabelOptionBits(0xFF, 300, 300), true},
        {"party-line relations", RelationBytes(201, 264, K::Interface, 0x03),
         RelationBytes(1, 400, K::Interface, 0x01), true},
        {"relations towards other ids", RelationBytes(201, 264, K::Any), RelationBytes(1, 200, K::Any), false},
        {"non-table bytes", SystemBlockBytes(6, 7), SystemBlockBytes(4, 5), false},
        {"fixed-group planes", FixedGroupPlaneBytes(0, 1)[1], FixedGroupPlaneBytes(1, 201)[0], false},
    };
    // Checked both ways round because the result must not depend on which area is the writer's;
    // SharedArea passes the written area first.
    for (const auto& c : cases) {
        EXPECT_EQ(Overlaps(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(Overlaps(c.b, c.a), c.overlap) << c.name;
    }
}

}  // namespace
