#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QKeyEvent;

namespace vantelo {

// The keys every list answers alike, attached to a ListView or GridView
// (`ListKeys.enabled: true`): Page Up / Page Down move the current row by a
// screenful and Home / End to the ends, at once; Tab reaches the list; Enter
// and the menu key act on the current row through `activated` and
// `menuRequested`. A key the row itself takes never reaches the list. A list
// as tall as its rows inside a page's scrolling view pages by what that view
// shows and scrolls it to the row.
class ListKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached to lists only")
    QML_ATTACHED(vantelo::ListKeys)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
public:
    explicit ListKeys(QObject* view);

    static ListKeys* qmlAttachedProperties(QObject* object);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Rows moved by one Page Up / Page Down on the view as it is now drawn.
    int rowsPerPage() const;

signals:
    void enabledChanged();
    void activated(int index);
    void menuRequested(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QKeyEvent* event);
    void moveTo(int index, int positionMode);

    QPointer<QQuickItem> m_view;
    bool m_enabled = false;
};

} // namespace vantelo
