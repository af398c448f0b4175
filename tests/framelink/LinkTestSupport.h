#pragma once
// Shared pieces of the frame-link tests: a host that records what the link
// asked of the application, and a fresh working image with clean codec state.
#include <memory>
#include <string>
#include <vector>

#include "framelink/CommandQueue.h"
#include "framelink/EventStore.h"
#include "framelink/LinkHost.h"
#include "framelink/MessageTable.h"
#include "model/ConfigImage.h"

namespace linktest {

class RecordingHost : public ILinkHost, public ICommProgress {
public:
    RecordingHost() : m_previous(SetLinkHost(this)) {}
    ~RecordingHost() override { SetLinkHost(m_previous); }

    LinkPortSettings PortSettings() const override { return settings; }
    bool IsPolling() const override { return polling; }
    bool DispatchAlways() const override { return dispatchAlways; }
    bool IsLinking() const override { return linking; }
    void SetOperatingConfig(int config) override { operatingConfig = config; }
    void RefreshSetupPage(int page) override { setupPages.push_back(page); }
    void RefreshConfigurePage(int page) override { configurePages.push_back(page); }
    ICommProgress* Progress() override { return this; }

    void Begin(int steps) override { progress.push_back("begin " + std::to_string(steps)); }
    void Step() override { progress.push_back("step"); }
    void End() override { progress.push_back("end"); }

    LinkPortSettings settings;
    bool polling = false;
    bool dispatchAlways = false;
    bool linking = false;
    int operatingConfig = -1;
    std::vector<int> setupPages;
    std::vector<int> configurePages;
    std::vector<std::string> progress;

private:
    ILinkHost* m_previous;
};

// The message table built, the queue empty and every reply buffer cleared,
// as at the start of a run.
inline void ResetCodec() {
    InitMessageTable();
    g_CommandQueue.DiscardAll();
    g_LongReply.fill(0);
    g_ShortReply.fill(0);
    g_StationStatus.fill(0);
    g_LinkBuffer.fill(0);
    g_FrameStatus = 0;
    g_LinkChanged = 0;
    g_pOpenEventStore = nullptr;
}

// A working image of defaults in g_pConfig, an empty open queue and cleared
// reply buffers for the length of a test.
class CodecState {
public:
    CodecState() : m_image(std::make_unique<CConfigImage>(1)), m_previous(g_pConfig) {
        g_pConfig = m_image.get();
        ResetCodec();
    }
    ~CodecState() {
        g_CommandQueue.DiscardAll();
        g_pConfig = m_previous;
        g_pOpenEventStore = nullptr;
    }
    CConfigImage& Image() { return *m_image; }

private:
    std::unique_ptr<CConfigImage> m_image;
    CConfigImage* m_previous;
};

inline std::vector<std::uint8_t> Record(std::uint8_t code, std::uint8_t index, std::size_t size, std::uint8_t fill) {
    std::vector<std::uint8_t> r = {code, index};
    r.insert(r.end(), size, fill);
    return r;
}

inline std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace linktest
