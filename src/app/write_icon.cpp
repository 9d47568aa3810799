// Writes the program's icon as a PNG for the desktop menu (run by the build):
//   versatio_write_icon FILE SIZE
#include "app/Icons.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "Uso: %s FILE DIMENSIONE\n", argv[0]);
        return 2;
    }
    const int size = QString::fromLocal8Bit(argv[2]).toInt();
    if (size < 16 || !versatio::app::programIconPixmap(size).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "Impossibile scrivere %s\n", argv[1]);
        return 1;
    }
    return 0;
}
