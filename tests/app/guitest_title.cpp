/*
 * Checks the main window's title and the path behind it. The application keeps the file path
 * itself, apart from the name stored in the configuration image, and UpdateTitle() builds the text
 * from path, on-line state and operating configuration.
 */
#include "tests/app/AppFixture.h"

using Title_ = AppTest;

TEST_F(Title_, TitleFollowsFileAndState) {
    ASSERT_TRUE(Start());
    // Configurations count from 0 inside and from 1 in the title, so 3 shows as #4, and only
    // on-line. Both slash and backslash end the folder part.
    struct Case { std::string path; int onLine; int config; QString title; } cases[] = {
        {"", 0, 0, "Orvanta 3 - Untitled - Off-Line"},
        {"C:\\SHOWS\\STUDIO.CFG", 1, 1, "Orvanta 3 - STUDIO.CFG - On-Line  Current System Configuration: #2."},
        {"/home/tech/shows/studio.cfg", 0, 0, "Orvanta 3 - studio.cfg - Off-Line"},
        {"/home/tech/shows/NOEXT", 1, 3, "Orvanta 3 - NOEXT - On-Line  Current System Configuration: #4."},
        {"", 1, 0, "Orvanta 3 - Untitled - On-Line  Current System Configuration: #1."},
    };
    for (const Case& c : cases) {
        app->SetFilePath(c.path);
        app->SetOnLine(c.onLine);
        app->SetOperatingConfig(c.config);
        app->UpdateTitle();
        EXPECT_EQ(Title(), c.title);
    }
}

TEST_F(Title_, TitleDoesNotTakeThePathFromTheImage) {
    ASSERT_TRUE(Start());
    g_pConfig->SetTemplateFileName("C:\\SHOWS\\FRAME.CFG");
    app->UpdateTitle();
    EXPECT_EQ(app->FilePath(), "");
    EXPECT_EQ(Title(), "Orvanta 3 - Untitled - Off-Line");
}

TEST_F(Title_, UpdateTitleRefreshesTheConfigurationName) {
    ASSERT_TRUE(Start());
    g_pConfig->SetSlotText(model::layout::ConfigurationName.first, model::layout::ConfigurationName.size, "Studio A");
    app->UpdateTitle();
    EXPECT_EQ(app->ConfigName(), "Studio A");
}

TEST_F(Title_, FullPathIsKeptBeyondTheImagesNinetyNineCharacters) {
    ASSERT_TRUE(Start());
    // A folder name of 120 characters alone exceeds the 99 the image can hold.
    std::string deep = dir.path().string() + "/" + std::string(120, 'd');
    std::filesystem::create_directory(deep);
    std::string path = MakeConfigFile(std::string(120, 'd') + "/LONGNAME.CFG", "Deep");
    files.openPath = path;
    ASSERT_EQ(View()->OnFileOpen(), 1);
    EXPECT_EQ(app->FilePath(), path);
    EXPECT_EQ(Title(), "Orvanta 3 - LONGNAME.CFG - Off-Line");
    ChangeImage("Deeper");
    EXPECT_EQ(View()->OnFileSave(), 1);
    // Reading the file back into a separate image proves that the save went to the full path.
    CConfigImage reread(0);
    ASSERT_EQ(reread.LoadConfigFile(path), 1);
    EXPECT_EQ(reread.SlotText(model::layout::ConfigurationName.first, model::layout::ConfigurationName.size), "Deeper");
}
