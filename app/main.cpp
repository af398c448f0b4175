#include <QApplication>
#include <QMainWindow>

#include "platform/gui/QtMessageBoxService.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    platform::QtMessageBoxService boxes;
    platform::SetMessageBoxService(&boxes);
    QMainWindow window;
    window.setWindowTitle("ORVEDIT");
    window.showMaximized();
    return qapp.exec();
}
