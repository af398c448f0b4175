// The filters of the file dialogs, made from the program's filter string.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/FileDialogs.h"

namespace {

// Whether a Qt name filter such as "All Files (*)" lets the file name through.
bool Passes(const QString& filter, const QString& name) {
    const QString patterns = filter.section('(', 1).section(')', 0, 0);
    for (const QString& p : patterns.split(' ', Qt::SkipEmptyParts))
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p)).match(name).hasMatch())
            return true;
    return false;
}

TEST(FileDialogs, ConfigurationFilesFirstAndAllFilesReallyAll) {
    const QStringList filters = ConfigFileFilters();
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters[0].startsWith("ORVNTA Files"));
    EXPECT_TRUE(Passes(filters[0], "STUDIO.cfg"));
    EXPECT_FALSE(Passes(filters[0], "notes.txt"));
    EXPECT_TRUE(filters[1].startsWith("All Files"));
    for (const char* name : {"STUDIO.cfg", "notes.txt", "SHOW", "archive.tar.gz"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Passes(filters[1], name));
    }
}

}  // namespace
