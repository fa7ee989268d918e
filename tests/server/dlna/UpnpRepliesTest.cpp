/*
 * Pins down how UPnP text is read and written: SSDP datagrams, device descriptions, SOAP answers,
 * event notifications and DIDL-Lite item metadata. No network is involved; small builders assemble
 * the messages and the readers get them directly. Unusable input mostly comes back as an empty
 * optional, a zero or the stopped state, while readSoapAnswer throws UpnpFault. What didlLiteOf
 * and soapEnvelope write is read back by the matching readers and must come out unchanged.
 */
#include "tests/server/dlna/MediaItems.h"
#include "server/dlna/UpnpMessages.h"
#include "server/dlna/UpnpReplies.h"

#include <gtest/gtest.h>

namespace vantelo {
namespace {

using test::mediaItem;

TEST(UpnpRepliesTest, TransportStatesMapOverAndEverythingElseIsStopped)
{
    // Matching is exact and case-sensitive: playing in lower case falls to stopped, and so do
    // PAUSED_RECORDING and an empty text. An unfamiliar state thus reads as not playing.
    const std::pair<const char*, RsPlaybackState> cases[] = {
        {"PLAYING", RsPlaybackState::playing},
        {"PAUSED_PLAYBACK", RsPlaybackState::paused},
        {"TRANSITIONING", RsPlaybackState::transitioning},
        {"STOPPED", RsPlaybackState::stopped},
        {"NO_MEDIA_PRESENT", RsPlaybackState::stopped},
        {"PAUSED_RECORDING", RsPlaybackState::stopped},
        {"playing", RsPlaybackState::stopped},
        {"", RsPlaybackState::stopped},
    };
    for (const auto& [text, state] : cases)
        EXPECT_EQ(transportStateOf(QString::fromLatin1(text)), state) << text;
    EXPECT_EQ(rsPlaybackStateName(RsPlaybackState::transitioning), QStringLiteral("RsPlaybackState.transitioning"));
}

TEST(UpnpRepliesTest, TimesReadInWholeSecondsAndUnknownOnesAreZero)
{
    // Hours, minutes and seconds must all be present: 3:20 has two parts and reads as 0, not as
    // 200. Fractions are dropped, so 1:00:00.5 gives 3600, and hours may take more than two
    // digits: 100 * 3600 = 360000. Callers cannot tell an unknown time from a real zero.
    const std::pair<const char*, quint64> cases[] = {
        {"0:03:20", 200},       {"00:03:20.000", 200}, {"1:00:00.5", 3600}, {"12:00:01", 43201},
        {"0:00:07.123/1000", 7}, {"+0:00:09", 9},       {"100:00:00", 360000},
        {"NOT_IMPLEMENTED", 0}, {"", 0},               {"3:20", 0},         {"a:bc:de", 0},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(upnpTimeSeconds(QString::fromLatin1(text)), seconds) << text;
    EXPECT_EQ(upnpTimeText(0), QStringLiteral("0:00:00"));
    // Hours are written unpadded, minutes and seconds with two digits: 3725 = 3600 + 2 * 60 + 5.
    EXPECT_EQ(upnpTimeText(3725), QStringLiteral("1:02:05"));
}

// The first line is left to the caller, so the same helper also builds a NOTIFY whose headers are
// otherwise those of a good answer.
QByteArray ssdp(const QByteArray& status, const QByteArray& location, const QByteArray& st)
{
    return status + "\r\nCACHE-CONTROL: max-age=120\r\nLOCATION: " + location + "\r\nST: " + st
           + "\r\nUSN: uuid:x::" + st + "\r\n\r\n";
}

TEST(UpnpRepliesTest, SearchAnswersAreTakenOnlyFromTheHostTheyName)
{
    const QHostAddress sender(QStringLiteral("192.0.2.7"));
    const QByteArray renderer1 = "urn:schemas-upnp-org:device:MediaRenderer:1";
    const QByteArray renderer2 = "urn:schemas-upnp-org:device:MediaRenderer:2";
    // The host in LOCATION has to be the sender's own address; another address or a host name such
    // as printer.local is refused. The search target must be a MediaRenderer, where version 2
    // passes as version 1 does.
    struct Case {
        const char* name;
        QByteArray datagram;
        bool taken;
    } cases[] = {
        {"renderer", ssdp("HTTP/1.1 200 OK", "http://192.0.2.7:49152/d.xml", renderer1), true},
        {"later version", ssdp("HTTP/1.1 200 OK", "http://192.0.2.7:49152/d.xml", renderer2), true},
        {"foreign location", ssdp("HTTP/1.1 200 OK", "http://192.0.2.99:49152/d.xml", renderer1), false},
        {"named host", ssdp("HTTP/1.1 200 OK", "http://printer.local:80/d.xml", renderer1), false},
        {"not http", ssdp("HTTP/1.1 200 OK", "file:///etc/passwd", renderer1), false},
        {"media server", ssdp("HTTP/1.1 200 OK", "http://192.0.2.7:1/d.xml", "urn:schemas-upnp-org:device:MediaServer:1"), false},
        {"not an answer", ssdp("NOTIFY * HTTP/1.1", "http://192.0.2.7:49152/d.xml", renderer1), false},
        {"empty", QByteArray(), false},
    };
    for (const Case& each : cases) {
        const auto reply = readSsdpReply(each.datagram, sender);
        EXPECT_EQ(reply.has_value(), each.taken) << each.name;
        // Both rows that are to be taken use port 49152 and the helper's max-age of 120. The guard
        // keeps the reply from being read when there is none, and a wrongly accepted one from
        // adding failures about its port.
        if (reply && each.taken) {
            EXPECT_EQ(reply->location.port(), 49152) << each.name;
            EXPECT_EQ(reply->maxAgeSeconds, 120) << each.name;
        }
    }
}

TEST(UpnpRepliesTest, AByebyeNamesTheDeviceLeavingAndNothingElseDoes)
{
    const QByteArray head = "NOTIFY * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\n";
    struct Case {
        const char* name;
        QByteArray datagram;
        std::optional<QString> udn;
    };
    // The UDN is the part of USN before the double colon, or the whole of it when there is none,
    // as for uuid:r2. Header names and the NTS value match in other case too. The uuid must be
    // there and not be empty, and the first line has to be a NOTIFY, so the same headers in a
    // search answer do not count. The long row would be a good byebye but for its more than 9000
    // bytes.
    const Case cases[] = {
        {"device type", head + "NT: urn:schemas-upnp-org:device:MediaRenderer:1\r\nNTS: ssdp:byebye\r\n"
                               "USN: uuid:r1::urn:schemas-upnp-org:device:MediaRenderer:1\r\n\r\n",
         QStringLiteral("uuid:r1")},
        {"the device itself, other case", head + "nt: uuid:r2\r\nnts: SSDP:BYEBYE\r\nusn: uuid:r2\r\n\r\n",
         QStringLiteral("uuid:r2")},
        {"alive", head + "NTS: ssdp:alive\r\nUSN: uuid:r1::upnp:rootdevice\r\n\r\n", std::nullopt},
        {"search answer", "HTTP/1.1 200 OK\r\nNTS: ssdp:byebye\r\nUSN: uuid:r1\r\n\r\n", std::nullopt},
        {"no uuid", head + "NTS: ssdp:byebye\r\nUSN: upnp:rootdevice\r\n\r\n", std::nullopt},
        {"empty uuid", head + "NTS: ssdp:byebye\r\nUSN: uuid:::upnp:rootdevice\r\n\r\n", std::nullopt},
        {"too long", head + "NTS: ssdp:byebye\r\nUSN: uuid:r1\r\nX: " + QByteArray(9000, 'x') + "\r\n\r\n",
         std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const Case& each : cases)
        EXPECT_EQ(readSsdpByebye(each.datagram), each.udn) << each.name;
}

// The prefix goes ahead of the root element, the place where a DOCTYPE belongs.
QByteArray deviceXml(const QByteArray& device, const QByteArray& prefix = {})
{
    return prefix + "<root xmlns=\"urn:schemas-upnp-org:device-1-0\"><device>" + device + "</device></root>";
}

// One version number serves the device and both services. The event address is relative and has no
// leading slash, and the friendly name holds an escaped ampersand. RenderingControl has no event
// address at all, and the service must be accepted without it.
QByteArray rendererDevice(const QByteArray& controlUrl, const QByteArray& version = "1",
                          const QByteArray& renderingUrl = "/rc/control")
{
    return "<deviceType>urn:schemas-upnp-org:device:MediaRenderer:" + version
           + "</deviceType><friendlyName>Kitchen &amp; Hall</friendlyName><UDN>uuid:r1</UDN><serviceList>"
             "<service><serviceType>urn:schemas-upnp-org:service:AVTransport:"
           + version + "</serviceType><controlURL>" + controlUrl
           + "</controlURL><eventSubURL>avt/event</eventSubURL></service>"
             "<service><serviceType>urn:schemas-upnp-org:service:RenderingControl:"
           + version + "</serviceType><controlURL>" + renderingUrl + "</controlURL></service></serviceList>";
}

TEST(UpnpRepliesTest, DescriptionsGiveServiceAddressesOnTheLocationHostOnly)
{
    const QUrl location(QStringLiteral("http://192.0.2.7:49152/desc/root.xml"));
    const auto plain = readRendererDescription(deviceXml(rendererDevice("/avt/control")), location);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->udn, QStringLiteral("uuid:r1"));
    EXPECT_EQ(plain->friendlyName, QStringLiteral("Kitchen & Hall"));
    // Both addresses resolve against the location, whose path is /desc/root.xml: a leading slash
    // starts at the root of the host, while avt/event lands beside root.xml, under /desc.
    EXPECT_EQ(plain->avTransport.controlUrl, QUrl(QStringLiteral("http://192.0.2.7:49152/avt/control")));
    EXPECT_EQ(plain->avTransport.eventSubUrl, QUrl(QStringLiteral("http://192.0.2.7:49152/desc/avt/event")));
    ASSERT_TRUE(plain->renderingControl);

    const auto version2 = readRendererDescription(deviceXml(rendererDevice("/avt/control", "2")), location);
    ASSERT_TRUE(version2);
    EXPECT_EQ(version2->avTransport.serviceType, QStringLiteral("urn:schemas-upnp-org:service:AVTransport:2"));

    // The root device is not a renderer here; the reader has to go down into its deviceList and
    // take UDN and services from the embedded one.
    const auto embedded = readRendererDescription(
        deviceXml("<deviceType>urn:schemas-upnp-org:device:Basic:1</deviceType><deviceList><device>"
                  + rendererDevice("/avt/control") + "</device></deviceList>"),
        location);
    ASSERT_TRUE(embedded);
    EXPECT_EQ(embedded->udn, QStringLiteral("uuid:r1"));

    // A volume service on another host is dropped alone and the renderer stays usable. AVTransport
    // on another host, checked next, costs the whole description, since nothing can be played
    // without it.
    const auto foreignVolume = readRendererDescription(
        deviceXml(rendererDevice("/avt/control", "1", "http://192.0.2.99/rc")), location);
    ASSERT_TRUE(foreignVolume);
    EXPECT_FALSE(foreignVolume->renderingControl);

    EXPECT_FALSE(readRendererDescription(deviceXml(rendererDevice("http://192.0.2.99:80/avt")), location));
    // The description itself is the good one from above, so it is the DOCTYPE alone that gets it
    // refused.
    EXPECT_FALSE(readRendererDescription(
        deviceXml(rendererDevice("/avt/control"), "<!DOCTYPE root [<!ENTITY x \"y\">]>"), location));
    // The padding by itself is as long as the limit, so the document around it takes the total
    // above, although the XML is well-formed.
    EXPECT_FALSE(readRendererDescription(
        deviceXml(rendererDevice("/avt/control") + QByteArray(kMaxUpnpXmlBytes, ' ')), location));
    EXPECT_FALSE(readRendererDescription("<root><device>", location));
}

TEST(UpnpRepliesTest, SoapAnswersGiveTheirArgumentsAndFaultsTheirCode)
{
    const QByteArray answer =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
        "<u:GetPositionInfoResponse xmlns:u=\"urn:schemas-upnp-org:service:AVTransport:1\">"
        "<TrackDuration>0:03:20</TrackDuration><RelTime>0:00:07</RelTime><TrackURI>http://a/b?x=1&amp;y=2</TrackURI>"
        "</u:GetPositionInfoResponse></s:Body></s:Envelope>";
    const auto arguments = readSoapAnswer(answer);
    EXPECT_EQ(arguments.value(QStringLiteral("RelTime")), QStringLiteral("0:00:07"));
    EXPECT_EQ(arguments.value(QStringLiteral("TrackURI")), QStringLiteral("http://a/b?x=1&y=2"));

    const QByteArray fault =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
        "<faultcode>s:Client</faultcode><faultstring>UPnPError</faultstring><detail>"
        "<UPnPError xmlns=\"urn:schemas-upnp-org:control-1-0\"><errorCode>701</errorCode>"
        "<errorDescription>Transition not available</errorDescription></UPnPError></detail></s:Fault></s:Body></s:Envelope>";
    // FAIL leaves the test if nothing is thrown. The fault has to carry the device's description
    // in its message as well as the code.
    try {
        readSoapAnswer(fault);
        FAIL() << "a fault must throw";
    } catch (const UpnpFault& error) {
        EXPECT_EQ(error.code(), 701);
        EXPECT_NE(QString::fromUtf8(error.what()).indexOf(QStringLiteral("Transition not available")), -1);
    }
    // Code 0 sets an answer that cannot be read apart from an error the device reported: no bytes,
    // an HTML page, and an envelope with an empty body.
    for (const QByteArray& broken : {QByteArray(), QByteArray("<html>500</html>"),
                                     QByteArray("<s:Envelope xmlns:s=\"x\"><s:Body/></s:Envelope>")}) {
        try {
            readSoapAnswer(broken);
            FAIL() << broken.constData();
        } catch (const UpnpFault& error) {
            EXPECT_EQ(error.code(), 0);
        }
    }
}

TEST(UpnpRepliesTest, NotifyBodiesGiveStateUriAndTheEscapedItemId)
{
    const RsMediaInfo media = mediaItem(QStringLiteral("song-7"), QStringLiteral("http://h/id/k?a=1&b=2"), QStringLiteral("T"));
    // Notifications are nested: the metadata sits in an attribute of the inner event, which itself
    // travels as text inside LastChange. The ampersand in the address is therefore escaped twice
    // and has to be unescaped twice. Both values go into one arg call, which fills the markers in
    // a single pass; chained calls would also look for markers in the text already inserted.
    const QString inner = QStringLiteral(
                              "<Event xmlns=\"urn:schemas-upnp-org:metadata-1-0/AVT/\"><InstanceID val=\"0\">"
                              "<TransportState val=\"PAUSED_PLAYBACK\"/><CurrentTrackURI val=\"%1\"/>"
                              "<CurrentTrackMetaData val=\"%2\"/></InstanceID></Event>")
                              .arg(media.uri.toHtmlEscaped(), didlLiteOf(media).toHtmlEscaped());
    const QByteArray body = "<e:propertyset xmlns:e=\"urn:schemas-upnp-org:event-1-0\"><e:property><LastChange>"
                            + inner.toHtmlEscaped().toUtf8() + "</LastChange></e:property></e:propertyset>";
    const auto change = readTransportNotify(body);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->state, RsPlaybackState::paused);
    EXPECT_EQ(change->currentUri, media.uri);
    EXPECT_EQ(change->metadataId, QStringLiteral("song-7"));

    // A different root element and a DOCTYPE each give no change at all, not one with default
    // values.
    EXPECT_FALSE(readTransportNotify("<e:other xmlns:e=\"x\"/>"));
    EXPECT_FALSE(readTransportNotify("<!DOCTYPE a><e:propertyset xmlns:e=\"x\"/>"));
}

TEST(UpnpRepliesTest, EchoedMetadataWithABareAmpersandStillGivesItsId)
{
    // A bare ampersand is not well-formed XML and would stop a strict parser inside the title, yet
    // both the id and the complete title are expected.
    const QString sloppy = QStringLiteral(
        "<DIDL-Lite xmlns=\"urn:schemas-upnp-org:metadata-1-0/DIDL-Lite/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
        "<item id=\"song-9\" parentID=\"-1\"><dc:title>Rock & Roll</dc:title></item></DIDL-Lite>");
    EXPECT_EQ(didlItemId(sloppy), QStringLiteral("song-9"));
    EXPECT_EQ(didlMediaInfo(sloppy).title, QStringLiteral("Rock & Roll"));
    // Missing or unreadable metadata gives no id, as distinct from an empty one.
    EXPECT_FALSE(didlItemId(QString()));
    EXPECT_FALSE(didlItemId(QStringLiteral("<not really")));
}

TEST(UpnpRepliesTest, WrittenCallsAndMetadataCarryMarkupCharactersIntact)
{
    RsMediaInfo media;
    // The values hold characters that would end an attribute, open a tag or close a CDATA section
    // if they were written raw.
    media.id = QStringLiteral("id\"<1>");
    media.uri = QStringLiteral("http://192.0.2.1:5000/id/abc?x=1&y=2");
    media.title = QStringLiteral("A & <B>");
    media.artist = QStringLiteral("C \"D\"");
    media.album = QStringLiteral("]]> E");
    const QString didl = didlLiteOf(media);
    const RsMediaInfo back = didlMediaInfo(didl);
    EXPECT_EQ(back.id, media.id);
    EXPECT_EQ(back.title, media.title);
    EXPECT_EQ(back.artist, media.artist);
    EXPECT_EQ(back.album, media.album);
    EXPECT_FALSE(back.cover);

    const QString type = QStringLiteral("urn:schemas-upnp-org:service:AVTransport:1");
    const QByteArray envelope = soapEnvelope(type, QStringLiteral("SetAVTransportURI"),
                                             {{QStringLiteral("InstanceID"), QStringLiteral("0")},
                                              {QStringLiteral("CurrentURI"), media.uri},
                                              {QStringLiteral("CurrentURIMetaData"), didl}});
    // The reader for answers can read a call as well, because both carry their arguments as
    // children of one element in the body. The metadata is XML itself, so equality shows that it
    // passed through as text and was not parsed as part of the envelope.
    const auto arguments = readSoapAnswer(envelope);
    EXPECT_EQ(arguments.value(QStringLiteral("CurrentURI")), media.uri);
    EXPECT_EQ(arguments.value(QStringLiteral("CurrentURIMetaData")), didl);
    EXPECT_EQ(soapActionHeader(type, QStringLiteral("Play")),
              QByteArray("\"urn:schemas-upnp-org:service:AVTransport:1#Play\""));
}

TEST(UpnpRepliesTest, TheMetadataNamesTheStreamsTypeWhenKnown)
{
    RsMediaInfo media = mediaItem(QStringLiteral("1"), QStringLiteral("http://192.0.2.1/id/k"), QStringLiteral("t"));
    // A type that is absent and one that is a null string both fall back to the audio wildcard, so
    // the type's place in protocolInfo is not left blank.
    const std::pair<std::optional<QString>, QString> cases[] = {
        {QStringLiteral("audio/flac"), QStringLiteral("http-get:*:audio/flac:*")},
        {std::nullopt, QStringLiteral("http-get:*:audio/*:*")},
        {QString(), QStringLiteral("http-get:*:audio/*:*")},
    };
    for (const auto& [type, protocolInfo] : cases) {
        media.mimeType = type;
        const QString didl = didlLiteOf(media);
        EXPECT_TRUE(didl.contains(QStringLiteral("protocolInfo=\"") + protocolInfo + u'"')) << didl.toStdString();
    }
}

TEST(UpnpRepliesTest, RecordsCompareAndHashFieldByField)
{
    RsMediaInfo a = mediaItem(QStringLiteral("1"), QStringLiteral("u"), QStringLiteral("t"));
    RsMediaInfo b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // An album set to a null string differs from no album at all, and both the comparison and the
    // hash keep the two apart.
    b.album = QString();
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
    // Equal records built separately must hash alike, or a lookup in a hash container would miss
    // them.
    EXPECT_EQ(qHash(RsRenderEvent{std::nullopt, RsPlaybackState::playing}),
              qHash(RsRenderEvent{std::nullopt, RsPlaybackState::playing}));
}

} // namespace
} // namespace vantelo
