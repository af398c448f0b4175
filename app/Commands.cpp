/*
 * Holds the main window's menus and toolbar as constant tables and maps commands to property sheet
 * pages. Menu and toolbar entries carry command ids, and some toolbar buttons have ids of their
 * own that differ from the menu's. SheetPageOf brings both ids of such a pair to the same page, so
 * a page added or moved has to be reflected there as well as in the menu.
 */
#include "app/Commands.h"

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference and the text pointers in it. It is const: whoever trims the menu has to do so on what
// was built from it or on a copy.
const std::vector<MenuDef>& MainMenuLayout() {
    // A row with command 0 is a separator and has no text. The RecentFile1 row has a command but
    // also null text, so code reading the table must test for it before using the text as a
    // string.
    static const std::vector<MenuDef> menus = {
        {"&File",
         {{cmd::OnLine, "On-Line to Matrix", nullptr},
          {cmd::GoOffLine, "Go Off-Line", nullptr},
          {0, nullptr, nullptr},
          {cmd::FileNew, "&New", "Ctrl+N"},
          {cmd::FileOpen, "&Open...", "Ctrl+O"},
          {cmd::FileClose, "&Close", nullptr},
          {cmd::FileSave, "&Save", "Ctrl+S"},
          {cmd::FileSaveAs, "Save &As...", nullptr},
          {0, nullptr, nullptr},
          {cmd::Transfers, "&Transfers...", nullptr},
          {cmd::Reports, "Reports...", nullptr},
          {cmd::PcSetup, "PC Setup...", nullptr},
          {0, nullptr, nullptr},
          {cmd::FilePrint, "&Print...", "Ctrl+P"},
          {cmd::PrintSetup, "P&rint Setup...", nullptr},
          {0, nullptr, nullptr},
          {cmd::RecentFile1, nullptr, nullptr},
          {0, nullptr, nullptr},
          {cmd::AppExit, "E&xit", nullptr}}},
        {"&View",
         {{cmd::ViewToolbar, "&Toolbar", nullptr}, {cmd::ViewStatusBar, "&Status Bar", nullptr}}},
        {"&Setup",
         {{cmd::SetupHardwareLabels, "&Hardware and Labels", nullptr},
          {cmd::SetupAttachments, "&Attachments", nullptr},
          {cmd::SetupSystemPreferences, "System &Preferences", nullptr},
          {cmd::SetupLinking, "&Linking", nullptr}}},
        {"&Configure",
         {{cmd::ConfigApplications, "&Applications", nullptr},
          {cmd::ConfigGroups, "Grou&ps", nullptr},
          {cmd::ConfigAttachments, "&Attachments", nullptr},
          {cmd::ConfigKeyAssignments, "&Key Assignments", nullptr},
          {cmd::ConfigDtmfAccess, "&DTMF Access", nullptr},
          {cmd::ConfigLocalPreferences, "Local &Preferences", nullptr},
          {cmd::ConfigGlobalAdvanced, "&Global Advanced", nullptr},
          {cmd::ConfigLocalAdvanced, "&Local Advanced", nullptr}}},
        {"&Diagnostics",
         {{cmd::HardwareStatus, "&Hardware Status", nullptr},
          {cmd::ActiveAudioPaths, "&Active Audio Paths", nullptr},
          {cmd::EventLog, "&Event Log", nullptr},
          {cmd::FirmwareVersionReport, "Firmware Version Report", nullptr},
          {cmd::LinkMap, "&Link Map ...", nullptr}}},
        {"&Help",
         {{cmd::HelpIndex, "&Contents, Index, Find...", nullptr},
          {cmd::HelpUsing, "&Using Help...", nullptr},
          {0, nullptr, nullptr},
          {cmd::AppAbout, "&About Orvanta 3...", nullptr}}},
    };
    return menus;
}

// Buttons appear in this order, with command 0 marking a gap. New, Open, Save and Print share
// their ids with the menu; the Tool ids need handling of their own.
const std::vector<ToolButtonDef>& ToolbarLayout() {
    static const std::vector<ToolButtonDef> buttons = {
        {cmd::FileNew, res::ToolbarPicture::New},
        {cmd::FileOpen, res::ToolbarPicture::Open},
        {cmd::FileSave, res::ToolbarPicture::Save},
        {cmd::FilePrint, res::ToolbarPicture::Print},
        {0, res::ToolbarPicture::None},
        {cmd::ToolOnLine, res::ToolbarPicture::OnLine},
        {cmd::ToolTransfers, res::ToolbarPicture::Transfers},
        {0, res::ToolbarPicture::None},
        {cmd::ToolHardwareLabels, res::ToolbarPicture::HardwareLabels},
        {cmd::ToolKeyAssignments, res::ToolbarPicture::KeyAssignments},
        {cmd::ToolDtmfAccess, res::ToolbarPicture::DtmfAccess},
        {0, res::ToolbarPicture::None},
        {cmd::ContextHelp, res::ToolbarPicture::ContextHelp},
        {cmd::Help, res::ToolbarPicture::Help},
    };
    return buttons;
}

// The page numbers are zero-based tab positions and follow the order of the Setup and Configure
// menus. ConfigKeyAssignments, fourth in its menu, gives {false, 3}, and so does
// ToolKeyAssignments.
SheetPage SheetPageOf(int command) {
    switch (command) {
    case cmd::SetupHardwareLabels:
    case cmd::ToolHardwareLabels: return {true, 0};
    case cmd::SetupAttachments: return {true, 1};
    case cmd::SetupSystemPreferences: return {true, 2};
    case cmd::SetupLinking: return {true, 3};
    case cmd::ConfigApplications: return {false, 0};
    case cmd::ConfigGroups: return {false, 1};
    case cmd::ConfigAttachments: return {false, 2};
    case cmd::ConfigKeyAssignments:
    case cmd::ToolKeyAssignments: return {false, 3};
    case cmd::ConfigDtmfAccess:
    case cmd::ToolDtmfAccess: return {false, 4};
    case cmd::ConfigLocalPreferences: return {false, 5};
    case cmd::ConfigGlobalAdvanced: return {false, 6};
    case cmd::ConfigLocalAdvanced: return {false, 7};
    // setup is false here just as for a Configure page, so callers must check page for -1 before
    // they use it as an index.
    default: return {false, -1};
    }
}
