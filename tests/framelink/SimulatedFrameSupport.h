#pragma once
// What tests against the simulated frame share: the application's link,
// transaction object and snapshot pointed at a test's own, and a label
// written into or read from a stored configuration.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "framelink/FrameExchange.h"
#include "framelink/Sequences.h"
#include "framelink/SerialLink.h"
#include "model/ConfigImage.h"
#include "tests/framesim/FrameSimulator.h"

namespace simframe {

// The application's pointers name the test's objects while this lives and
// what they named before afterwards.
class PointedLink {
public:
    PointedLink(CSerialLink& link, CFrameExchange& exchange, CConfigImage& snapshot)
        : m_link(g_pSerialLink), m_exchange(g_pFrameExchange), m_snapshot(g_pConfigSnapshot) {
        g_pSerialLink = &link;
        g_pFrameExchange = &exchange;
        g_pConfigSnapshot = &snapshot;
    }
    ~PointedLink() {
        g_pSerialLink = m_link;
        g_pFrameExchange = m_exchange;
        g_pConfigSnapshot = m_snapshot;
    }
    PointedLink(const PointedLink&) = delete;
    PointedLink& operator=(const PointedLink&) = delete;

private:
    CSerialLink* m_link;
    CFrameExchange* m_exchange;
    CConfigImage* m_snapshot;
};

// Stores a configuration whose label 1 reads text; other bytes as a new image.
inline void StoreLabel(framesim::FrameSimulator& frame, int config, const std::string& text) {
    CConfigImage image(1);
    image.SetLabelText(1, text);
    frame.SetImage(config, image.Data());
}

inline std::string StoredLabel(const framesim::FrameSimulator& frame, int config) {
    CConfigImage image(0);
    const std::vector<std::uint8_t> bytes = frame.Image(config);
    std::copy(bytes.begin(), bytes.end(), image.Data());
    return image.GetLabelText(1);
}

}  // namespace simframe
