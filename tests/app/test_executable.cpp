// Starts the real program headless and checks that it starts and ends cleanly.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "tests/support/TempDir.h"

namespace {

// The tests run in <build>/tests/app; the program is built in <build>/app.
std::filesystem::path ProgramFile() {
    // Resolved against the current directory at the time of the call, so the test depends on where
    // it is started.
    return std::filesystem::absolute("../../app/ORVEDIT");
}

// Returns the exit code of the shell. A program that hangs is ended after 120 seconds and gives
// the code of timeout, 124, which fails a check for 0.
int RunIn(const testsupport::TempDir& dir, const std::string& args) {
    // HOME and the configuration folder point into the temporary directory, so the user's own
    // settings are neither read nor changed.
    std::string command = "cd '" + dir.path().string() +
                          "' && HOME='" + dir.path().string() + "' XDG_CONFIG_HOME='" + dir.path().string() +
                          "/config' QT_QPA_PLATFORM=offscreen ORVEDIT_QUIT_AFTER_STARTUP=1 "
                          "ASAN_OPTIONS=detect_leaks=0 timeout 120 ./ORVEDIT " + args + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Executable, StartsHeadlessAndWritesItsSettingsBesideItselfAtTheEnd) {
    if (!std::filesystem::exists(ProgramFile())) GTEST_SKIP() << "program not built: " << ProgramFile();
    testsupport::TempDir dir;
    // The program writes beside itself, so a copy is run and the build folder stays as it was.
    std::filesystem::copy_file(ProgramFile(), dir.path() / "ORVEDIT");
    // Serial Port is left out on purpose of the check below: COM2 has to be added by the program,
    // while the baud rate and the foreign section must survive.
    testsupport::WriteFile(dir.file("ORVEDIT.INI"), "[ORVEDIT]\nBaud Rate=19200\nPassword=\n[Other]\nKeep=1\n");
    EXPECT_EQ(RunIn(dir, "/X"), 0);
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(dir.file("ORVEDIT.INI")));
    EXPECT_EQ(ini.GetInt("ORVEDIT", "Baud Rate", 0), 19200);
    EXPECT_EQ(ini.GetString("ORVEDIT", "Serial Port", ""), "COM2");
    EXPECT_EQ(ini.GetString("Other", "Keep", ""), "1");
    EXPECT_TRUE(std::filesystem::exists(dir.file("ColumnSizes.Dat")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("SortOrders.Dat")));
}
