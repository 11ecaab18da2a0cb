// Pictures of a few windows in both languages, for the documentation:
//   QT_QPA_PLATFORM=offscreen tavro_screenshots --program-dir build/program docs
// No drive is connected: the pages show their rows without values.
#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QPixmap>
#include <cstdio>

#include "platform/language.h"
#include "platform/program_folder.h"
#include "platform/save_file.h"
#include "platform/save_picture.h"
#include "shell/all_forms.h"
#include "shell/mdi_form1.h"

using namespace tavro;

int main(int argc, char** argv) {
    // Before anything writes, as the program does: a file-size limit then fails a write with a
    // message instead of ending the tool unheard.
    ignore_file_size_signal();
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    apply_program_folder_option(args);
    const QString out = args.size() > 1 ? args[1] : QStringLiteral("docs");
    MDIForm1 w;
    w.locale_is_2052 = [] { return true; };
    w.chinese_font_installed = [] { return true; };
    if (!w.start_up()) return 1;
    w.resize(1280, 900);
    w.show();
    w.menu_click("Basic_Operation");
    w.menu_click("aboutx");
    w.menu_click("ModBusList");
    w.all_forms.find("EASY1")->frame()->show();
    const struct {
        const char* window;
        const char* file;
    } shots[] = {{"Basic", "basic-page"},
                 {"About", "about"},
                 {"EASY1", "setup-wizard"},
                 {"modbus", "modbus-list"}};
    for (std::uint8_t lang : {0, 1}) {
        lang == 0 ? w.switch_to_chinese() : w.switch_to_english();
        app.processEvents();
        for (const auto& s : shots) {
            QWidget* frame = w.all_forms.find(s.window)->frame();
            const QString path =
                QDir(out).filePath(QString("%1-%2.png").arg(s.file, lang == 0 ? "zh" : "en"));
            if (const SaveResult saved = save_picture(path, frame->grab().toImage()); !saved) {
                std::fprintf(stderr, "screenshots: %s: cannot be written: %s\n", qPrintable(path),
                             qPrintable(saved.error));
                return 1;
            }
        }
    }
    return 0;
}
