#pragma once
// For start-up measurements: ends the process as soon as a main window has
// painted itself for the first time, without any shut-down work (nothing is
// written, no destructors run).
namespace platform {

// Installs an application-wide watcher; needs the QApplication.
void ExitWhenMainWindowShown();

}  // namespace platform
