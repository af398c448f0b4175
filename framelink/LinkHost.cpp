/*
 * Keeps the installed host pointer and answers with the null host while none is set.
 */
#include "framelink/LinkHost.h"

namespace {
ILinkHost g_nullHost;
ILinkHost* g_host = nullptr;
}  // namespace

ILinkHost& LinkHost() { return g_host ? *g_host : g_nullHost; }

ILinkHost* SetLinkHost(ILinkHost* host) {
    ILinkHost* previous = g_host;
    g_host = host;
    return previous;
}
