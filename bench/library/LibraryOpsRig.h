#pragma once

#include "server/clients/MusicServerApi.h"
#include "server/records/ClientDevice.h"
#include "server/registry/ServerRegistry.h"

#include "fakes/FakeSubsonicLibraryServer.h"

namespace vantelo::bench {

// The store benchmark's 100,000 songs with their 8,000 albums (one in twenty
// starred) and 2,000 artists, read through the Subsonic client of server
// "server-1" (the songs' server) on the loopback fake, whose song search
// always fails.
struct LibraryOps {
    test::FakeSubsonicLibraryServer server;
    ServerRegistry registry;
    ServerConfigPtr record;
    ClientDevicePtr device;

    LibraryOps();
    MusicServerApi& client() { return *record->api(); }
    ListFilters scoped(ListFilters filters = {}) { return client().withServerScope(filters); }
};

// Made once, on first use.
LibraryOps& ops();

} // namespace vantelo::bench
