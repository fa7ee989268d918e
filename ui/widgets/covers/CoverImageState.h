#pragma once

#include "core/time/ScheduledCall.h"
#include "server/covers/CoverResolver.h"
#include "ui/widgets/covers/CoverServices.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <chrono>
#include <memory>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class CoverImageLoad;

// The loading state behind one cover widget (CoverImage, CoverTile,
// CoverCard): decides when a cover file is loaded, and offers the file to the
// picture. Loads go through its `services` (the application's cover services).
//
// Loading decision, made whenever the widget's properties change and no load
// runs:
//  - nothing loaded yet: a widget with a cover loads, after kDelay when
//    `delayLoad` is set (each change within that time starts the wait again);
//  - loaded before: only when a file is held and the cover's item id differs
//    from the one the file was found for does it load again; a cover that
//    found no file keeps the placeholder.
// With `keyedByCover` a cover whose key text (coverKeyText) changes gets a
// fresh state, and with it a fresh load, as if it were a new widget.
class CoverImageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariant cover READ cover WRITE setCover NOTIFY coverChanged)
    Q_PROPERTY(bool delayLoad READ delayLoad WRITE setDelayLoad NOTIFY delayLoadChanged)
    Q_PROPERTY(bool keyedByCover READ keyedByCover WRITE setKeyedByCover NOTIFY keyedByCoverChanged)
    Q_PROPERTY(QString file READ file NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(vantelo::CoverServices* services READ services WRITE setServices NOTIFY servicesChanged)
public:
    static constexpr std::chrono::milliseconds kDelay{400};

    explicit CoverImageState(QObject* parent = nullptr);
    ~CoverImageState() override;

    QVariant cover() const { return m_cover; }
    void setCover(const QVariant& cover);
    bool delayLoad() const { return m_delayLoad; }
    void setDelayLoad(bool delay);
    bool keyedByCover() const { return m_keyedByCover; }
    void setKeyedByCover(bool keyed);
    // The cover file found; empty while none is known.
    QString file() const;
    bool loading() const;

    // The picture of `file` for an Image: decoded off the UI thread at the
    // Image's source size, corners rounded by `radiusRatio` of its width,
    // filling the square (`crop`) or fitted inside it, kept at the top when
    // `alignTop`. Empty without a file.
    Q_INVOKABLE QString imageSource(double radiusRatio, bool crop, bool alignTop) const;

    CoverServices* services() const { return m_services; }
    void setServices(CoverServices* services);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void coverChanged();
    void delayLoadChanged();
    void keyedByCoverChanged();
    void stateChanged();
    void servicesChanged();
    // The outcome of each load: the file, or null when none was found.
    void loaded(const QVariant& file);

private:
    void renew();
    void decide();
    void startLoad();

    QVariant m_cover;
    std::optional<CoverRequest> m_request;
    bool m_delayLoad = false;
    bool m_keyedByCover = false;
    bool m_complete = false;
    CoverServices* m_services = nullptr;
    std::unique_ptr<CoverImageLoad> m_load;
    ScheduledCall m_delayed;
};

} // namespace vantelo
