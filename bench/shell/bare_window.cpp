// The floor of the start-up benchmark: a bare Qt main window, shown the way the program shows its
// own, and the process ends as soon as the window is on the screen. Nothing a program of this
// toolkit does can start faster on this machine.
#include <QApplication>
#include <QMainWindow>

#include "window_up.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.resize(1024, 720);
    tavro::bench::show_and_end_when_up(w);
}
