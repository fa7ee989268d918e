#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

namespace vantelo {

// A lookup of a holder that is not provided (or not visible from where it is
// looked up).
class ProviderNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The application-wide state holders, reachable by type. Each is provided in
// a fixed order and created on its first lookup, never before; the creator of
// a later holder may look up an earlier one, not the other way round. Holders
// the registry created go with it (newest first); shared ones (process-wide
// globals) stay.
//
//   registry.provide<AppBloc>([](StateHolderRegistry&) { return std::make_unique<AppBloc>(); });
//   AppBloc& app = registry.get<AppBloc>();
//
// QML looks holders up by class name: `stateHolders.holder("AppBloc")`.
class StateHolderRegistry : public QObject {
    Q_OBJECT
public:
    explicit StateHolderRegistry(QObject* parent = nullptr);
    ~StateHolderRegistry() override;

    template<typename T>
    void provide(std::function<std::unique_ptr<T>(StateHolderRegistry&)> creator)
    {
        add(typeid(T), T::staticMetaObject.className(),
            [creator = std::move(creator)](StateHolderRegistry& registry) -> std::unique_ptr<QObject> {
                return creator(registry);
            },
            true);
    }

    // A holder that lives outside the registry (a process-wide global); the
    // lookup gives that same object.
    template<typename T>
    void provideShared(std::function<T*()> instance)
    {
        add(typeid(T), T::staticMetaObject.className(),
            [instance = std::move(instance)](StateHolderRegistry&) -> std::unique_ptr<QObject> {
                return std::unique_ptr<QObject>(instance());
            },
            false);
    }

    // The holder of type T, created now if this is its first lookup. Throws
    // ProviderNotFoundError when T is not provided, and whatever its creator throws.
    template<typename T>
    T& get()
    {
        return *static_cast<T*>(lookup(typeid(T), T::staticMetaObject.className()));
    }

    // The same, or null when T is not provided in this context.
    template<typename T>
    T* find()
    {
        try {
            return &get<T>();
        } catch (const ProviderNotFoundError&) {
            return nullptr;
        }
    }

    template<typename T>
    bool isCreated() const
    {
        return created(typeid(T));
    }

    // QML's lookup by class name; logs the failure and gives null.
    Q_INVOKABLE QObject* holder(const QString& className);

signals:
    // A holder was created by its first lookup (for those that follow a
    // holder without creating it early).
    void holderCreated(const QString& className, QObject* holder);

private:
    using Creator = std::function<std::unique_ptr<QObject>(StateHolderRegistry&)>;
    struct Entry {
        std::type_index type;
        QString className;
        Creator creator;
        bool owned;
        QObject* instance = nullptr;
    };

    void add(std::type_index type, const char* className, Creator creator, bool owned);
    QObject* lookup(std::type_index type, const QString& className);
    QObject* create(std::size_t index);
    bool created(std::type_index type) const;

    std::vector<Entry> m_entries;
    std::vector<std::size_t> m_creating; // indices whose creators run now
};

} // namespace vantelo
