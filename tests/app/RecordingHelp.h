#pragma once
// A help service that records which page it would open instead of opening it.
#include <string>
#include <vector>

#include "platform/gui/HelpService.h"

class RecordingHelp : public platform::HelpService {
public:
    using HelpService::HelpService;
    std::vector<std::string> opened;

protected:
    bool OpenPage(const std::string& path) override {
        opened.push_back(path);
        return true;
    }
};
