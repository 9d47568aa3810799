#include "TcpRelay.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace versatio::test {

TcpRelay::TcpRelay(quint16 targetPort) : m_target(targetPort)
{
    m_thread.start();
    // From here on, this object's slots and the sockets it creates as children run on m_thread.
    moveToThread(&m_thread);
}

TcpRelay::~TcpRelay()
{
    // cut is a blocking call to the relay thread, so it has to run before that thread is told to
    // quit.
    cut();
    m_thread.quit();
    m_thread.wait();
}

quint16 TcpRelay::start(quint16 port)
{
    quint16 result = 0;
    // listenHere runs on the relay thread while this thread waits, and its port comes back through
    // result, which stays 0 if listening fails.
    QMetaObject::invokeMethod(this, "listenHere", Qt::BlockingQueuedConnection, Q_RETURN_ARG(quint16, result),
                              Q_ARG(quint16, port));
    return result;
}

void TcpRelay::cut()
{
    QMetaObject::invokeMethod(this, "cutHere", Qt::BlockingQueuedConnection);
}

quint16 TcpRelay::listenHere(quint16 port)
{
    m_server = new QTcpServer(this);
    if (!m_server->listen(QHostAddress::LocalHost, port))
        return 0;
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = m_server->nextPendingConnection())
            relay(client);
    });
    return m_server->serverPort();
}

void TcpRelay::relay(QTcpSocket *client)
{
    client->setParent(this);
    auto *upstream = new QTcpSocket(this);
    upstream->connectToHost(QHostAddress::LocalHost, m_target);
    // Bytes that arrive before upstream is connected stay in the client's buffer, and the
    // connected handler below sends them on.
    connect(client, &QTcpSocket::readyRead, upstream, [client, upstream] {
        if (upstream->state() == QAbstractSocket::ConnectedState)
            upstream->write(client->readAll());
    });
    connect(upstream, &QTcpSocket::connected, client, [client, upstream] { upstream->write(client->readAll()); });
    connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
    connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
    connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
}

void TcpRelay::cutHere()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    // Every relayed connection ends at once, as when the server process dies.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>()) {
        socket->abort();
        delete socket;
    }
}

} // namespace versatio::test
