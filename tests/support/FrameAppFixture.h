#pragma once
// A started application whose link reaches the simulated frame on a
// pseudo-terminal through the program's own frame sequences.
#include "app/FrameSequencesImpl.h"
#include "tests/app/AppFixture.h"
#include "tests/framesim/FrameSimulator.h"

class FrameAppTest : public AppTest {
protected:
    framesim::FrameSimulator frame;
    CFrameSequencesImpl sequences;

    void SetUp() override {
        Create(false);
        app->SetFrameSequences(&sequences);
        ASSERT_TRUE(Start({}, false));
        app->Settings()->m_strSerialPort = frame.PortPath();
    }
};
