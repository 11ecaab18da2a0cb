#include "link/comm_settings.h"

#include "link/drive_link.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "link/port_list.h"
#include "platform/ini_file.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/number_rules.h"
#include "platform/program_folder.h"
#include "platform/text_helpers.h"

namespace tavro {
namespace {
const QString caption_open_zh = QString::fromUtf8("打开");
const QString caption_close_zh = QString::fromUtf8("关闭");
constexpr std::uint8_t default_sys_tick = 3;

}  // namespace

std::uint8_t sys_tick_value(const QString& systick) {
    if (systick.isEmpty()) return default_sys_tick;
    // Out of 1..255 or unreadable falls back to the default period.
    const double v = round_half_even(val(systick.toStdString()));
    return v >= 1 && v <= 255 ? static_cast<std::uint8_t>(v) : default_sys_tick;
}

CommSettings::CommSettings(DriveLink& link, LinkState& state, LiveStatus& live,
                           LinkScheduler& scheduler)
    : link_(link), st_(state), live_(live), scheduler_(scheduler) {
    enumerate_ports = enum_com_ports;
    connect(&scheduler_, &LinkScheduler::device_error, this, &CommSettings::on_device_error);
    connect(&scheduler_, &LinkScheduler::device_error_handled, this,
            &CommSettings::close_if_port_vanished);
}

QString CommSettings::sys_ini_path() {
    return sys_folder() + QStringLiteral("/sys.ini");
}

bool CommSettings::is_open() const {
    return opened_ && link_.port_open();
}

void CommSettings::show_port_state() {
    port_button_caption =
        is_open() ? lang_text(caption_close_zh, "CLOSE") : lang_text(caption_open_zh, "OPEN");
}

void CommSettings::load() {
    refresh_ports();
    baud_index = 4;
    emit changed();
}

void CommSettings::refresh_ports() {
    ports = enumerate_ports ? enumerate_ports() : QStringList{};
    port_index = -1;
    const QString ini = sys_ini_path();
    const QString comid = strip_blanks(get_private_profile_string("com", "comid", "", 4096, ini));
    const QString systick = get_private_profile_string("tick", "systick", "", 6, ini);
    st_.sys_tick = sys_tick_value(systick);
    saved_port_found = false;
    if (!comid.isEmpty()) {
        const int i = ports.indexOf(comid);
        if (i >= 0) {
            port_index = i;
            saved_port_found = true;
        }
    }
    if (port_index < 0 && !ports.isEmpty()) port_index = 0;
    emit changed();
}

void CommSettings::toggle_port() {
    st_.Comm_Over_Time_Cnts = 350;
    st_.timer1_in = 0;
    st_.restart_background();

    if (port_index < 0 || port_index >= ports.size() || baud_index < 0 ||
        baud_index >= bauds.size()) {
        msg_box(lang_text(QString::fromUtf8("请检查串口设置!"),
                          "Please check the Settings of the COM Port!"),
                spaced_notice_title());
        emit changed();
        return;
    }
    // The node id goes into every frame: refuse one that does not fit a byte before opening.
    const double id = round_half_even(val(node_text.toStdString()));
    const bool id_ok = id >= 0 && id <= 255;
    if (!is_open()) {
        if (!id_ok) {
            msg_box(lang_text(QString::fromUtf8("通信ID必须是0到255之间的数!"),
                              "The COM ID must be a number from 0 to 255!"),
                    spaced_notice_title());
            emit changed();
            return;
        }
        open_port();
    } else {
        close_port();
    }
    if (id_ok) link_.COMM_ID = static_cast<std::uint8_t>(id);
    emit changed();
    // Told once the window shows the open link it speaks of.
    if (port_save_failed_) {
        port_save_failed_ = false;
        tell_port_not_saved();
    }
}

void CommSettings::open_port() {
    SerialPort* port = link_.port();
    if (!port) return;
    if (port->is_open()) port->close();
    port->set_port_name(ports[port_index]);
    port->set_settings(bauds[baud_index] + ",N,8,1");
    live_.set_link_picture(LinkPicture::Commpic);
    const CommError e = port->open();
    if (e != comm_ok) {
        selection_enabled = true;
        refresh_enabled = true;
        if (e == comm_port_not_found)
            msg_box(lang_text(QString::fromUtf8("串口不存在!"), "COM port is not exist!"),
                    notice_title());
        else if (e == comm_port_in_use)
            msg_box(lang_text(QString::fromUtf8("串口已打开!"), "COM port has been opened!"),
                    notice_title());
        opened_ = false;
        show_port_state();
        return;
    }
    port->discard_input();
    port->discard_output();
    opened_port_ = ports[port_index];
    live_.set_link_picture(LinkPicture::CommOKpic);
    opened_ = true;
    show_port_state();
    selection_enabled = false;
    refresh_enabled = false;
    st_.no_response_cnts = 0;
    remember_port(ports[port_index]);
    scheduler_.set_timer_enabled(true);
}

void CommSettings::remember_port(const QString& name) {
    QString why;
    if (write_private_profile_string("com", "comid", name, sys_ini_path(), &why)) {
        port_save_failure_told_ = false;
        return;
    }
    // The link works without it; say so once rather than at every open.
    if (port_save_failure_told_) return;
    port_save_failure_told_ = true;
    port_save_failed_ = true;
    port_save_why_ = why;
}

void CommSettings::tell_port_not_saved() {
    const QString ini = sys_ini_path();
    msg_box(lang_text(QString::fromUtf8(
                          "无法把串口保存到 %1（%2），连接已打开，但下次启动时不会记住该串口。"),
                      "The port could not be saved in %1 (%2). The link is open, but the port "
                      "will not be remembered at the next start.")
                .arg(ini, port_save_why_),
            spaced_notice_title());
}

void CommSettings::close_port() {
    abandon_capture(host_, link_, st_);
    st_.download_active = DownloadState::idle;
    st_.download_step = download_prepare;
    st_.tuner_active = SweepState::idle;
    st_.tuner_step = TunerStep::warm_up;
    if (SerialPort* port = link_.port()) {
        if (port->is_open()) {
            port->discard_input();
            port->discard_output();
        }
        port->close();
    }
    opened_ = false;
    show_port_state();
    if (host_) host_->mark_all_must_fresh();
    link_.reset_upload();
    selection_enabled = true;
    refresh_enabled = true;
    if (live_.link_picture() == LinkPicture::Commerrorpic) {
        if (host_) host_->show_form1(true);
    } else {
        live_.set_link_picture(LinkPicture::Commpic);
    }
    live_.set_error_picture(ErrorPicture::errorgray);
    scheduler_.set_timer_enabled(false);
    // Told once the port is closed and the ticks stopped: a window's message about what the
    // close ended comes when nothing more goes to the drive.
    if (host_) host_->port_closed_ui();
    emit port_closed();
}

void CommSettings::Communication() {
    if ((host_ && host_->form1_visible()) || saved_port_found) {
        if (host_) host_->show_form1(false);
        toggle_port();
    } else if (host_) {
        host_->show_form1(true);
    }
}

void CommSettings::link_button() {
    if (is_open()) {
        Communication();
        return;
    }
    // Only the port saved at the last open: after a re-plug the list may hold another port at
    // the saved one's place, and an armed exchange must not talk to a device nobody chose.
    refresh_ports();
    if (!saved_port_found) {
        if (host_) host_->show_form1(true);
        return;
    }
    if (host_) host_->show_form1(false);
    toggle_port();
}

void CommSettings::on_device_error() {
    // The port is left open; the next OPEN closes it first.
    opened_ = false;
    show_port_state();
    selection_enabled = true;
    emit changed();
}

void CommSettings::close_if_port_vanished() {
    // A port that left the port list (a USB adapter pulled out) is closed at once and the window
    // comes to the front with the fresh list; once the device is back, OPEN works as usual.
    SerialPort* port = link_.port();
    if (!port || !port->is_open()) return;
    const QStringList present = enumerate_ports ? enumerate_ports() : QStringList{};
    if (present.contains(opened_port_)) return;
    close_port();
    refresh_ports();
}

}  // namespace tavro
