#pragma once
// Connects the commands whose windows live outside the main frame (PC Setup,
// colours, About, help, the splash window) once the main frame exists.
class CORVEDITApp;
class CMainFrame;

void InstallWindowCommands(CORVEDITApp* app, CMainFrame* frame);
