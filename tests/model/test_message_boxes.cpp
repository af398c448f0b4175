/*
 * Checks the error, question and warning boxes with scripted replies. Each test creates its own
 * platform::ScriptedMessageBoxes, calls ShowError, AskQuestion or AskWarning, and then compares
 * the return values or the captured titles, texts, icons and buttons in Shown(). Replies have to
 * be queued with Answer before the calls that use them, because they are handed out in queue
 * order.
 */
#include <gtest/gtest.h>

#include "model/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "res/StringTable.h"

namespace {

using platform::BoxButtons;
using platform::BoxIcon;

constexpr unsigned kConvertQuestion = 40226;

TEST(MessageBoxes, EachBoxHasItsTitleIconAndButtons) {
    platform::ScriptedMessageBoxes boxes;
    // ShowError takes a reply too, so IDOK must stand first; without it the error box would use up
    // the first IDYES.
    boxes.Answer(platform::IDOK);
    boxes.Answer(platform::IDYES);
    boxes.Answer(platform::IDYES);
    ShowError(58179);
    EXPECT_EQ(AskQuestion(58180), platform::IDYES);
    EXPECT_EQ(AskWarning(58181), platform::IDYES);

    const auto& shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 3u);
    const struct {
        const char* title;
        const char* text;
        BoxIcon icon;
        BoxButtons buttons;
    } expected[] = {{"Error!", "Series 460", BoxIcon::Error, BoxButtons::Ok},
                    {"Question?", "Slim 48", BoxIcon::Question, BoxButtons::YesNo},
                    {"Warning!", "Mini Frame", BoxIcon::Warning, BoxButtons::YesNo}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[i].title, expected[i].title);
        EXPECT_EQ(shown[i].text, expected[i].text);
        EXPECT_EQ(shown[i].icon, expected[i].icon);
        EXPECT_EQ(shown[i].buttons, expected[i].buttons);
    }
}

TEST(MessageBoxes, OptionalTextIsAppendedWithNoSeparator) {
    platform::ScriptedMessageBoxes boxes;
    ShowError(58179, "abc");
    AskQuestion(kConvertQuestion, "X");
    AskWarning(58181, " Party Line 3");
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].text, "Series 460abc");
    // the message's own trailing blank stays and nothing is added before the text
    EXPECT_EQ(boxes.Shown()[1].text, res::LoadString(kConvertQuestion) + "X");
    EXPECT_EQ(boxes.Shown()[1].text.substr(boxes.Shown()[1].text.size() - 3), "? X");
    EXPECT_EQ(boxes.Shown()[2].text, "Mini Frame Party Line 3");
}

TEST(MessageBoxes, QuestionsGiveNoForAnythingButYes) {
    platform::ScriptedMessageBoxes boxes;
    boxes.Answer(platform::IDNO);
    // IDCANCEL comes back from AskWarning as IDNO, so the caller can simply compare with IDYES.
    boxes.Answer(platform::IDCANCEL);  // a box closed another way
    boxes.Answer(platform::IDYES);
    EXPECT_EQ(AskQuestion(58180), platform::IDNO);
    EXPECT_EQ(AskWarning(58180), platform::IDNO);
    EXPECT_EQ(AskWarning(58180), platform::IDYES);
}

TEST(MessageBoxes, MissingMessageShowsOnlyTheOptionalText) {
    platform::ScriptedMessageBoxes boxes;
    // Id 1 has no message, so that part of the text is empty and the box still opens with its
    // usual title.
    ShowError(1, "only this");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "only this");
    EXPECT_EQ(boxes.Shown()[0].title, "Error!");
}

}  // namespace
