#pragma once
// The shell's frame conversations, run by the frame link's sequences on the
// application's serial link and transaction object.
#include "app/FrameSequencesSeam.h"

class CFrameSequencesImpl : public CFrameSequences {
public:
    int GoOnLine() override;
    int SendChanges() override;
    int SendFileNameBlock() override;
    PollAnswer PollFrameStatus() override;
    void ClearLinkChanged() override;
    int ReadLinkData() override;
    void LoadLinkDirectoryFromFiles(const std::string& programDir, const std::string& currentPath) override;
    void ClosePort() override;
};
