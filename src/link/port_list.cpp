#include "link/port_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSerialPortInfo>

namespace tavro {
namespace {
bool is_tty(const QString& path) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    const bool tty = ::isatty(fd) == 1;
    ::close(fd);
    return tty;
}
}  // namespace

QStringList enum_com_ports() {
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports << info.systemLocation();
    for (const QString& path :
         qEnvironmentVariable("TAVRO_EXTRA_PORTS").split(':', Qt::SkipEmptyParts))
        if (!ports.contains(path) && is_tty(path)) ports << path;
    return ports;
}

}  // namespace tavro
