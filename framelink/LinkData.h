#pragma once
// Filling the linked-frame directory (g_pLinkedFrames): from the frame's link
// data when on-line, from the configuration files listed in link.ini when
// off-line.
#include <functional>
#include <cstddef>
#include <string>
#include <vector>

class CConfigImage;
class CLinkedFrameDirectory;

inline constexpr unsigned IDS_LINK_DATA_FAILED = 40271;

// Asks the frame for its link directory (code 48) and then, for every other
// frame present, for its labels (code 49, 31 per block). 1 when every
// present frame was read; 0 after a failure, reported in one message: "Error:
// Could not retrieve link data from frame!" with the link's reason. A frame
// that went silent takes the program off-line, and the message says so. A
// failed directory request leaves the directory as it was.
int ReadLinkData();
// That message for the last failed exchange of link data, unless the link has
// told it already; 0.
int LinkDataFailed();

// The list file in the program folder, and how much of it is read.
inline constexpr const char* kLinkListFile = "link.ini";
inline constexpr std::size_t kLinkListBytes = 1000;

// The file names listed in link-list text: one per line, up to the first
// empty line; CR LF or LF line ends. A line cut by the size limit counts.
std::vector<std::string> ParseLinkList(const std::string& text);

// Off-line fill: when programDir/link.ini can be read the directory is
// emptied and gets one frame per listed file that loads and carries a frame
// ID 1-4 other than the working image's; the line naming the current file
// (currentPath) is skipped. Without link.ini the directory keeps what it holds.
void LoadLinkDirectoryFromFiles(const std::string& programDir, const std::string& currentPath);

// The same with the file loader given (the default reads a configuration file
// into the scratch image); 1 when it loaded the file.
using LinkFileLoader = std::function<int(CConfigImage& scratch, const std::string& path)>;
void LoadLinkDirectoryFromFiles(const std::string& programDir, const std::string& currentPath,
                                const LinkFileLoader& loader);

// Gives frame (the image's frame ID) the labels the image offers: defined,
// available to linked frames and not hidden in both sets; each under its alias
// where it has one. Marks the frame present with the image's frame name.
void AddLinkedFrameFromImage(CLinkedFrameDirectory& directory, int frame, const CConfigImage& image);
