// The Attachments page with an attachment list read from a damaged file: an
// id word past 0x7FFF must still be removable, and the grid must not lose a
// row the image keeps.
#include "model/ImageLayout.h"
#include "tests/configure/guitest_applications_fixture.h"

namespace {

using cfgtest::PagesTest;
using P = CCfgControlsPg;

constexpr int kControl = 297;

class ReviewAttachmentsTest : public PagesTest {};

TEST_F(ReviewAttachmentsTest, AnOutOfRangeIdFromTheFileIsRemovedFromTheImageWhenClicked) {
    DefineLabel(kControl, "CTL1", "control");
    for (int id = 1; id <= 400; ++id) g_pConfig->ClearAttachments(id);
    ASSERT_EQ(g_pConfig->AddAttachment(kControl, 261), 1);
    // The label's list is the only one: its first word is the table's first.
    g_pConfig->SetWord(model::layout::AttachmentIds, 0x9000);
    ASSERT_EQ(g_pConfig->GetAttachment(kControl, 0), 0x9000);

    Open(CConfigSheet::kAttachments);
    P* page = PageAt<P>(CConfigSheet::kAttachments);
    DoubleClickRow(page->LabelGrid(), 4, kControl);
    ASSERT_EQ(page->GetMode(), P::kAssignMode);
    ASSERT_EQ(Rows(page->AssignedGrid()), 1);
    page->AssignedGrid().Control()->UserPress(1, 0, 2);
    QApplication::processEvents();

    EXPECT_EQ(g_pConfig->GetAttachment(kControl, 0), 0);
    EXPECT_EQ(Rows(page->AssignedGrid()), 0);
}

}  // namespace
