#pragma once
// A working image with a few stations and labels, a frame that answers as
// told, and SCRIPT.TXT written into a temporary program folder.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ScriptFile.h"
#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "model/ImageLayout.h"
#include "model/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "tests/support/TempDir.h"

// Names of the image regions in which two images differ.
inline std::set<std::string> DifferingRegions(const CConfigImage& a, const CConfigImage& b) {
    std::set<std::string> names;
    for (const model::Region& r : model::layout::kAll)
        if (!a.SameBytes(b, r.first, r.size)) names.insert(std::string(r.name));
    return names;
}

class FakeScriptFrame : public IScriptFrame {
public:
    bool onLine = false;
    bool twoConfig = false;
    bool goOnLineWorks = true;
    int setOperatingResult = 1, sendConfigurationResult = 1, sendChangesResult = 1;
    CConfigImage frameImage{1};  // the frame's operating configuration

    int goOnLineCalls = 0;
    std::vector<int> operatingConfigs, sentConfigs;
    std::vector<CConfigImage> sentImages;
    std::vector<std::set<std::string>> sentChanges;  // regions that differed at each SendChanges

    bool IsOnLine() const override { return onLine; }
    bool IsTwoConfigFrame() const override { return twoConfig; }
    void GoOnLine() override {
        ++goOnLineCalls;
        if (!goOnLineWorks) return;
        g_pConfig->CopyFrom(frameImage);
        g_pConfigSnapshot->CopyFrom(frameImage);
        onLine = true;
    }
    int SetOperatingConfiguration(int config) override {
        operatingConfigs.push_back(config);
        if (onLine) ReadOperatingConfigurationAgain();
        return setOperatingResult;
    }
    int SendConfiguration(int config) override {
        sentConfigs.push_back(config);
        sentImages.push_back(*g_pConfig);
        // As the real send, which tells its own failure.
        if (sendConfigurationResult != 1) ShowError(58424);
        return sendConfigurationResult;
    }
    int SendChanges() override {
        sentChanges.push_back(DifferingRegions(*g_pConfig, *g_pConfigSnapshot));
        return sendChangesResult;
    }
    int identifyResult = 1, operatingConfig = 0, identifyCalls = 0, rereads = 0;
    int IdentifyFrame() override {
        ++identifyCalls;
        return identifyResult;
    }
    int OperatingConfig() const override { return operatingConfig; }
    bool rereadWorks = true;  // false: the read fails and leaves the program off-line
    void ReadOperatingConfigurationAgain() override {
        ++rereads;
        if (!rereadWorks) {
            onLine = false;
            return;
        }
        g_pConfig->CopyFrom(frameImage);
        g_pConfigSnapshot->CopyFrom(frameImage);
    }
    bool frameGone = false;  // every failure leaves nothing that can reach the frame
    bool FrameGone() const override { return frameGone; }
};

// Ports: 1 "ST1" 12-key station, 2 "ST2" 24-key station, 3 "ST3" 24-key
// station with one expansion and two assignment panels, 4 "IF4" four-wire
// interface, 5 "ABCDE" 12-key station, 6 talk "TK6" listen "LS6", 7 "P1".
// Party lines 201 "PL 1", 202 "PL1" and fixed group 265 "GRP01" are defined.
class ScriptTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    platform::ScriptedMessageBoxes boxes;
    FakeScriptFrame frame;
    CConfigImage* savedConfig = nullptr;
    CConfigImage* savedSnapshot = nullptr;
    CConfigImage working{1}, snapshot{0};

    void SetUp() override {
        savedConfig = g_pConfig;
        savedSnapshot = g_pConfigSnapshot;
        g_pConfig = &working;
        g_pConfigSnapshot = &snapshot;
        namespace fn = model::portfn;
        Station(1, fn::Vks880, "ST1");
        Station(2, fn::Vks720, "ST2");
        Station(3, fn::Vks720, "ST3");
        working.SetExpansionPanelCount(3, 1);
        working.SetAssignmentPanelCount(3, 2);
        Station(4, fn::FourWire, "IF4");
        Station(5, fn::Vks880, "ABCDE");
        Station(6, fn::Vks880, "TK6");
        working.SetLabelText(6, "LS6", 2);
        Station(7, fn::Vks880, "P1");
        working.SetLabelText(201, "PL 1");
        working.SetLabelText(202, "PL1");
        for (int id : {201, 202, 265}) working.SetLabelDefined(id);
        snapshot.CopyFrom(working);
        frame.frameImage.CopyFrom(working);
    }
    void TearDown() override {
        g_pConfig = savedConfig;
        g_pConfigSnapshot = savedSnapshot;
    }

    void Station(int port, int function, const std::string& label) {
        working.SetPortFunction(port, function);
        working.SetLabelText(port, label, 1);
        working.SetLabelText(port, label, 2);
    }

    // Writes SCRIPT.TXT and runs one function of it; the exit status.
    int Run(const std::string& script, const std::string& function = "Main") {
        testsupport::WriteFile(dir.file("SCRIPT.TXT"), script);
        CScriptFile file(frame, dir.path().string());
        return file.RunScriptFile(function);
    }
    // A script whose Main holds the given body lines (CR LF line ends).
    static std::string Body(const std::vector<std::string>& lines) {
        std::string s = "Main()\r\n{\r\n";
        for (const std::string& l : lines) s += "    " + l + "\r\n";
        return s + "}\r\n";
    }
    std::vector<std::string> Texts() const { return boxes.Texts(); }
};
