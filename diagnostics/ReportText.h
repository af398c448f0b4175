#pragma once
// The plain-text configuration report: fixed-pitch lines ending in CR LF,
// built from the configuration image section by section, and the text
// helpers the label strips share with it (station headings, key-row shapes,
// titles and key lookups).
#include <array>
#include <functional>
#include <string>
#include <vector>

class CConfigImage;

// Sections in the order they are written.
enum ReportSection : int {
    kReportTitlePage,
    kReportFrameAndSystem,
    kReportLabelsAndDescriptions,
    kReportGlobalAdvanced,
    kReportFixedGroupMembers,
    kReportPartyLinePresets,
    kReportLabelAttachments,
    kReportInterfaceLocalSetups,
    kReportStationLocalSetups,
    kReportStationKeyAssignments,
    kReportSectionCount
};
// The section's name (also the caption of its check box).
unsigned ReportSectionStringId(int section);

// Key-table row kinds.
enum KeyRowKind : int {
    kKeyRowCodes = 0,
    kKeyRowMain = 1,
    kKeyRowSwap = 2,
    kKeyRowExpansion = 3,
    kKeyRowAssignment = 4,
    kKeyRowMainSelector = 5,
    kKeyRowExpansionSelector = 6,
};
inline constexpr int kMainRowIndex = 20;
inline constexpr int kSwapRowIndex = 1;

// Port function name for ports; "Fixed Group ", "Party Line " or "  (??)  ".
std::string GetFunctionText(const CConfigImage& image, int id);
// Kind word, number within the class, function text and description.
std::string FormatLabelKindLine(const CConfigImage& image, int id);
// "TALK  (LISTN)  " followed by the port's label kind line.
std::string FormatPortHeading(const CConfigImage& image, int port);
bool StationHasSwapRow(const CConfigImage& image, int port);
struct KeyTableShape {
    int keys = 0;
    int levels = 0;
};
KeyTableShape GetKeyTableShape(const CConfigImage& image, int port, int rowKind);
std::string FormatKeyTableTitle(const CConfigImage& image, int rowKind, int rowIndex, int port);
// The row kind of a row index: 1 swap, 2-7 expansion, 8-15 assignment, else main.
int KeyTableRowKind(int rowIndex);
// The label id on position o (from 1) of a row; talk labels at `level` on
// the main and swap rows and at level 1 on panels. Port 0 gives 0.
int GetKeyTableLabel(const CConfigImage& image, int port, int rowIndex, bool listen, int position, int level);
// The attachment's description in the report (8 relays per relay module).
std::string FormatAttachmentReportText(const CConfigImage& image, int id);

// Writes report sections into a sink, one piece at a time.
class CReportText {
public:
    using Sink = std::function<void(const std::string&)>;
    CReportText(const CConfigImage& image, Sink sink) : m_image(image), m_sink(std::move(sink)) {}

    // The ticked sections, in the order of ReportSection.
    void WriteSections(const std::array<bool, kReportSectionCount>& ticked);
    void WriteSection(int section);

    void WriteTitlePage();
    void WriteFrameAndSystem();
    void WriteLabelsAndDescriptions();
    void WriteGlobalAdvanced();
    void WriteFixedGroupMembers();
    void WritePartyLinePresets();
    void WriteLabelAttachments();
    void WriteInterfaceLocalSetups();
    void WriteStationLocalSetups();
    void WriteStationKeyAssignments();

    void WriteSectionHeading(const std::string& name);
    // set 1 talk, 2 listen labels.
    void WriteLabelList(const std::string& caption, const std::vector<int>& ids, int set);
    void WriteOptionLine(const std::string& caption, bool flag);
    void WriteValueLine(const std::string& caption, const std::string& text);
    void WriteKeyTable(int rowKind, int rowIndex);
    void WriteSelectorKeyTable(int rowKind, int firstPosition, int firstColumn, int count);

    int CurrentPort() const { return m_nPort; }

private:
    void Put(const std::string& text) { m_sink(text); }
    void WriteGroupSection(int section, int first, int last);
    std::string Label(int id, int set) const;

    const CConfigImage& m_image;
    Sink m_sink;
    int m_nPort = 0;
};

// The whole report of the ticked sections as one text (tests, previews).
std::string BuildConfigurationReport(const CConfigImage& image, const std::array<bool, kReportSectionCount>& ticked);
