#include "link/port_list.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QSerialPortInfo>
#include <sstream>
#include <string>
#include <vector>

#include "platform/program_file.h"

namespace tavro {
namespace {
// Each line of the kernel's table: driver name, device prefix, major, minor or minor range
// ("0-1048575"), type. The name may hold blanks, so the last three fields are taken.
const char* const tty_drivers_table = "/proc/tty/drivers";

bool driver_takes(const std::string& line, unsigned dev_major, unsigned dev_minor) {
    std::istringstream in(line);
    std::vector<std::string> f;
    for (std::string w; in >> w;) f.push_back(w);
    if (f.size() < 5) return false;
    const std::string& type = f[f.size() - 1];
    const std::string& range = f[f.size() - 2];
    if (type != "serial" && type != "pty:slave") return false;
    try {
        if (std::stoul(f[f.size() - 3]) != dev_major) return false;
        const auto dash = range.find('-');
        const unsigned long first = std::stoul(range.substr(0, dash));
        const unsigned long last =
            dash == std::string::npos ? first : std::stoul(range.substr(dash + 1));
        return dev_minor >= first && dev_minor <= last;
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

bool is_serial_line(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(path.toLocal8Bit().constData(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    std::istringstream table(
        read_program_file(QString::fromLatin1(tty_drivers_table), max_text_file_bytes)
            .data.toStdString());
    for (std::string line; std::getline(table, line);)
        if (driver_takes(line, major(st.st_rdev), minor(st.st_rdev))) return true;
    return false;
}

QStringList enum_com_ports() {
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports << info.systemLocation();
    for (const QString& path :
         qEnvironmentVariable("TAVRO_EXTRA_PORTS").split(':', Qt::SkipEmptyParts))
        if (!ports.contains(path) && is_serial_line(path)) ports << path;
    return ports;
}

}  // namespace tavro
