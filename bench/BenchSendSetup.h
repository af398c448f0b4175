/*
 * Builds a link, an exchange and an image, and points the program's globals at them for as long as
 * a SendSetup lives. BenchHost answers the request for port settings with the simulated frame's
 * path and the chosen baud rate. The old pointers are kept and restored, so nested setups must end
 * in reverse order.
 */
#pragma once
// The program's link, exchange and a working image put in place of the
// globals for one send to the simulated frame, and put back afterwards.
#include <memory>
#include <string>
#include <utility>

#include "framelink/FrameExchange.h"
#include "framelink/LinkHost.h"
#include "framelink/MessageTable.h"
#include "framelink/SerialLink.h"
#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "tests/framesim/FrameSimulator.h"

class BenchHost : public ILinkHost {
public:
    BenchHost(std::string port, int baud) {
        m_settings.portName = std::move(port);
        m_settings.baudRate = baud;
    }
    LinkPortSettings PortSettings() const override { return m_settings; }

private:
    LinkPortSettings m_settings;
};

class SendSetup {
public:
    SendSetup(framesim::FrameSimulator& frame, int ports, int baud)
        : m_host(frame.PortPath(), baud), m_exchange(&m_link), m_image(std::make_unique<CConfigImage>(1)) {
        m_previousHost = SetLinkHost(&m_host);
        m_previousLink = g_pSerialLink;
        m_previousExchange = g_pFrameExchange;
        m_previousImage = g_pConfig;
        g_pSerialLink = &m_link;
        g_pFrameExchange = &m_exchange;
        // Ports count from 1: with ports = 40, ports 1 to 40 are set.
        for (int port = 1; port <= ports; ++port) m_image->SetPortFunction(port, model::portfn::Vks880);
        g_pConfig = m_image.get();
        InitMessageTable();
    }
    ~SendSetup() {
        // Restored in the body, before the members these globals point at are destroyed.
        g_pConfig = m_previousImage;
        g_pSerialLink = m_previousLink;
        g_pFrameExchange = m_previousExchange;
        SetLinkHost(m_previousHost);
    }
    CSerialLink& Link() { return m_link; }

private:
    // Order matters: m_exchange takes the address of m_link, so the link must come first.
    BenchHost m_host;
    CSerialLink m_link;
    CFrameExchange m_exchange;
    std::unique_ptr<CConfigImage> m_image;
    ILinkHost* m_previousHost;
    CSerialLink* m_previousLink;
    CFrameExchange* m_previousExchange;
    CConfigImage* m_previousImage;
};
