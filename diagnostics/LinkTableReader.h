#pragma once
// Reads the frame's link table: a status exchange first when on-line (which
// also picks up a link-change notice), then the count (code 46) and the
// entries, 84 per block (code 47). Shared by the Link Map and the detailed
// maps; the caller holds the transfer flag.
#include <vector>

#include "diagnostics/LinkMapData.h"

struct LinkTableSnapshot {
    int count = 0;
    int localFrame = 0;  // 0-based
    std::vector<LinkTableEntry> entries;  // count entries
};

// 1 when read; 0 after a failure, which has shown its message.
int ReadLinkTable(LinkTableSnapshot& out);

// The port path lists of code 51: four lists of (frame id, port), 0-based.
struct PortPathEntry {
    int frame = 0;
    int port = 0;
};
using PortPathLists = std::array<std::vector<PortPathEntry>, 4>;
// Asks the frame for the audio paths of a port (frame and port 1-based).
// 1 when answered; 0 after a failure, which has shown its message.
int ReadPortPaths(int frameNumber, int portNumber, PortPathLists& out);
