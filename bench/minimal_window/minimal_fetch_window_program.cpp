// The start-up benchmark's baseline for a start that reads a page first: a program of its own,
// linked against Qt Widgets and Qt Network alone, that asks for one page through the HTTP proxy
// given (the loopback web) and waits for the answer before it shows its minimal main window with
// the program's captions. With "--sent", it reports idle once its window is sent to the display,
// without waiting for the display to draw it.
// Started as: minimal_fetch_window_program <address> <proxy host> <proxy port> [--sent]

#include <QApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <cstring>

#include "minimal_window/minimal_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) return 2;
    QNetworkProxy::setApplicationProxy(QNetworkProxy(
        QNetworkProxy::HttpProxy, QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toUShort()));
    QNetworkAccessManager web;
    QNetworkReply* reply = web.get(QNetworkRequest(QUrl(QString::fromLocal8Bit(argv[1]))));
    QEventLoop wait;
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    wait.exec();
    if (reply->error() != QNetworkReply::NoError || reply->readAll().isEmpty()) return 1;
    delete reply;
    QMainWindow window;
    const bool sent = argc > 4 && std::strcmp(argv[4], "--sent") == 0;
    ShowMinimalWindow(window, Captions::Program, sent ? IdleAt::Sent : IdleAt::Drawn);
    return app.exec();
}
