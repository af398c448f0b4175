#pragma once
// Command ids of the main window's menus, toolbar and pop-up menu, and the
// menu layout as data. The prompt text of a command is the string with the
// command's id: status text, then after "\n" the toolbar tooltip.
#include <vector>

#include "res/gui/ToolbarPictures.h"

namespace cmd {
enum : int {
    ActiveAudioPaths = 32771,
    ConfigApplications = 32772,
    ConfigAttachments = 32774,
    ConfigGlobalAdvanced = 32775,
    ConfigDtmfAccess = 32776,
    SetupHardwareLabels = 32778,
    ConfigLocalAdvanced = 32779,
    ConfigGroups = 32781,
    HardwareStatus = 32782,
    ConfigKeyAssignments = 32786,
    GoOffLine = 32790,
    OnLine = 32791,
    PcSetup = 32793,
    Reports = 32795,
    ConfigLocalPreferences = 32800,
    SetupSystemPreferences = 32801,
    Transfers = 32802,
    SetupAttachments = 32804,
    ToolOnLine = 32820,
    ToolTransfers = 32821,
    FileClose = 32822,
    ToolKeyAssignments = 32823,
    ToolDtmfAccess = 32824,
    ToolHardwareLabels = 32825,
    EventLog = 32827,
    LinkMap = 32845,
    SetupLinking = 32846,
    ChangeColors = 32847,
    FirmwareVersionReport = 32848,
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    PrintSetup = 57606,
    FilePrint = 57607,
    RecentFile1 = 57616,
    RecentFile6 = 57621,
    AppAbout = 57664,
    AppExit = 57665,
    HelpIndex = 57666,
    HelpUsing = 57668,
    ContextHelp = 57669,
    Help = 57670,
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
};
}  // namespace cmd

struct MenuItemDef {
    int command;       // 0: separator; RecentFile1: the recent files go here
    const char* text;  // menu text with '&' mnemonics
    const char* shortcut;
};

struct MenuDef {
    const char* title;
    std::vector<MenuItemDef> items;
};

// The main menu (File, View, Setup, Configure, Diagnostics, Help), before
// start-up trims it.
const std::vector<MenuDef>& MainMenuLayout();

struct ToolButtonDef {
    int command;  // 0: separator
    res::ToolbarPicture picture;
};
const std::vector<ToolButtonDef>& ToolbarLayout();

// The sheet and page a Setup/Configure command opens: setup true for the Setup
// sheet; false with page -1 for any other command.
struct SheetPage {
    bool setup;
    int page;
};
SheetPage SheetPageOf(int command);
