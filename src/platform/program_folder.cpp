/*
 * Picks the program folder in a fixed order: a folder set by the option, then TAVRO_PROGRAM_DIR
 * made absolute, then the running application's folder, and, before any QCoreApplication exists,
 * the folder of the executable that /proc/self/exe names. The option only counts for calls made
 * after apply_program_folder_option or set_program_folder has run.
 */
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tavro {
namespace {
// Empty means no folder was set; set_program_folder stores it already made absolute.
QString override_dir;
}

QString program_folder() {
    if (!override_dir.isEmpty()) return override_dir;
    QString env = qEnvironmentVariable("TAVRO_PROGRAM_DIR");
    if (!env.isEmpty()) return QDir(env).absolutePath();
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // section('/', 0, -2) drops the last part of the path: "/opt/tavro/tavro" gives "/opt/tavro".
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
}

QString sys_folder() {
    return program_folder() + QStringLiteral("/sys");
}

void set_program_folder(const QString& dir) {
    override_dir = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

void apply_program_folder_option(QStringList& args) {
    for (int i = 0; i < args.size(); ++i) {
        // Only the first occurrence is taken; a "--program-dir" at the very end, with no value
        // after it, stays in the list.
        if (args[i] == QLatin1String("--program-dir") && i + 1 < args.size()) {
            set_program_folder(args[i + 1]);
            args.remove(i, 2);
            return;
        }
        if (args[i].startsWith(QLatin1String("--program-dir="))) {
            // Everything after the first '=' is the folder, so "--program-dir=a=b" gives "a=b"; an
            // empty value clears the set folder.
            set_program_folder(args[i].section('=', 1));
            args.remove(i);
            return;
        }
    }
}

}  // namespace tavro
