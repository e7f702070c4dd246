// The yardstick of the load benchmark: a bare QHttpServer that gives every request to /records one fixed
// reply of the size of a world record list, with no storage, limits or log behind it. tools/load/run
// prints tarvel-services' record-list throughput as a ratio to this one's in the same run.
//   tarvel-load-bare PORT
#include <QCoreApplication>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int port = argc > 1 ? QByteArray(argv[1]).toInt() : 0;
  QByteArray list;
  for (int i = 1; i <= 10; ++i)
    list += "$seed" + QByteArray::number(i) + " Omsk 1-001 " + QByteArray::number(i * 100) +
            " M 5.7f # # 01.01.2025*";
  QHttpServer server;
  server.route("/records", [list] { return QHttpServerResponse("text/plain; charset=windows-1251", list); });
  const quint16 bound = server.listen(QHostAddress::LocalHost, static_cast<quint16>(port));
  if (bound == 0) {
    std::fprintf(stderr, "tarvel-load-bare: cannot listen on port %d\n", port);
    return 1;
  }
  std::printf("bare server on 127.0.0.1:%u\n", bound);
  std::fflush(stdout);
  return app.exec();
}
