/*
 * Checks that a script can stand in for the message boxes: while a ScriptedMessageBoxes object
 * lives, ShowMessageBox goes to it, and what was shown can be read back.
 */
#include <gtest/gtest.h>

#include "platform/MessageBox.h"

using namespace platform;

TEST(ScriptedMessageBoxes, AnswersInOrderThenSafeDefault) {
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    EXPECT_EQ(ShowMessageBox({"Question?", "a", BoxButtons::YesNo, BoxIcon::Question}), IDYES);
    // The one queued answer is used up, so the buttons decide: YesNo gives IDNO, RetryCancel gives
    // IDCANCEL.
    EXPECT_EQ(ShowMessageBox({"Question?", "b", BoxButtons::YesNo, BoxIcon::Question}), IDNO);
    EXPECT_EQ(ShowMessageBox({"x", "c", BoxButtons::RetryCancel, BoxIcon::Error}), IDCANCEL);
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ScriptedMessageBoxes, RestoresPreviousServiceWhenDestroyed) {
    MessageBoxService* before = CurrentMessageBoxService();
    {
        ScriptedMessageBoxes boxes;
        EXPECT_EQ(CurrentMessageBoxService(), &boxes);
    }
    EXPECT_EQ(CurrentMessageBoxService(), before);
}
