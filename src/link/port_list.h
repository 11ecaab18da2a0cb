#pragma once
// The serial ports offered in the communication settings window: the system's ports by their
// full device path, then any extra ports named in TAVRO_EXTRA_PORTS (paths separated by ':'),
// each taken only when it is a serial line or a pseudo-terminal, so the simulated drive's pty can
// be picked. Nothing is opened to find out: opening a device node can toggle modem lines or have
// other side effects (opening /dev/ptmx makes a new pty).
#include <QStringList>

namespace tavro {

QStringList enum_com_ports();

// The system's serial ports, by device path, from the kernel's tty class in sysfs (`tty_class`):
// every tty with a parent device (a UART, a USB adapter ...) except an 8250 port of unknown type,
// and of the virtual ttys the RFCOMM (rfcommN), null-modem emulator (tnt*) and USB gadget
// (ttyGS*) lines. Found from links and small attribute files, opening no device.
QStringList system_serial_ports(const QString& tty_class = QStringLiteral("/sys/class/tty"));

// True when `path` (symlinks followed) is a character device whose driver the kernel lists as a
// serial line or a pseudo-terminal's slave. Consoles, /dev/tty, /dev/ptmx, pty masters and other
// devices are refused. Decided with stat and the kernel's tty driver table only.
bool is_serial_line(const QString& path);

}  // namespace tavro
