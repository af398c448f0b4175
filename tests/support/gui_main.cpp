#include <QApplication>

#include <cstdio>
#include <string_view>

#include <gtest/gtest.h>

// Exit status ctest counts as skipped (SKIP_RETURN_CODE of the x11 runs).
constexpr int kSkipped = 77;

// The desktop bus library keeps a buffer to the end on the xcb platform.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The runs on a real X server need one; a developer's shell without it
    // skips them rather than failing them.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && qgetenv("DISPLAY").isEmpty()) {
        bool listing = false;
        for (int i = 1; i < argc; ++i) listing = listing || std::string_view(argv[i]) == "--gtest_list_tests";
        if (!listing) {
            std::puts("no X display (DISPLAY is not set): skipped");
            return kSkipped;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
