/*
 * Keeps entries in the order they were provided and builds each object when it is first looked up.
 * Typed and by-name lookups both go through lookup(), which returns the stored instance or calls
 * create(); a creator may come back into lookup() for what it needs. The m_creating stack narrows
 * those nested lookups, so a chain of creators only moves towards the front of the list and cannot
 * loop.
 */
#include "app/startup/StateHolderRegistry.h"

#include "core/logging/Log.h"

#include <QJSEngine>

namespace vantelo {

StateHolderRegistry::StateHolderRegistry(QObject* parent) : QObject(parent) {}

StateHolderRegistry::~StateHolderRegistry()
{
    // Reverse order of provision, not of creation: a creator sees only entries before its own, so
    // a holder goes before those it was built from.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->owned)
            delete it->instance;
    }
}

void StateHolderRegistry::add(std::type_index type, const char* className, Creator creator, bool owned)
{
    m_entries.push_back(Entry{type, QString::fromLatin1(className), std::move(creator), owned});
}

QObject* StateHolderRegistry::lookup(std::type_index type, const QString& className)
{
    // A creator sees only the holders provided before its own.
    const std::size_t visible = m_creating.empty() ? m_entries.size() : m_creating.back();
    // While entry 3 is being created, i covers 0 to 2, so a lookup of entry 3 itself or of entry 5
    // throws.
    for (std::size_t i = 0; i < visible; ++i) {
        if (m_entries[i].type == type)
            return m_entries[i].instance ? m_entries[i].instance : create(i);
    }
    throw ProviderNotFoundError(
        QStringLiteral("No state holder %1 is provided here").arg(className).toStdString());
}

QObject* StateHolderRegistry::create(std::size_t index)
{
    m_creating.push_back(index);
    std::unique_ptr<QObject> instance;
    try {
        instance = m_entries[index].creator(*this);
    } catch (...) {
        // Popped on failure too, or later lookups would stay cut off at this entry. The instance
        // stays null, so the next lookup tries again.
        m_creating.pop_back();
        throw;
    }
    m_creating.pop_back();
    Entry& entry = m_entries[index];
    // Stored before the signal, so a slot that looks the holder up gets this instance.
    entry.instance = instance.release();
    emit holderCreated(entry.className, entry.instance);
    return entry.instance;
}

bool StateHolderRegistry::created(std::type_index type) const
{
    for (const Entry& entry : m_entries) {
        if (entry.type == type)
            return entry.instance != nullptr;
    }
    return false;
}

QObject* StateHolderRegistry::holder(const QString& className)
{
    for (const Entry& entry : m_entries) {
        // With the "::" a bare "AppBloc" matches "vantelo::AppBloc", while "Bloc" does not.
        if (entry.className == className || entry.className.endsWith(QStringLiteral("::") + className)) {
            try {
                QObject* found = lookup(entry.type, entry.className);
                // The registry owns its holders: QML's collector must never delete one it was handed.
                if (found)
                    QJSEngine::setObjectOwnership(found, QJSEngine::CppOwnership);
                return found;
            } catch (const std::exception& error) {
                logError(QString::fromUtf8(error.what()));
                return nullptr;
            }
        }
    }
    logError(QStringLiteral("No state holder %1 is provided here").arg(className));
    return nullptr;
}

} // namespace vantelo
