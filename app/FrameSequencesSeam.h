#pragma once
// The frame conversations the shell starts, as the frame link's sequences
// provide them. The application holds one implementation (not owned); with
// none installed the program cannot talk to a frame and the commands that need
// one are disabled.
#include <string>

class CFrameSequences {
public:
    virtual ~CFrameSequences() = default;

    // Identify, version check, begin, read the operating configuration; 1 when
    // it was read completely.
    virtual int GoOnLine() = 0;
    // Sends the blocks that differ from the snapshot in one transaction.
    virtual int SendChanges() = 0;
    // Queues the file-name block (code 41) and runs one transaction.
    virtual int SendFileNameBlock() = 0;

    // One status exchange of the main poll: queues the status request and
    // runs one transaction. result 1 when it succeeded; status is the frame's
    // status byte ('2' alive); linkChanged when a link-change record arrived.
    struct PollAnswer {
        int result = 0;
        int status = 0;
        bool linkChanged = false;
    };
    virtual PollAnswer PollFrameStatus() = 0;
    virtual void ClearLinkChanged() = 0;

    // Fills the linked-frame directory from the frame; 1 on success (a
    // failure has shown its message).
    virtual int ReadLinkData() = 0;
    // Off-line: fills the directory from the files named in link.ini of the
    // program folder, skipping the current file; keeps it when there is no list.
    virtual void LoadLinkDirectoryFromFiles(const std::string& programDir,
                                            const std::string& currentPath) = 0;

    // Closes the serial port for good at the end of the run.
    virtual void ClosePort() = 0;
};

// The command-line jobs: /F downloads one firmware type, /S runs one function
// of SCRIPT.TXT and sends the changes. Both end the program afterwards.
class CCommandLineJobs {
public:
    virtual ~CCommandLineJobs() = default;
    // Both return the process's exit status: 0 when everything succeeded.
    virtual int DownloadFirmware(const std::string& firmwareType) = 0;
    virtual int RunScriptFunction(const std::string& functionName) = 0;
};
