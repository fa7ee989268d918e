#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind the "Latest Log" page of the developer settings: the tail of the
// newest day's log file and the page's key handling.
class LogViewerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY textChanged)
    // The same text as escaped rich text with a line height of 1.5.
    Q_PROPERTY(QString richText READ richText NOTIFY textChanged)
public:
    static constexpr int kScrollStep = 100;

    explicit LogViewerModel(QObject* parent = nullptr);

    QString title() const;
    QString text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    QString richText() const;

    // Reads the newest log; with no log file, shows the "No log file" toast.
    Q_INVOKABLE void load();
    // Arrow Up / Arrow Down key-downs scroll by 100 logical pixels: returns the
    // scroll change, 0 for keys the page ignores.
    Q_INVOKABLE int scrollDeltaForKey(int key) const;

signals:
    void textChanged();

private:
    QString m_text;
};

} // namespace vantelo
