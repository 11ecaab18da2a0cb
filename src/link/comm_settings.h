#pragma once
// Form1, the communication settings window, without its widgets: the port list, baud list and
// node id, the Open/Close button whose caption shows whether the port is open, and the window's
// Communication, which the link button and the link loss use. The Qt window shows these fields
// and forwards clicks.
#include <QObject>
#include <QStringList>
#include <functional>

#include "link/link_host.h"

namespace tavro {

class DriveLink;
class LinkScheduler;
class LiveStatus;
struct LinkState;

// The scheduler period from the text of [tick] systick: 3 ms when empty, unreadable or outside
// 1..255.
std::uint8_t sys_tick_value(const QString& systick);

class CommSettings : public QObject {
    Q_OBJECT
  public:
    CommSettings(DriveLink& link, LinkState& state, LiveStatus& live, LinkScheduler& scheduler);

    void set_host(LinkHost* host) { host_ = host; }
    // Seam for tests: where the port list comes from.
    std::function<QStringList()> enumerate_ports;

    void load();           // refresh, then baud 38400
    void refresh_ports();  // Refresh: the port list and sys.ini's port and tick
    void toggle_port();    // Open/Close
    void Communication();
    // The toolbar's link button: closes an open link as Communication does; opens only the port
    // saved in sys.ini, after refreshing the list; without it in the list, shows the window.
    void link_button();

    // The port opened by the last OPEN is open and has not failed since (after a device error
    // the port stays open until the next OPEN closes it, yet the link is down).
    bool is_open() const;
    // The button's caption from is_open(), in the current language.
    void show_port_state();

    // The window's fields.
    QStringList ports;
    int port_index = -1;
    QStringList bauds{"4800", "9600", "14400", "19200", "38400", "56000", "57600", "115200"};
    int baud_index = 4;
    QString node_text = "127";
    QString port_button_caption = QString::fromUtf8("打开");
    bool selection_enabled = true;  // port, baud rate and node id
    bool refresh_enabled = true;
    bool saved_port_found = false;

    static QString sys_ini_path();

  signals:
    void changed();
    // The user (or the link loss through Communication) closed the port.
    void port_closed();

  private:
    void open_port();
    void close_port();
    void on_device_error();
    void close_if_port_vanished();
    // sys.ini [com] comid := name; a failed write is told once, until a write succeeds again,
    // after the click has shown the open link, in one message with the reason (the settings
    // file says nothing of its own about this write).
    void remember_port(const QString& name);
    void tell_port_not_saved();

    DriveLink& link_;
    LinkState& st_;
    LiveStatus& live_;
    LinkScheduler& scheduler_;
    LinkHost* host_ = nullptr;
    bool opened_ = false;  // the last OPEN succeeded and no close or device error came since
    bool port_save_failure_told_ = false;
    bool port_save_failed_ = false;  // to be told at the end of this click
    QString port_save_why_;          // and why
    QString opened_port_;  // the list text of the port opened last (QSerialPort shortens names)
};

}  // namespace tavro
