// The yardstick of the start-up benchmark: a bare Qt program that shows an
// empty maximised QMainWindow and ends once it is painted.
#include <QApplication>
#include <QMainWindow>

#include "platform/gui/ExitWhenShown.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ExitWhenMainWindowShown();
    QMainWindow window;
    window.showMaximized();
    return app.exec();
}
