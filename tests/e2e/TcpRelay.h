#pragma once

#include <QObject>
#include <QThread>

class QTcpServer;
class QTcpSocket;

namespace versatio::test {

// A relay on 127.0.0.1 in front of the Firebird server, on a thread of its
// own: to the program it is the server, and cutting it is the server going
// away (the connections drop, nobody answers) without stopping the real one.
class TcpRelay : public QObject {
    Q_OBJECT
public:
    explicit TcpRelay(quint16 targetPort);
    ~TcpRelay() override;

    // Listens on `port` (0: any free one); the port, 0 on failure.
    quint16 start(quint16 port = 0);
    // Drops every connection and stops listening.
    void cut();

private:
    Q_INVOKABLE quint16 listenHere(quint16 port);
    Q_INVOKABLE void cutHere();
    void relay(QTcpSocket *client);

    quint16 m_target;
    QThread m_thread;
    QTcpServer *m_server = nullptr;
};

} // namespace versatio::test
