// The map view's local pages, loaded in a real web view with the program's web
// profile and driven by the same JavaScript calls the player sends.

#include "library/programpaths.h"
#include "playback/displaytexts.h"
#include "playback/mappages.h"
#include "playback/mapwebpage.h"
#include "playback/mapwebprofile.h"
#include "runfolder.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>

namespace {

struct ConsoleMessage
{
    QWebEnginePage::JavaScriptConsoleMessageLevel level;
    QString text;
    int line;
    QString source;
};

// The program's page, keeping every console message so a test can prove a
// page stayed silent.
class ConsolePage : public MapWebPage
{
public:
    using MapWebPage::MapWebPage;

    QList<ConsoleMessage> messages;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override
    {
        messages.append({level, message, lineNumber, sourceID});
    }
};

// Warnings and errors, except a tile that failed to arrive: offline that is
// the expected outcome, not a fault of the page's script.
QStringList complaints(const QList<ConsoleMessage> &messages)
{
    QStringList found;
    for (const ConsoleMessage &m : messages) {
        if (m.level == QWebEnginePage::InfoMessageLevel)
            continue;
        const bool tileFailure = m.text.startsWith(QLatin1String("Failed to load resource: net::"))
                && (m.source.startsWith(QLatin1String("https://tile.openstreetmap.org/"))
                    || m.source.startsWith(QLatin1String("http://127.0.0.1:")));
        if (!tileFailure)
            found.append(QStringLiteral("%1:%2: %3").arg(m.source).arg(m.line).arg(m.text));
    }
    return found;
}

// A throwaway self-signed certificate for 127.0.0.1, so the test server can
// speak https like the real tile server; the test pages accept it.
const char testCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBjzCCATagAwIBAgIUfruqkPxLjt5Ul3Qb0E/LpEMIe7IwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIwNzA2NDgwOFoYDzIxMjYxMTEz
MDY0ODA4WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAStNNmj+KY6ku6uqi+Ck/mUJcM692aOoUDepdcjEh7iPHwqc2U+bId4
dVhh2syeOgd2uCzACCG+feHPo20IltFVo2QwYjAdBgNVHQ4EFgQUSg5I7ji16PRK
sHj15gVxe1nYllAwHwYDVR0jBBgwFoAUSg5I7ji16PRKsHj15gVxe1nYllAwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0cAMEQC
IDEE8X5yeLDiq3N84WNVJ7lMkpbyymoajFPRPkvwU6XuAiBvSBNYNu3xpPUO3EKu
srgytn7lmYJy3YeWMWVUQn/udA==
-----END CERTIFICATE-----
)";
const char testPrivateKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgQSODCLsUfuiCLgKj
2oAxqDt3OInb3bwSDwAmHwBno3ihRANCAAStNNmj+KY6ku6uqi+Ck/mUJcM692aO
oUDepdcjEh7iPHwqc2U+bId4dVhh2syeOgd2uCzACCG+feHPo20IltFV
-----END PRIVATE KEY-----
)";

// A tile server on 127.0.0.1 that records each request's headers and answers
// the way a test asks.
class LocalTileServer : public QObject
{
public:
    enum class Answer { Tile, Html, TooManyRequests, Silent };

    struct Request
    {
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    explicit LocalTileServer(Answer answer, bool https = true, QObject *parent = nullptr)
        : QObject(parent), m_answer(answer), m_https(https)
    {
        if (https) {
            auto *server = new QSslServer(this);
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setLocalCertificate(QSslCertificate(QByteArray(testCertificate)));
            tls.setPrivateKey(QSslKey(QByteArray(testPrivateKey), QSsl::Ec));
            server->setSslConfiguration(tls);
            m_server = server;
        } else {
            m_server = new QTcpServer(this);
        }
        // Announced once an https handshake is done, at once for plain http.
        QObject::connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this,
                                 [this, socket] { readRequest(socket); });
                readRequest(socket);
            }
        });
    }

    bool listen() { return m_server->listen(QHostAddress::LocalHost); }
    // How the program is told to use it.
    TileServer tileServer() const
    {
        return { base() + QStringLiteral("/{z}/{x}/{y}.png"), QStringLiteral("Test tiles"), {}, {} };
    }
    QString base() const
    {
        return QStringLiteral("%1://127.0.0.1:%2")
                .arg(m_https ? QLatin1String("https") : QLatin1String("http"))
                .arg(m_server->serverPort());
    }

    QList<Request> requests;

private:
    void readRequest(QTcpSocket *socket)
    {
        QByteArray &buffer = m_pending[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        m_pending.remove(socket);
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
        }
        requests.append(request);

        if (m_answer == Answer::Silent)
            return;
        QByteArray type = "text/html";
        QByteArray body = "<html><body>Sign in to use this network</body></html>";
        if (m_answer == Answer::Tile) {
            QImage tile(256, 256, QImage::Format_RGB32);
            tile.fill(QColor(0xaa, 0xd3, 0xdf));
            body.clear();
            QBuffer png(&body);
            png.open(QIODevice::WriteOnly);
            tile.save(&png, "PNG");
            type = "image/png";
        }
        // Fresh for a week, as the big tile servers say.
        const QByteArray status = m_answer == Answer::TooManyRequests ? "429 Too Many Requests" : "200 OK";
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nCache-Control: max-age=604800"
                      + "\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    Answer m_answer;
    bool m_https;
    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// A realistic drive: one fix per second at town speed, gently curving.
struct Drive
{
    double lat0, lon0, dLat, dLon;
};

QString coordinate(double value)
{
    return QString::number(value, 'f', 5);
}

QList<QPair<QString, QString>> driveNodes(const Drive &drive, int count)
{
    QList<QPair<QString, QString>> nodes;
    for (int i = 0; i < count; ++i) {
        const double wiggle = 0.0004 * std::sin(i / 25.0);
        const double lat = drive.lat0 + i * drive.dLat + (drive.dLat == 0 ? wiggle : 0);
        const double lon = drive.lon0 + i * drive.dLon + (drive.dLat == 0 ? 0 : wiggle);
        nodes.append({coordinate(lat), coordinate(lon)});
    }
    return nodes;
}

QString call(const char *function, const QPair<QString, QString> &at)
{
    return QStringLiteral("%1(%2,%3)").arg(QLatin1String(function), at.first, at.second);
}

QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        loop.quit();
    });
    loop.exec();
    return result;
}

QJsonObject mapState(QWebEnginePage *page)
{
    return QJsonDocument::fromJson(
                   evaluate(page, QStringLiteral("JSON.stringify(velmoraMapState())"))
                           .toString()
                           .toUtf8())
            .object();
}

using Fix = std::pair<double, double>;

Fix fix(const QPair<QString, QString> &node)
{
    return {node.first.toDouble(), node.second.toDouble()};
}

Fix fix(const QJsonValue &value)
{
    const QJsonArray pair = value.toArray();
    return {pair.at(0).toDouble(), pair.at(1).toDouble()};
}

int layers(const QJsonObject &state, const char *kind)
{
    return state.value(QLatin1String("layers")).toObject().value(QLatin1String(kind)).toInt();
}

} // namespace

class TestMapPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void callsLeaveConsoleSilent_data();
    void callsLeaveConsoleSilent();
    void mapDrawsWhatItIsTold_data();
    void mapDrawsWhatItIsTold();
    void routeShowsSpeedsAndSeeks();
    void mapTakesCallsBeforeItIsReady_data();
    void mapTakesCallsBeforeItIsReady();
    void mapAnswersOfflineQuickly();
    void tilesTellWhetherTheMapShows_data();
    void tilesTellWhetherTheMapShows();
    void seenTilesNeedNoServer();
    void unwritableCacheKeepsTilesInMemory();
    void requestsNameTheProgram_data();
    void requestsNameTheProgram();
    void pageReachesNothingButItsFilesAndTiles_data();
    void pageReachesNothingButItsFilesAndTiles();

private:
    // One shown 460 x 360 view per test, its page on the program's profile.
    struct Harness
    {
        MapWebProfile profile;
        QWebEngineView view;
        ConsolePage *page;

        Harness() : page(new ConsolePage(&profile, &view)) { setUp(); }
        // Keeping its tiles in `cacheFolder`, as the program does.
        explicit Harness(const QString &cacheFolder)
            : profile(cacheFolder, 64 << 20), page(new ConsolePage(&profile, &view))
        {
            setUp();
        }

        void setUp()
        {
            QObject::connect(page, &QWebEnginePage::certificateError,
                             [](QWebEngineCertificateError error) {
                                 if (error.url().host() == QLatin1String("127.0.0.1"))
                                     error.acceptCertificate();
                             });
            page->setBackgroundColor(QColor(0x12, 0x12, 0x12));
            view.setPage(page);
            view.resize(460, 360);
            view.show();
        }
    };

    static QString pagePath(const QString &name);
    static bool load(Harness &harness, const QUrl &url, qint64 *elapsed = nullptr);
    static void saveShot(Harness &harness, const QString &name);
};

QString TestMapPages::pagePath(const QString &name)
{
    return QDir(qEnvironmentVariable("VELMORA_RUN_DIR")).absoluteFilePath(QStringLiteral("images/") + name);
}

bool TestMapPages::load(Harness &harness, const QUrl &url, qint64 *elapsed)
{
    QSignalSpy finished(&harness.view, &QWebEngineView::loadFinished);
    QElapsedTimer clock;
    clock.start();
    harness.view.load(url);
    if (!finished.wait(20000))
        return false;
    if (elapsed)
        *elapsed = clock.elapsed();
    return finished.first().first().toBool();
}

// Screenshots for a person to look at, only when asked for.
void TestMapPages::saveShot(Harness &harness, const QString &name)
{
    const QString folder = qEnvironmentVariable("VELMORA_PAGE_SHOTS");
    if (folder.isEmpty())
        return;
    QTest::qWait(1500);
    harness.view.grab().save(QDir(folder).absoluteFilePath(QStringLiteral("page-%1.png").arg(name)));
}

void TestMapPages::initTestCase()
{
    QVERIFY2(!qEnvironmentVariable("VELMORA_RUN_DIR").isEmpty(), "VELMORA_RUN_DIR is not set");
    ProgramPaths::setProgramFolder(qEnvironmentVariable("VELMORA_RUN_DIR"));
    for (MapPage page : {MapPage::Start, MapPage::Map, MapPage::NoGpsFile, MapPage::NoGpsInfo,
                         MapPage::NoConnection})
        QVERIFY2(QFile::exists(pagePath(mapPageFileName(page))), qPrintable(mapPageFileName(page)));
    QVERIFY(QFile::exists(pagePath(QStringLiteral("leaflet/leaflet.js"))));

    // The first load starts the web engine's processes; later timings must not include that.
    Harness harness;
    QVERIFY(load(harness, QUrl(QStringLiteral("about:blank"))));
}

void TestMapPages::callsLeaveConsoleSilent_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("start") << mapPageFileName(MapPage::Start);
    QTest::newRow("map") << mapPageFileName(MapPage::Map);
    QTest::newRow("no GPS file") << mapPageFileName(MapPage::NoGpsFile);
    QTest::newRow("no GPS info") << mapPageFileName(MapPage::NoGpsInfo);
    QTest::newRow("no connection") << mapPageFileName(MapPage::NoConnection);
}

// Every page accepts every call, with good values and with the junk a
// recording's log can hold, without one script error or warning.
void TestMapPages::callsLeaveConsoleSilent()
{
    QFETCH(QString, file);
    Harness harness;
    QVERIFY(load(harness, QUrl::fromLocalFile(pagePath(file))));

    const auto nodes = driveNodes({-34.60372, -58.38159, 0.00011, -0.00008}, 300);
    QStringList calls{QStringLiteral("SetLocation(22.40,113.40)"), call("setposition", nodes[0]),
                      QStringLiteral("showPath()"), call("setstart", nodes[0]),
                      call("setstart", nodes[0]), QStringLiteral("clearPath()")};
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        calls.append(call("appendPathNode", nodes[i]));
        if (i == 40)
            calls << QStringLiteral("appendPathNode(0.00000,0.00000)")
                  << QStringLiteral("appendPathNode(NaN,NaN)")
                  << QStringLiteral("appendPathNode(nan,-nan)")
                  << QStringLiteral("appendPathNode(-34.60000,inf)");
    }
    calls << speedUnitScript(SpeedUnit::Mph) << QStringLiteral("showPath()")
          << QStringLiteral("setSpeedUnit(\"mph\",-1)") << QStringLiteral("setSpeedUnit()");
    for (qsizetype i = 0; i < nodes.size(); i += 25)
        calls << call("setposition", nodes[i]) << call("setstart", nodes[0]);
    calls << QStringLiteral("setposition(0.00000,0.00000)") << QStringLiteral("setposition(NaN,NaN)")
          << QStringLiteral("setposition()") << QStringLiteral("setstart(nan,nan)")
          << QStringLiteral("SetLocation(-33.86882,151.20929)") << QStringLiteral("clearPath()")
          << QStringLiteral("showPath()");
    for (const QString &script : std::as_const(calls))
        harness.page->runJavaScript(script);
    // Results come back in order, so this one arrives after all the calls ran.
    QCOMPARE(evaluate(harness.page, QStringLiteral("typeof setposition")).toString(),
             QStringLiteral("function"));

    const QStringList found = complaints(harness.page->messages);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));

    // The view is fixed in size: a scroll bar means the page does not fit it.
    const QString fits = QStringLiteral(
            "document.documentElement.scrollWidth <= window.innerWidth"
            " && document.documentElement.scrollHeight <= window.innerHeight");
    QVERIFY(evaluate(harness.page, fits).toBool());
    saveShot(harness, QFileInfo(file).baseName());
}

void TestMapPages::mapDrawsWhatItIsTold_data()
{
    QTest::addColumn<double>("lat0");
    QTest::addColumn<double>("lon0");
    QTest::addColumn<double>("dLat");
    QTest::addColumn<double>("dLon");
    QTest::newRow("north-east, Shenzhen") << 22.53539 << 113.94280 << 0.00009 << 0.00012;
    QTest::newRow("south-west, Buenos Aires") << -34.60372 << -58.38159 << -0.00011 << -0.00008;
    QTest::newRow("north-west, Seattle") << 47.60621 << -122.33207 << 0.00013 << -0.00002;
    QTest::newRow("south-east, Sydney") << -33.86882 << 151.20929 << -0.00004 << 0.00014;
    // Crossing the equator or the Greenwich meridian puts a real fix on a zero
    // latitude or longitude; only (0,0) itself means "no fix".
    QTest::newRow("across the equator, Gabon") << -0.01500 << 9.45000 << 0.00010 << 0.0;
    QTest::newRow("across Greenwich, London") << 51.47790 << -0.01500 << 0.0 << 0.00010;
}

void TestMapPages::mapDrawsWhatItIsTold()
{
    QFETCH(double, lat0);
    QFETCH(double, lon0);
    QFETCH(double, dLat);
    QFETCH(double, dLon);
    Harness harness;
    QVERIFY(load(harness, QUrl::fromLocalFile(pagePath(mapPageFileName(MapPage::Map)))));
    QWebEnginePage *page = harness.page;
    auto run = [page](const QString &script) { page->runJavaScript(script); };

    QJsonObject state = mapState(page);
    QVERIFY(state.value(QLatin1String("ready")).toBool());

    // Nothing shown yet: a play/pause location centres the map.
    const auto nodes = driveNodes({lat0, lon0, dLat, dLon}, 320);
    run(QStringLiteral("clearPath()"));
    run(QStringLiteral("showPath()"));
    run(call("SetLocation", nodes[0]));
    state = mapState(page);
    QCOMPARE(fix(state.value(QLatin1String("center"))), fix(nodes[0]));

    // The start arrives on every tick without a fix: one marker, moved in place.
    for (int i = 0; i < 9; ++i)
        run(call("setstart", nodes[i % 2]));
    run(QStringLiteral("clearPath()"));
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        run(call("appendPathNode", nodes[i]));
        if (i % 100 == 50)
            run(QStringLiteral("appendPathNode(0.00000,0.00000)"));
        if (i % 100 == 70)
            run(QStringLiteral("appendPathNode(NaN,NaN)"));
    }
    run(QStringLiteral("showPath()"));
    // Long enough for any animation still queued by earlier calls to land.
    QTest::qWait(600);

    state = mapState(page);
    const QJsonArray route = state.value(QLatin1String("route")).toArray();
    QCOMPARE(route.size(), nodes.size());
    for (qsizetype i = 0; i < nodes.size(); ++i)
        QCOMPARE(fix(route.at(i)), fix(nodes[i]));
    QCOMPARE(layers(state, "circles"), 1);
    QVERIFY(state.value(QLatin1String("routeInView")).toBool());

    const QJsonValue center = state.value(QLatin1String("center"));
    const QJsonValue zoom = state.value(QLatin1String("zoom"));

    // Neither a play/pause location nor a repeated start moves the view now.
    run(QStringLiteral("SetLocation(22.40,113.40)"));
    for (int i = 0; i < 9; ++i)
        run(call("setstart", nodes[i % 2]));
    state = mapState(page);
    QCOMPARE(state.value(QLatin1String("center")), center);
    QCOMPARE(state.value(QLatin1String("zoom")), zoom);
    QCOMPARE(layers(state, "circles"), 1);
    QCOMPARE(fix(state.value(QLatin1String("start"))), fix(nodes[0]));

    // The car follows the fixes with a single marker, pointing where it goes.
    qsizetype last = 0;
    for (qsizetype i = 0; i < nodes.size(); i += 16) {
        last = i;
        run(call("setposition", nodes[i]));
        run(QStringLiteral("setposition(0.00000,0.00000)"));
        state = mapState(page);
        QCOMPARE(fix(state.value(QLatin1String("car"))), fix(nodes[i]));
        QCOMPARE(layers(state, "markers"), 1);
    }
    const Fix to = fix(nodes[last]), from = fix(nodes[last - 16]);
    const double north = to.first - from.first;
    const double east = (to.second - from.second) * std::cos(to.first * M_PI / 180);
    const double bearing = std::fmod(std::atan2(east, north) * 180 / M_PI + 360, 360);
    const double heading = state.value(QLatin1String("heading")).toDouble();
    const double off = std::fabs(std::remainder(heading - bearing, 360.0));
    QVERIFY2(off < 5, qPrintable(QStringLiteral("heading %1, travelling %2").arg(heading).arg(bearing)));
    QTRY_VERIFY(mapState(page).value(QLatin1String("carVisible")).toBool());
    saveShot(harness, QStringLiteral("googlearth-route-")
                     + QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(','), 0, 0));

    // A jump far outside the view (another recording's fix) is followed too.
    const QPair<QString, QString> far{coordinate(lat0 + 0.2), coordinate(lon0 - 0.2)};
    run(call("setposition", far));
    QTRY_VERIFY_WITH_TIMEOUT(mapState(page).value(QLatin1String("carVisible")).toBool(), 3000);
}

// Coloured by speed band, hard events marked, and a click on the route names
// the second of the nearest node to the player.
void TestMapPages::routeShowsSpeedsAndSeeks()
{
    Harness harness;
    QVERIFY(load(harness, QUrl::fromLocalFile(pagePath(mapPageFileName(MapPage::Map)))));
    QSignalSpy clicked(harness.page, &MapWebPage::routeClicked);
    // A straight road: fitted to the view, its middle node lies at the centre.
    for (const char *script :
         { "clearPath()", "appendPathNode(46.47000,6.86000,12.0,100)", "appendPathNode(46.47100,6.86100,60.5,101)",
           "appendPathNode(46.47200,6.86200,130.0,102)", "addHardEvent(46.47200,6.86200)", "showPath()" })
        harness.page->runJavaScript(QString::fromLatin1(script));
    QTest::qWait(600);
    const QJsonObject state = mapState(harness.page);
    QCOMPARE(layers(state, "speedLines"), 3);
    QCOMPARE(layers(state, "events"), 1);
    // The legend names the same bands in miles an hour once told.
    const QString legend = QStringLiteral("document.querySelector('.speed-legend').textContent");
    harness.page->runJavaScript(speedUnitScript(SpeedUnit::Mph));
    QCOMPARE(evaluate(harness.page, legend).toString(),
             QStringLiteral("0\u201312" "12\u201331" "31\u201350" "50\u201368" "68+mphhard event"));

    QWidget *surface = harness.view.focusProxy();
    QTest::mouseClick(surface, Qt::LeftButton, {}, surface->rect().center());
    QTRY_COMPARE(clicked.size(), 1);
    QCOMPARE(clicked.first().first().toInt(), 101);
    saveShot(harness, QStringLiteral("googlearth-speeds"));
}

void TestMapPages::mapTakesCallsBeforeItIsReady_data()
{
    QTest::addColumn<bool>("withLeaflet");
    QTest::newRow("while the page is parsed") << true;
    QTest::newRow("with Leaflet missing") << false;
}

// Calls can land before the map exists: while the page is still parsed, or
// for good if Leaflet failed to load. None may throw; early ones still count.
void TestMapPages::mapTakesCallsBeforeItIsReady()
{
    QFETCH(bool, withLeaflet);
    QFile source(pagePath(mapPageFileName(MapPage::Map)));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QString html = QString::fromUtf8(source.readAll());

    const auto nodes = driveNodes({-22.90685, -43.17290, 0.00010, -0.00006}, 200);
    QString early = call("setstart", nodes[0]) + QStringLiteral(";clearPath();");
    for (const auto &node : nodes)
        early += call("appendPathNode", node) + QLatin1Char(';');
    early += QStringLiteral("appendPathNode(0,0);showPath();") + call("setposition", nodes[100]);

    const QString mapScript = QStringLiteral("<script src=\"velmora-map.js\"></script>");
    const QString leafletScript = QStringLiteral("<script src=\"leaflet/leaflet.js\"></script>");
    QVERIFY(html.contains(mapScript) && html.contains(leafletScript));
    html.replace(mapScript, QStringLiteral("<script>%1</script>").arg(early) + mapScript);
    if (!withLeaflet)
        html.remove(leafletScript);

    // Beside the real pages: the view shows no page but the program's own.
    ScratchRunFolder folder;
    QFile copy(folder.filePath(QStringLiteral("images/early.html")));
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write(html.toUtf8());
    copy.close();

    Harness harness;
    QVERIFY(load(harness, QUrl::fromLocalFile(copy.fileName())));
    harness.page->runJavaScript(call("setposition", nodes[120]));
    harness.page->runJavaScript(QStringLiteral("SetLocation(-22.9,-43.1)"));
    const QJsonObject state = mapState(harness.page);
    const QStringList found = complaints(harness.page->messages);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    QCOMPARE(state.value(QLatin1String("ready")).toBool(), withLeaflet);
    if (withLeaflet) {
        QCOMPARE(state.value(QLatin1String("route")).toArray().size(), nodes.size());
        QCOMPARE(fix(state.value(QLatin1String("start"))), fix(nodes[0]));
        QCOMPARE(fix(state.value(QLatin1String("car"))), fix(nodes[120]));
        QVERIFY(state.value(QLatin1String("routeInView")).toBool());
    }
}

void TestMapPages::mapAnswersOfflineQuickly()
{
    Harness harness;
    qint64 elapsed = 0;
    QVERIFY(load(harness, QUrl::fromLocalFile(pagePath(mapPageFileName(MapPage::Map))), &elapsed));
    qInfo("map page loaded offline in %lld ms", elapsed);
    QVERIFY(evaluate(harness.page, QStringLiteral("!!document.querySelector('#isonline')")).toBool());
    QCOMPARE(evaluate(harness.page, onlineCheckScript()).toBool(), false);
    QVERIFY2(elapsed < 6000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
}

void TestMapPages::tilesTellWhetherTheMapShows_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");
    QTest::newRow("a tile") << int(LocalTileServer::Answer::Tile) << true << 0 << 3000;
    QTest::newRow("a sign-in page") << int(LocalTileServer::Answer::Html) << false << 0 << 3000;
    QTest::newRow("too many requests") << int(LocalTileServer::Answer::TooManyRequests) << false << 0 << 3000;
    // A server that never answers must not hold the load for the player's 12 s.
    QTest::newRow("no answer") << int(LocalTileServer::Answer::Silent) << false << 2500 << 6000;
}

void TestMapPages::tilesTellWhetherTheMapShows()
{
    QFETCH(int, answer);
    QFETCH(bool, online);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);
    LocalTileServer server(static_cast<LocalTileServer::Answer>(answer));
    QVERIFY(server.listen());
    Harness harness;
    harness.profile.setTileServer(server.tileServer());
    const QUrl url = QUrl::fromLocalFile(pagePath(mapPageFileName(MapPage::Map)));
    qint64 elapsed = 0;
    QVERIFY(load(harness, url, &elapsed));
    qInfo("map page loaded in %lld ms", elapsed);
    QCOMPARE(evaluate(harness.page, onlineCheckScript()).toBool(), online);
    QVERIFY2(elapsed >= minMs && elapsed < maxMs, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    // The map's own tiles tell, at the world's zoom without a route; none of
    // them defeats a cache.
    QVERIFY(!server.requests.isEmpty());
    for (const LocalTileServer::Request &request : std::as_const(server.requests)) {
        QVERIFY2(request.path.startsWith("/2/"), request.path.constData());
        QVERIFY2(!request.path.contains('?'), request.path.constData());
    }
}

// A route's tiles seen once come from the disk cache while they are fresh:
// the server is asked nothing more, also once it is gone, and the page still
// says it has its map.
void TestMapPages::seenTilesNeedNoServer()
{
    QTemporaryDir cache;
    auto server = std::make_unique<LocalTileServer>(LocalTileServer::Answer::Tile);
    QVERIFY(server->listen());
    Harness harness(cache.path());
    harness.profile.setTileServer(server->tileServer());
    harness.profile.setRouteBounds({ 46.46, 6.85, 46.48, 6.87 });
    const QUrl url = QUrl::fromLocalFile(pagePath(mapPageFileName(MapPage::Map)));
    QVERIFY(load(harness, url));
    QVERIFY(evaluate(harness.page, onlineCheckScript()).toBool());
    const qsizetype asked = server->requests.size();
    QVERIFY(asked > 0);
    // The route's zoom, not the world's.
    QVERIFY2(server->requests.first().path.startsWith("/1"), server->requests.first().path.constData());

    QVERIFY(load(harness, url));
    QVERIFY(evaluate(harness.page, onlineCheckScript()).toBool());
    QCOMPARE(server->requests.size(), asked);
    server.reset();
    QVERIFY(load(harness, url));
    QVERIFY(evaluate(harness.page, onlineCheckScript()).toBool());
    QVERIFY(QDir(cache.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size() > 0);
}

// A cache folder that cannot be made: the map goes on with a cache in
// memory, and the user is told once why tiles are not kept.
void TestMapPages::unwritableCacheKeepsTilesInMemory()
{
    const QByteArray cacheHome = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", "/dev/null/cache");
    QString problem;
    std::unique_ptr<MapWebProfile> profile(MapWebProfile::withDiskCache(nullptr, &problem));
    qputenv("XDG_CACHE_HOME", cacheHome);
    QVERIFY(profile->isOffTheRecord());
    QVERIFY2(problem.contains(QLatin1String("/dev/null/cache")), qPrintable(problem));
}

void TestMapPages::requestsNameTheProgram_data()
{
    QTest::addColumn<bool>("mapPage");
    QTest::addColumn<bool>("https");
    QTest::addColumn<QByteArray>("referer");
    QTest::newRow("image on a local page") << false << true << QByteArray();
    QTest::newRow("map page tiles") << true << true << QByteArray();
    QTest::newRow("a server that asks for a Referer") << true << true << QByteArray("https://example.org/");
    // Chromium drops a plain-http request that carries a secure Referer, so
    // such a request must go out without one rather than not at all.
    QTest::newRow("plain-http image on a local page") << false << false << QByteArray("https://example.org/");
}

// Tile servers turn away requests that do not say who sends them, and the
// pages are local files that must still reach them.
void TestMapPages::requestsNameTheProgram()
{
    QFETCH(bool, mapPage);
    QFETCH(bool, https);
    QFETCH(QByteArray, referer);
    LocalTileServer server(LocalTileServer::Answer::Tile, https);
    QVERIFY(server.listen());
    ScratchRunFolder folder;
    QUrl url;
    if (mapPage) {
        url = QUrl::fromLocalFile(folder.filePath(QStringLiteral("images/") + mapPageFileName(MapPage::Map)));
    } else {
        QFile file(folder.filePath(QStringLiteral("images/probe.html")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE html><html><body><img src=\"" + server.base().toLatin1()
                   + "/0/0/0.png\"></body></html>");
        file.close();
        url = QUrl::fromLocalFile(file.fileName());
    }
    Harness harness;
    TileServer tiles = server.tileServer();
    tiles.referer = referer;
    harness.profile.setTileServer(tiles);
    QVERIFY(load(harness, url));
    QVERIFY(!server.requests.isEmpty());
    const LocalTileServer::Request &request = server.requests.first();
    QCOMPARE(request.headers.value("user-agent"), MapWebProfile::userAgent());
    // Only a server that asks for a Referer gets one, and only over https.
    QCOMPARE(request.headers.value("referer"), https ? referer : QByteArray());
}

void TestMapPages::pageReachesNothingButItsFilesAndTiles_data()
{
    QTest::addColumn<QString>("attempt");
    // Each attempt ends by setting window.outcome, to 'reached' only on success.
    QTest::newRow("fetch a local file")
            << "fetch('file:///etc/hostname').then(r => r.text()).then("
               "() => outcome = 'reached', () => outcome = 'refused')";
    QTest::newRow("XMLHttpRequest a local file")
            << "var x = new XMLHttpRequest(); x.open('GET', 'file:///etc/hostname', false);"
               "x.send(); outcome = x.responseText ? 'reached' : 'refused'";
    QTest::newRow("image from a local file beside the pages")
            << "var i = new Image(); i.onload = () => outcome = 'reached';"
               "i.onerror = () => outcome = 'refused';"
               "i.src = 'file:///usr/share/javascript/leaflet/images/marker-icon.png'";
    QTest::newRow("fetch another host")
            << "fetch(OTHER + '/steal?secret').then(() => outcome = 'reached',"
               " () => outcome = 'refused')";
    QTest::newRow("image from another host")
            << "var i = new Image(); i.onload = () => outcome = 'reached';"
               "i.onerror = () => outcome = 'refused'; i.src = OTHER + '/0/0/0.png'";
    QTest::newRow("web socket to another host")
            << "var w = new WebSocket(OTHER.replace('http', 'ws') + '/socket');"
               "w.onopen = () => outcome = 'reached'; w.onerror = () => outcome = 'refused'";
    QTest::newRow("frame on another host")
            << "var f = document.createElement('iframe'); f.src = OTHER + '/frame';"
               "document.body.appendChild(f); setTimeout(() => outcome = 'refused', 1500)";
    QTest::newRow("navigate to another host")
            << "setTimeout(() => outcome = 'refused', 1500); location.href = OTHER + '/away'";
}

// A page script, whoever wrote it, can read no local file but the pages' own
// and send nothing to any host but the tile server.
void TestMapPages::pageReachesNothingButItsFilesAndTiles()
{
    QFETCH(QString, attempt);
    LocalTileServer tiles(LocalTileServer::Answer::Tile);
    // Plain http, so that nothing but the profile can stop a connection.
    LocalTileServer other(LocalTileServer::Answer::Tile, false);
    QVERIFY(tiles.listen() && other.listen());
    Harness harness;
    harness.profile.setTileServer(tiles.tileServer());
    const QUrl page = QUrl::fromLocalFile(pagePath(mapPageFileName(MapPage::Map)));
    QVERIFY(load(harness, page));
    QVERIFY2(!tiles.requests.isEmpty(), "the tile server itself was not reached");

    harness.page->runJavaScript(QStringLiteral("var OTHER = '%1'; var outcome = 'pending'; try { %2 } "
                                               "catch (e) { outcome = 'refused'; }")
                                        .arg(other.base(), attempt));
    QString outcome;
    QTRY_VERIFY_WITH_TIMEOUT(
            (outcome = evaluate(harness.page, QStringLiteral("typeof outcome === 'undefined' ? "
                                                             "'gone' : outcome")).toString())
                    != QLatin1String("pending"),
            10000);
    QVERIFY2(outcome != QLatin1String("reached"), qPrintable(attempt));
    QCOMPARE(harness.view.url(), page);
    QVERIFY2(other.requests.isEmpty(), other.requests.value(0).path.constData());
}

QTEST_MAIN(TestMapPages)

#include "tst_mappages.moc"
