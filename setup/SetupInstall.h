#pragma once
// Makes the Setup sheet available to the shell: registers its factory (pages
// from CreateSetupPage) with the application.
class CORVEDITApp;

void InstallSetup(CORVEDITApp& app);
