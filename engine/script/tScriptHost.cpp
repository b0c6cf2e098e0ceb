/*
 * Keeps the installed host, unowned, and falls back to a do-nothing one.
 */
#include "engine/script/tScriptHost.h"

namespace {

tScriptHost gNoHost;
tScriptHost* gHost = nullptr;

}  // namespace

void gSetScriptHost(tScriptHost* host) { gHost = host; }

tScriptHost* gGetScriptHost() { return gHost != nullptr ? gHost : &gNoHost; }
