#pragma once
// Makes the Configure sheet available to the shell: registers its factory
// (pages from CreateConfigurePage) with the application.
class CORVEDITApp;

void InstallConfigure(CORVEDITApp& app);
