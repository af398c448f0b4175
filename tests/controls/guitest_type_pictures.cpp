// The 58 type pictures: 57 drawn 16 x 16 pictures and the empty slot.
#include <gtest/gtest.h>

#include <set>

#include "res/gui/TypePictures.h"

namespace {

// Checks the type pictures slot by slot and then against each other. The pixel count tells a drawn
// picture from a blank one of the right size, and both ways of getting a picture must agree on
// which slots are empty.
int OpaquePixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

TEST(TypePictures, EverySlotBut57HoldsASixteenPixelPicture) {
    for (int i = 0; i < res::kTypePictureCount; ++i) {
        SCOPED_TRACE(i);
        const QImage image = res::DrawTypePicture(i);
        if (i == res::kEmptyTypePicture) {
            EXPECT_TRUE(image.isNull());
            EXPECT_TRUE(res::TypePicture(i).isNull());
            continue;
        }
        ASSERT_EQ(image.size(), QSize(16, 16));
        EXPECT_GT(OpaquePixels(image), 10);
        EXPECT_EQ(res::TypePicture(i).size(), QSize(16, 16));
    }
    // Indexes on either side of the range give a null picture, just as the empty slot does.
    for (int i : {-1, 58, 1000}) {
        EXPECT_TRUE(res::DrawTypePicture(i).isNull());
        EXPECT_TRUE(res::TypePicture(i).isNull());
    }
}

TEST(TypePictures, OnlyTheThreeWarningSignsShareAPicture) {
    EXPECT_EQ(res::DrawTypePicture(33), res::DrawTypePicture(42));
    EXPECT_EQ(res::DrawTypePicture(33), res::DrawTypePicture(43));
    std::vector<QImage> distinct;
    for (int i = 0; i < res::kEmptyTypePicture; ++i) {
        // 33 stays in as the one copy of the warning sign, which leaves 55 pictures that must all
        // differ.
        if (i == 42 || i == 43) continue;
        const QImage image = res::DrawTypePicture(i);
        for (std::size_t j = 0; j < distinct.size(); ++j) EXPECT_NE(image, distinct[j]) << i << " vs " << j;
        distinct.push_back(image);
    }
}

}  // namespace
