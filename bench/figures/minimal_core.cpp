// The least a Qt command-line program does: an application object and one line of output.

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::puts("usage: minimal");
    return 0;
}
