/*
 * Loads a QML component into a real window and lets a test find items, read their texts and send
 * input. Both constructors go through `setUp`, which prepares the engine before anything can be
 * loaded; `load` and `loadData` differ only in where the QML comes from and meet in `finish`,
 * which creates the object and shows the window. Lookups all rest on `items`, which walks the
 * visual tree afresh each time, so they see delegates and popups created since the last call.
 */
#include "QmlScreen.h"

#include "ui/root/QmlTypes.h"

#include <QQmlComponent>
#include <QKeyEvent>
#include <QTest>

namespace vantelo::test {

namespace {

void collect(QQuickItem* root, const QString& objectName, QList<QQuickItem*>& found)
{
    // `items` passes a null root when nothing was loaded or loading failed.
    if (!root)
        return;
    for (QQuickItem* child : root->childItems()) {
        // A parent is added before its descendants, and the search goes on below a match, so
        // nested items of the same name are all found.
        if (child->objectName() == objectName)
            found.append(child);
        collect(child, objectName, found);
    }
}

} // namespace

QmlScreen::QmlScreen(QSize size) : m_ownBus(std::make_unique<AppEventBus>()), m_bus(*m_ownBus), m_router(m_bus, m_tvMode)
{
    setUp(size);
}

QmlScreen::QmlScreen(AppEventBus& bus, QSize size) : m_bus(bus), m_router(m_bus, m_tvMode) { setUp(size); }

void QmlScreen::setUp(QSize size)
{
    registerQmlTypes();
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    setQmlSingletons(m_engine, m_sharedUiState, m_tvMode);
    m_services.setRouter(&m_router);
    m_services.setPageShell(&m_pageShell);
    AppServices::install(m_engine, m_services);
    m_window.resize(size);
}

QmlScreen::~QmlScreen()
{
    // Destroys the QML objects while the window, engine and services they use still exist.
    m_object.reset();
}

bool QmlScreen::load(const QString& modulePath, const QVariantMap& properties)
{
    QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/Vantelo/") + modulePath));
    return finish(component, properties);
}

bool QmlScreen::loadData(const QByteArray& qml, const QVariantMap& properties)
{
    QQmlComponent component(&m_engine);
    // The URL names no file to read; it is the base for relative references in the text.
    component.setData(qml, QUrl(QStringLiteral("qrc:/Vantelo/test/Frame.qml")));
    return finish(component, properties);
}

bool QmlScreen::finish(QQmlComponent& component, const QVariantMap& properties)
{
    if (!component.isReady()) {
        m_errors = component.errorString();
        return false;
    }
    m_object.reset(component.createWithInitialProperties(properties));
    m_root = qobject_cast<QQuickItem*>(m_object.get());
    if (!m_root) {
        // An object that isn't an Item, such as a plain QtObject, is created but has no place in
        // the window; `root()` is then null.
        m_errors = m_object ? QStringLiteral("not an Item") : component.errorString();
        return false;
    }
    m_root->setParentItem(m_window.contentItem());
    m_root->setSize(m_window.size());
    m_window.show();
    // Keys go to the active window only.
    m_window.requestActivate();
    return QTest::qWaitForWindowExposed(&m_window) && QTest::qWaitForWindowActive(&m_window);
}

QQuickItem* QmlScreen::item(const QString& objectName, const QString& text) const
{
    // A null `text` matches any item, but an empty string that isn't null matches only items whose
    // text is empty.
    for (QQuickItem* found : items(objectName))
        if (text.isNull() || found->property("text").toString() == text)
            return found;
    return nullptr;
}

QList<QQuickItem*> QmlScreen::items(const QString& objectName) const
{
    QList<QQuickItem*> found;
    if (m_root && m_root->objectName() == objectName)
        found.append(m_root);
    collect(m_root, objectName, found);
    // Then the window's other layers, where open popups and menus live.
    for (QQuickItem* layer : m_window.contentItem()->childItems()) {
        // Already searched above; without this its items would be listed twice.
        if (layer == m_root)
            continue;
        if (layer->objectName() == objectName)
            found.append(layer);
        collect(layer, objectName, found);
    }
    return found;
}

QStringList QmlScreen::texts(const QString& objectName) const
{
    QStringList result;
    for (QQuickItem* found : items(objectName))
        if (found->isVisible())
            result.append(found->property("text").toString());
    return result;
}

void QmlScreen::resize(QSize size)
{
    m_window.resize(size);
    // Nothing binds the root to the window's size, so it is set by hand, as in `finish`.
    if (m_root)
        m_root->setSize(size);
}

bool QmlScreen::click(QQuickItem* target)
{
    if (!target || !target->isVisible())
        return false;
    // Positioners and layouts place their items when the scene is next drawn.
    m_window.grabWindow();
    // A 100x40 item at (200, 50) in the scene is clicked at (250, 70). The click goes to the
    // window, so an item lying on top may take it.
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

void QmlScreen::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(&m_window, key, modifiers);
}

void QmlScreen::type(const QString& text)
{
    for (const QChar c : text) {
        // Key code 0 with only the text set: text fields insert the character, but handlers that
        // compare key codes need `pressKey`.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&m_window, &press);
        QCoreApplication::sendEvent(&m_window, &release);
    }
}

QImage QmlScreen::grab()
{
    return m_window.grabWindow();
}

} // namespace vantelo::test
