#pragma once

namespace vantelo {

// Start-up: the application's three profile folders (application support,
// configuration, cache) exist and are its user's alone, and so are the files
// directly in them and the application's folders below them. Profiles of
// older versions were made with the default 0755/0644. Only these few
// entries are touched, never the songs in the caches: a closed folder
// closes everything below it.
void restrictProfileToOwner();

} // namespace vantelo
