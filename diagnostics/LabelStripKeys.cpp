/*
 * Passes the label strips' questions about a port's keys on to the global configuration image.
 * Without an image the functions answer 0, false or an empty string, so callers can draw without
 * testing for it.
 */
#include "diagnostics/LabelStripKeys.h"

#include "diagnostics/ReportText.h"
#include "model/ConfigImage.h"

// The report's key-table rules, on the working image.
namespace labelstrip {

int RowKeyCount(int port, int rowKind) { return g_pConfig ? GetKeyTableShape(*g_pConfig, port, rowKind).keys : 0; }

int ExpansionPanels(int port) { return g_pConfig ? g_pConfig->GetExpansionPanelCount(port) : 0; }

int KeyLabelByNumber(int port, int key, bool listen) {
    // Ports outside 1 to 200 are answered with 0 here, before the image is asked.
    if (!g_pConfig || port < 1 || port > 200) return 0;
    return listen ? g_pConfig->GetKeyListenLabel(port, key) : g_pConfig->GetKeyTalkLabel(port, key, 1);
}

int KeyLabel(int port, int rowIndex, bool listen, int position, int level) {
    return g_pConfig ? GetKeyTableLabel(*g_pConfig, port, rowIndex, listen, position, level) : 0;
}

// The leading :: selects the global function of the same name, which takes the image.
bool StationHasSwapRow(int port) { return g_pConfig && ::StationHasSwapRow(*g_pConfig, port); }

std::string PortHeading(int port) { return g_pConfig ? FormatPortHeading(*g_pConfig, port) : std::string(); }

std::string RowTitle(int rowKind, int rowIndex, int port) {
    return g_pConfig ? FormatKeyTableTitle(*g_pConfig, rowKind, rowIndex, port) : std::string();
}

}  // namespace labelstrip
