#include "link/port_list.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QFile>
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
// The first line of a small sysfs file ("" when it cannot be read).
QByteArray sysfs_value(const QString& path) {
    const ProgramFile f = read_program_file(path, max_text_file_bytes);
    return f.status == ProgramFile::Status::ok ? f.data.split('\n').value(0) : QByteArray();
}

// A device without a parent device of its own: only the kinds of line that are virtual by
// nature (Bluetooth RFCOMM, the null-modem emulator, a USB gadget's serial function) count.
bool virtual_serial_line(const QString& name) {
    if (name.startsWith(QLatin1String("rfcomm"))) {
        bool number = false;
        name.mid(6).toInt(&number);
        return number;
    }
    return name.startsWith(QLatin1String("tnt")) || name.startsWith(QLatin1String("ttyGS"));
}

// Where the symbolic link `path` points ("" when it is none).
QByteArray link_target(const QByteArray& path) {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(path.constData(), buf, sizeof buf);
    return n > 0 ? QByteArray(buf, n) : QByteArray();
}

// The device node of tty `dir`: the name the kernel gives it, under /dev.
QString device_node(const QByteArray& dir, const char* name) {
    const ProgramFile f =
        read_program_file(QString::fromLocal8Bit(dir + "/uevent"), max_text_file_bytes);
    for (const QByteArray& line : f.data.split('\n'))
        if (line.startsWith("DEVNAME="))
            return QStringLiteral("/dev/") + QString::fromLocal8Bit(line.mid(8));
    return QStringLiteral("/dev/") + QString::fromLocal8Bit(name);
}
}  // namespace

QStringList system_serial_ports(const QString& tty_class) {
    const QByteArray root = QFile::encodeName(tty_class);
    DIR* dir = ::opendir(root.constData());
    if (!dir) return {};
    QStringList ports;
    // One link read per tty tells a device with a parent from a virtual one; only the few lines
    // offered are read further.
    while (const dirent* e = ::readdir(dir)) {
        const QString name = QString::fromLocal8Bit(e->d_name);
        if (name.startsWith(u'.')) continue;
        const QByteArray path = root + '/' + e->d_name;
        const QByteArray target = link_target(path);
        if (!target.isEmpty() && !target.contains("/virtual/")) {
            // An 8250 driver registers every port it might have; those with no UART behind
            // them are of unknown type (0).
            if (link_target(path + "/device/driver").endsWith("/serial8250") &&
                sysfs_value(QString::fromLocal8Bit(path + "/type")).trimmed().toInt() == 0)
                continue;
        } else if (!virtual_serial_line(name)) {
            continue;
        }
        ports << device_node(path, e->d_name);
    }
    ::closedir(dir);
    ports.sort();
    return ports;
}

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
    QStringList ports = system_serial_ports();
    for (const QString& path :
         qEnvironmentVariable("TAVRO_EXTRA_PORTS").split(':', Qt::SkipEmptyParts))
        if (!ports.contains(path) && is_serial_line(path)) ports << path;
    return ports;
}

}  // namespace tavro
