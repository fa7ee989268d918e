#pragma once

#include <memory>

namespace vantelo {

class AppContext;
class AppRouter;
class AppServices;
class CoverServices;
class LibraryPageServices;
class LoginPageServices;
class PageShell;
class SettingsPageServices;
class SongsPageServices;
class TransferPageServices;

// The services of one run's pages, built from the application context: the
// transfer, cover, login, song-list and settings services QML reaches through the
// singleton `AppServices`. Destroyed after the engine whose pages use them.
struct RootServices {
    RootServices();
    RootServices(RootServices&&) noexcept;
    RootServices& operator=(RootServices&&) noexcept;
    ~RootServices();

    std::unique_ptr<TransferPageServices> transfer;
    std::unique_ptr<CoverServices> covers;
    std::unique_ptr<LoginPageServices> login;
    std::unique_ptr<SongsPageServices> songs;
    std::unique_ptr<SettingsPageServices> settings;
    std::unique_ptr<LibraryPageServices> library;

    // Hands them to `services`, where the pages read them.
    void publish(AppServices& services) const;
};

// Builds the pages' services for `context`, navigating with `router`, and
// hands the page shell's song-list dialogs the models they open (deleting
// local files, adding to a playlist, downloading).
RootServices makeRootServices(AppContext& context, AppRouter& router, PageShell& shell);

} // namespace vantelo
