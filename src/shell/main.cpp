// Tavroservo: set up, tune and service one servo drive over a serial port.
#include <QApplication>
#include <QScreen>

#include "pages/page_window_size.h"
#include "platform/program_folder.h"
#include "platform/qt_message_box_sink.h"
#include "platform/save_file.h"
#include "shell/mdi_form1.h"

int main(int argc, char** argv) {
    // Before anything writes: the toolkit may already write its caches.
    tavro::ignore_file_size_signal();
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    tavro::apply_program_folder_option(args);
    tavro::QtMessageBoxSink sink;
    tavro::set_message_sink(&sink);

    int rc = 1;
    {
        tavro::MDIForm1 main_window;
        if (main_window.start_up()) {
            // Room for page windows whose columns show whole indexes, types and names.
            main_window.resize(tavro::initial_main_window_size(
                QGuiApplication::primaryScreen()->availableGeometry().size()));
            main_window.showMaximized();
            rc = app.exec();
        }
    }
    tavro::set_message_sink(nullptr);
    return rc;
}
