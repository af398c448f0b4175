#pragma once
// The application with the real frame link talking to the simulated frame,
// set up for the maps: this frame's linking setup, the link directory and the
// link table the frame answers. Also reads the facts of a printed PDF.
#include <QApplication>

#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "app/FrameSequencesImpl.h"
#include "diagnostics/LinkMapData.h"
#include "framelink/MessageTable.h"
#include "model/ImageLayout.h"
#include "platform/gui/DrawingControl.h"
#include "tests/app/AppFixture.h"
#include "tests/framesim/FrameSimulator.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace maptest {

using Bytes = std::vector<std::uint8_t>;

inline LinkTableEntry E(int a, int pa, int b, int pb, int data, int audio) {
    return {std::uint8_t(a), std::uint8_t(pa), std::uint8_t(b), std::uint8_t(pb), std::uint8_t(data),
            std::uint8_t(audio)};
}

struct PdfFacts {
    int pages = 0;
    std::vector<std::vector<double>> mediaBoxes;
};

inline PdfFacts ReadPdf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PdfFacts facts;
    static const std::regex page(R"(/Type\s*/Page(?![s\w]))");
    facts.pages = int(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()));
    static const std::regex box(R"(/MediaBox\s*\[\s*([^\]]*?)\s*\])");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), box); it != std::sregex_iterator(); ++it) {
        std::istringstream numbers((*it)[1]);
        std::vector<double> b;
        for (double v; numbers >> v;) b.push_back(v);
        facts.mediaBoxes.push_back(b);
    }
    return facts;
}

// Top-level objects of a map that would be drawn with selection handles.
inline int SelectedObjects(const platform::DrawingControl& map) {
    int n = 0;
    for (const platform::DrawingObject* object : map.TopLevel()) n += object->selected ? 1 : 0;
    return n;
}

class MapFrameTest : public AppTest {
protected:
    void SetUp() override {
        Create(false);
        app->SetFrameSequences(&sequences);
        ASSERT_TRUE(Start({"/K"}));
        app->Settings()->m_strSerialPort = frame.PortPath();
        app->Settings()->m_nBaudRate = 115200;
        app->Settings()->m_nNetworkDelay = 0;
        SetLinkingSetup(1, "Home");
        SetDirectory({"", "Studio Two", "Third", ""});
        SetTable({}, 0);
    }

    // What message 45 brings into the image: this frame's ID and name.
    void SetLinkingSetup(int frameId, const std::string& name) {
        Bytes block(model::layout::LinkingSetup.size, 0);
        block[0] = std::uint8_t(frameId);
        std::memcpy(block.data() + 1, name.data(), std::min<std::size_t>(name.size(), 20));
        frame.SetImageBytes(0, model::layout::LinkingSetup.first, block);
    }
    // The link directory (code 48): names of frames 1-4, none present.
    void SetDirectory(const std::array<std::string, 4>& names) {
        Bytes header(116, 0);
        for (int f = 0; f < 4; ++f) std::memcpy(header.data() + 32 + 21 * f, names[f].data(), std::min<std::size_t>(names[f].size(), 20));
        frame.SetLinkAnswer(kMsgLinkDirectory, 0, header);
    }
    // Codes 46 and 47: the count, this frame's id and the entries in blocks of 84.
    void SetTable(const std::vector<LinkTableEntry>& entries, int localFrame) {
        const std::uint32_t n = std::uint32_t(entries.size());
        frame.SetLinkAnswer(kMsgLinkCount, 0, {Bytes::value_type(n >> 24), Bytes::value_type(n >> 16),
                                               Bytes::value_type(n >> 8), Bytes::value_type(n), std::uint8_t(localFrame)});
        for (std::size_t block = 0; block * 84 < std::max<std::size_t>(entries.size(), 1); ++block) {
            Bytes payload(504, 0);
            for (std::size_t i = 0; i < 84 && block * 84 + i < entries.size(); ++i)
                std::memcpy(payload.data() + 6 * i, &entries[block * 84 + i], 6);
            frame.SetLinkAnswer(kMsgLinkTable, std::uint8_t(block + 1), payload);
        }
    }
    // "req code/index" of every block request that reached the frame.
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        for (const framesim::ReceivedPacket& p : frame.Received()) {
            const Bytes& m = p.message;
            if (!p.valid || m.size() < 8 || m[0] != 2 || m[3] != 6) continue;
            out.push_back("req " + std::to_string(m[4]) + "/" + std::to_string(m[5]));
        }
        return out;
    }

    framesim::FrameSimulator frame;
    CFrameSequencesImpl sequences;
};

}  // namespace maptest
