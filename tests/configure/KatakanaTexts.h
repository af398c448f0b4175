#pragma once
// Label texts with half-width katakana bytes, and what a page must show for
// them in its static texts.
#include <QLabel>
#include <QString>

#include <gtest/gtest.h>

#include "controls/ControlId.h"

namespace katakana {

inline constexpr const char* kLabelBytes = "\xB6\xC5";
inline constexpr const char* kDescriptionBytes = "\xA6-\xDF";
inline QString LabelShown() { return QString::fromUtf16(u"\uFF76\uFF85"); }
inline QString DescriptionShown() { return QString::fromUtf16(u"\uFF66-\uFF9F"); }

// The page's label and description statics show the katakana texts.
inline void ExpectShown(const QWidget* page, int labelId, int descriptionId) {
    auto* label = qobject_cast<QLabel*>(FindControl(page, labelId));
    auto* description = qobject_cast<QLabel*>(FindControl(page, descriptionId));
    ASSERT_TRUE(label && description);
    EXPECT_EQ(label->text(), LabelShown());
    EXPECT_EQ(description->text(), DescriptionShown());
}

}  // namespace katakana
