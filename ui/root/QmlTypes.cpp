/*
 * Registers the singletons of QML module "Vantelo" once per process and lets each engine bring its
 * own objects for some of them. The setters leave plain pointers on the engine as dynamic
 * properties. The factories registered in registerQmlTypes read them back when QML first needs a
 * singleton on that engine. An engine keeps the instance its factory returned, so a setter called
 * after that first use changes nothing for QML. Process-wide objects skip the properties: their
 * factories hold a reference directly.
 */
#include "ui/root/QmlTypes.h"

#include "core/shell/SharedUiState.h"
#include "core/shell/TvMode.h"
#include "core/text/Localization.h"
#include "core/text/ToastCenter.h"
#include "ui/root/AppServices.h"
#include "ui/shell/ListEndState.h"
#include "ui/shell/TvModeState.h"
#include "ui/shell/access/ControlRoleAccessible.h"
#include "ui/shell/access/PasswordFieldAccessible.h"
#include "ui/shell/tv/TabKeys.h"
#include "ui/shell/widgets/PieChartGeometry.h"
#include "ui/shell/widgets/PopupChoices.h"
#include "ui/shell/widgets/SettingsBadgeColours.h"
#include "ui/songs/ArtistTileTexts.h"
#include "ui/theme/Theme.h"
#include "ui/widgets/IconImageProvider.h"
#include "ui/widgets/QrCodeImageProvider.h"
#include "ui/widgets/ScreenSettings.h"
#include "ui/widgets/ScrollIntoView.h"
#include "ui/widgets/TextFieldFocus.h"
#include "ui/widgets/covers/CoverImageProvider.h"
#include "ui/widgets/panel/DialogMetrics.h"

#include <QQmlEngine>

// Generated with the module from the declarations in the headers.
void qml_register_types_Vantelo();

namespace vantelo {

namespace {

// A process-wide object as a QML singleton of every engine (tests make several).
template<typename T>
void registerSharedSingleton(const char* name, T& object)
{
    // The callback keeps a reference, so `object` has to outlive the engines that ask for it; a
    // local variable would dangle. An engine deletes the singleton instances it gets from such
    // callbacks unless they are marked CppOwnership. Without the mark, the first engine to go
    // would take along an object that others still use.
    qmlRegisterSingletonType<T>("Vantelo", 1, 0, name, [&object](QQmlEngine*, QJSEngine*) -> QObject* {
        QJSEngine::setObjectOwnership(&object, QJSEngine::CppOwnership);
        return &object;
    });
}

// Each key is shared by one setter and one factory. If the two differ, no error appears: the
// property reads as an invalid QVariant, and value<QObject*>() turns that into null.
constexpr const char* kSharedUiStateProperty = "vantelo.sharedUiState";
constexpr const char* kScreenSettingsProperty = "vantelo.screenSettings";
constexpr const char* kListEndProperty = "vantelo.listEnd";
constexpr const char* kTvModeProperty = "vantelo.tvMode";

} // namespace

void setQmlSingletons(QQmlEngine& engine, SharedUiState& sharedUiState, TvMode& tvMode)
{
    // Stored as QObject* because the factories ask the variant for exactly that type. The property
    // neither owns the object nor notices its deletion, so the caller keeps both objects alive
    // while the engine runs.
    engine.setProperty(kSharedUiStateProperty, QVariant::fromValue<QObject*>(&sharedUiState));
    engine.setProperty(kTvModeProperty, QVariant::fromValue<QObject*>(&tvMode));
    // The engine takes ownership of a provider added to it. The check leaves an existing provider
    // of that name in place, so a repeated call only updates the two properties above.
    if (!engine.imageProvider(QStringLiteral("icon")))
        engine.addImageProvider(QStringLiteral("icon"), new IconImageProvider);
    if (!engine.imageProvider(QStringLiteral("qr")))
        engine.addImageProvider(QStringLiteral("qr"), new QrCodeImageProvider);
    if (!engine.imageProvider(QStringLiteral("cover")))
        engine.addImageProvider(QStringLiteral("cover"), new CoverImageProvider);
}

void setQmlSettings(QQmlEngine& engine, ScreenSettings& settings)
{
    engine.setProperty(kScreenSettingsProperty, QVariant::fromValue<QObject*>(&settings));
}

void setQmlListEnd(QQmlEngine& engine, ListEndState& state)
{
    engine.setProperty(kListEndProperty, QVariant::fromValue<QObject*>(&state));
}

void registerQmlTypes()
{
    // The initialiser of a function-local static runs once, even when several threads arrive
    // together; later calls pass straight through. A step that must happen for each engine
    // therefore does not belong in this block.
    static const bool registered = [] {
        // The module's other types are declared in their headers and come
        // with the module. The singletons stay here: each hands every engine
        // an object made outside QML (one per process or the one installed on
        // the engine), and Qt 6.4's ahead-of-time compiled lookups of a
        // declared singleton fail ("not defined") on every engine but the
        // first of a process, which is how the tests run.
        // Before the singletons: a module that already holds types when an
        // engine first imports it is taken as registered, and the declared
        // types would be missing.
        qml_register_types_Vantelo();
        installPasswordFieldAccessibility();
        installControlRoleAccessibility();
        qmlRegisterSingletonType<AppServices>("Vantelo", 1, 0, "AppServices", &AppServices::create);
        registerSharedSingleton("L10n", Localization::instance());
        registerSharedSingleton("Toasts", ToastCenter::instance());
        registerSharedSingleton("Theme", Theme::instance());
        qmlRegisterSingletonType<SharedUiState>("Vantelo", 1, 0, "SharedUiState",
                                                [](QQmlEngine* engine, QJSEngine*) -> QObject* {
                                                    // Without setQmlSingletons the property is absent
                                                    // and `state` is null; the ownership call is skipped
                                                    // and QML receives null.
                                                    QObject* state = engine->property(kSharedUiStateProperty).value<QObject*>();
                                                    if (state)
                                                        QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
                                                    return state;
                                                });
        qmlRegisterSingletonType<ScreenSettings>("Vantelo", 1, 0, "AppSettings",
                                                 [](QQmlEngine* engine, QJSEngine*) -> QObject* {
                                                     QObject* settings =
                                                         engine->property(kScreenSettingsProperty).value<QObject*>();
                                                     // With nothing installed, the engine gets a fresh
                                                     // object and keeps ownership of it. Only the
                                                     // installed object is marked CppOwnership below,
                                                     // since C++ code outside the engine owns that one.
                                                     if (!settings)
                                                         return new ScreenSettings(engine);
                                                     QJSEngine::setObjectOwnership(settings, QJSEngine::CppOwnership);
                                                     return settings;
                                                 });
        registerSharedSingleton("DialogMetrics", DialogMetrics::instance());
        qmlRegisterSingletonType<TvModeState>("Vantelo", 1, 0, "Tv", [](QQmlEngine* engine, QJSEngine*) -> QObject* {
            // Here QML gets a new TvModeState per engine and not the installed object itself.
            // qobject_cast accepts null, so an engine without the property gets a TvModeState
            // built with a null mode.
            auto* mode = qobject_cast<TvMode*>(engine->property(kTvModeProperty).value<QObject*>());
            return new TvModeState(mode, engine);
        });
        qmlRegisterSingletonType<ListEndState>("Vantelo", 1, 0, "ListEnd",
                                               [](QQmlEngine* engine, QJSEngine*) -> QObject* {
                                                   QObject* state = engine->property(kListEndProperty).value<QObject*>();
                                                   // Same rule as for `AppSettings`: a fallback object
                                                   // belongs to the engine, an installed one stays with
                                                   // its C++ owner.
                                                   if (!state)
                                                       return new ListEndState(engine);
                                                   QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
                                                   return state;
                                               });
        registerSharedSingleton("TabKeys", TabKeys::instance());
        registerSharedSingleton("ArtistTiles", ArtistTileTexts::instance());
        // Static because registerSharedSingleton keeps a reference that is used long after this
        // lambda has returned. The same holds for the two objects below.
        static PieChartGeometry pieChartGeometry;
        registerSharedSingleton("PieChartGeometry", pieChartGeometry);
        static SettingsBadgeColours settingsBadgeColours;
        registerSharedSingleton("SettingsBadgeColours", settingsBadgeColours);
        static PopupChoices popupChoices;
        registerSharedSingleton("PopupChoices", popupChoices);
        registerSharedSingleton("TextFieldFocus", TextFieldFocus::instance());
        registerSharedSingleton("ScrollIntoView", ScrollIntoView::instance());
        return true;
    }();
    // The value carries no information; the variable exists so that its initialiser runs once.
    Q_UNUSED(registered);
}

} // namespace vantelo
