#pragma once

class QQmlEngine;

namespace vantelo {

class ListEndState;
class ScreenSettings;
class SharedUiState;
class TvMode;

// Makes the singletons of module "Vantelo" known to every QML engine: L10n
// (Localization), Toasts (ToastCenter) and the rest, each standing for an
// object made outside QML. The module's other C++ types are declared in their
// own headers (QML_ELEMENT) and come with the module. Safe to call twice.
void registerQmlTypes();

// The objects the singletons of `engine` stand for that belong to one
// application context (the rest are process-wide), and the image providers
// ("image://icon/..."), with the TV mode `Tv` follows. Set before the engine
// loads anything; an engine without them shows null there (and the desktop layouts).
void setQmlSingletons(QQmlEngine& engine, SharedUiState& sharedUiState, TvMode& tvMode);
// The settings `AppSettings` stands for on `engine`; set before the engine
// loads anything. An engine without them hands the screens no sections.
void setQmlSettings(QQmlEngine& engine, ScreenSettings& settings);
// The list ends `ListEnd` stands for on `engine`; set before the engine loads
// anything. An engine without one shows the default end text.
void setQmlListEnd(QQmlEngine& engine, ListEndState& state);

} // namespace vantelo
