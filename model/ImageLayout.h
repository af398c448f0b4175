#pragma once
// The configuration image's byte map, declared once as data. Accessors, the
// file and the frame link's message table all address the image through it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace model {

inline constexpr std::size_t kImageSize = 194340;
inline constexpr std::size_t kFileImageEnd = 190915;   // last image byte stored in a *.cfg file
inline constexpr std::size_t kFileSize = 190915;       // bytes 1..190915
inline constexpr std::uint8_t kFileVersion = 22;

inline constexpr int kMaxPort = 200;
inline constexpr int kMaxLabelId = 400;

// A table region: element n (1-based, as every per-id table is indexed) lies at
// base + n * elementSize; the region's first byte is base + elementSize.
struct Region {
    std::string_view name;
    std::size_t first;        // first byte of the region
    std::size_t size;         // bytes in the region
    std::size_t elementSize;  // bytes per element (0: not a table)
    std::size_t count;        // elements (0: not a table)
    bool inFile;              // stored in the configuration file

    constexpr std::size_t base() const { return first - elementSize; }
    constexpr std::size_t at(std::size_t n) const { return base() + n * elementSize; }
    constexpr std::size_t end() const { return first + size; }  // one past the last byte
};

namespace layout {
inline constexpr Region VersionByte        {"VersionByte",         1,      1,     0,   0,   true};
inline constexpr Region ConfigurationName  {"ConfigurationName",   2,      41,    0,   0,   true};
inline constexpr Region LabelDescriptions  {"LabelDescriptions",   43,     8400,  21,  400, true};
inline constexpr Region AttachmentNames    {"AttachmentNames",     8443,   8400,  21,  400, true};
inline constexpr Region Unused16843        {"Unused16843",         16843,  272,   0,   0,   true};
inline constexpr Region HardwareBlock      {"HardwareBlock",       17115,  227,   0,   0,   true};
inline constexpr std::size_t CardTypes      = 17115;  // 25 slots, slot of port p at 17115 + (p-1)/8
inline constexpr std::size_t InterfaceTypes = 17139;  // port p at 17139 + p
inline constexpr std::size_t RelayModuleCount = 17340;
inline constexpr std::size_t LogicInputModuleCount = 17341;
inline constexpr Region LabelKinds         {"LabelKinds",          17342,  400,   1,   400, true};
inline constexpr Region AttachmentFlags    {"AttachmentFlags",     17742,  400,   1,   400, true};
inline constexpr Region TalkLabels         {"TalkLabels",          18142,  2000,  5,   400, true};
inline constexpr Region ListenLabels       {"ListenLabels",        20142,  1000,  5,   200, true};
inline constexpr Region GlobalLabelOptions {"GlobalLabelOptions",  21142,  400,   1,   400, true};
inline constexpr Region FixedGroupMembers  {"FixedGroupMembers",   21542,  804,   0,   0,   true};
inline constexpr std::size_t FixedGroupPlaneSize = 201;
inline constexpr Region PortPriorities     {"PortPriorities",      22346,  200,   1,   200, true};
inline constexpr Region SystemBlock        {"SystemBlock",         22546,  100,   0,   0,   true};
inline constexpr std::size_t SystemOptionBits = 22550;
inline constexpr std::size_t FrameModel       = 22552;
inline constexpr std::size_t MenuAccessCodes  = 22556;  // i 0-3 at 22556 + 5i
inline constexpr std::size_t DtmfAccessCodes  = 22576;  // i 0-7 at 22576 + 5i
inline constexpr std::size_t AccessCodeSize   = 5;
inline constexpr Region AttachmentTable    {"AttachmentTable",     22646,  1600,  0,   0,   true};
inline constexpr std::size_t AttachmentCounts = 22646;  // count of id n at 22645 + n
inline constexpr std::size_t AttachmentIds    = 23046;  // 600 big-endian ids
inline constexpr std::size_t AttachmentIdCapacity = 600;
inline constexpr Region Routes             {"Routes",              24246,  150,   3,   50,  true};
inline constexpr std::size_t RouteBase = 23403;  // route n (281-330) at 23403 + 3n
inline constexpr Region AutoDialSequences  {"AutoDialSequences",   24396,  420,   21,  20,  true};
inline constexpr std::size_t AutoDialBase = 18915;  // sequence n (261-280) at 18915 + 21n
inline constexpr Region TemplateFileName   {"TemplateFileName",    24816,  100,   0,   0,   true};
inline constexpr Region PortLabelRelation  {"PortLabelRelation",   24916,  80000, 400, 200, true};
inline constexpr std::size_t RelationBase = 24515;  // (p, n) at 24515 + 400p + n
inline constexpr Region PortSettings       {"PortSettings",        104916, 6000,  30,  200, true};
inline constexpr Region StationKeys        {"StationKeys",         110916, 80000, 400, 200, true};
inline constexpr Region AliasTalkLabels    {"AliasTalkLabels",     190917, 2000,  5,   400, false};
inline constexpr Region AliasListenLabels  {"AliasListenLabels",   192917, 1000,  5,   200, false};
inline constexpr Region LinkAvailability   {"LinkAvailability",    193917, 400,   1,   400, false};
inline constexpr Region LinkingSetup       {"LinkingSetup",        194317, 23,    0,   0,   false};
inline constexpr std::size_t LinkFrameId   = 194317;
inline constexpr std::size_t LinkFrameName = 194318;  // 20 characters, NUL at 194338
inline constexpr std::size_t LinkHubFlag   = 194339;

inline constexpr std::array<Region, 25> kAll = {
    VersionByte, ConfigurationName, LabelDescriptions, AttachmentNames, Unused16843,
    HardwareBlock, LabelKinds, AttachmentFlags, TalkLabels, ListenLabels,
    GlobalLabelOptions, FixedGroupMembers, PortPriorities, SystemBlock, AttachmentTable,
    Routes, AutoDialSequences, TemplateFileName, PortLabelRelation, PortSettings,
    StationKeys, AliasTalkLabels, AliasListenLabels, LinkAvailability, LinkingSetup,
};
}  // namespace layout

}  // namespace model
