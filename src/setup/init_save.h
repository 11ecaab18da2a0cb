#pragma once
// The InitSave window without its widgets: Save Control Parameters, Save Motor Parameters, Init
// Control Parameters and Reboot. Each is one write to the drive; the buttons then stay locked for
// 3200 ms, during which the drive's answer to the write is awaited (without blocking) and the
// outcome reported: done, refused by the drive, or no answer. With the port closed or while a
// firmware download runs nothing is sent and a message says why. Initialise and Reboot ask for a
// confirmation first; Reboot runs re_read_reset after its write, so every window reads the drive
// again. The configuration transfer window's Save in EEPROM (the store signature written three
// times to 0x1010:01, 200 ms apart) and Reboot run through the same object, so one command at a
// time is awaited whichever window started it.
//
// Threading: user-interface thread. Uses DriveLink::answer_watcher while it lives.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

#include "link/sdo_frame.h"

namespace tavro {

class DriveLink;
class LinkScheduler;
struct LinkState;

enum class InitSaveCommand { save_control, save_motor, init_control, reboot, save_eeprom };

// The object, the size of the write in bytes, and the value of a command (the reboot's value is
// the reboot key setting).
struct InitSaveWrite {
    std::int32_t key;
    std::uint8_t bytes;
    std::uint32_t value;
};
InitSaveWrite init_save_write(InitSaveCommand command);

// The reboot command: the reboot key written to 0x2FFF:00 as 2 bytes, `between` (a window's own
// lock), then re_read_reset. Returns whether the write went out. A reboot key setting that is no
// key sends nothing and resets nothing.
bool reboot_drive(DriveLink& link, LinkScheduler& scheduler,
                  const std::function<void()>& between = {});

class InitSave : public QObject {
    Q_OBJECT
  public:
    static constexpr int lock_ms = 3200;

    // `port_closed`: the communication window's caption says the port is closed.
    InitSave(DriveLink& link, LinkState& state, LinkScheduler& scheduler,
             std::function<bool()> port_closed);
    ~InitSave() override;

    void save_control() { run(InitSaveCommand::save_control); }
    void save_motor() { run(InitSaveCommand::save_motor); }
    void init_control() { run(InitSaveCommand::init_control); }
    void reboot() { run(InitSaveCommand::reboot); }

    // Runs a command; false when it was refused (message shown), cancelled or another command is
    // still awaited.
    bool run(InitSaveCommand command);
    bool busy() const { return !buttons_enabled; }

    // The four command buttons enabled (no EEPROM pause running).
    bool buttons_enabled = true;
    // Writes of the store signature and the pause between them.
    static constexpr int eeprom_writes = 3;
    static constexpr int eeprom_pause_ms = 200;

  signals:
    void changed();

  private:
    enum class Outcome { none, done, refused };
    void repeat_eeprom_write(int left);
    void on_answer(const SdoBytes& sdo);
    void report();
    void eeprom_pause_over();

    DriveLink& link_;
    LinkState& st_;
    LinkScheduler& sched_;
    std::function<bool()> port_closed_;
    QTimer eeprom_pause;
    std::optional<InitSaveCommand> pending_;
    Outcome outcome_ = Outcome::none;
    bool reported_ = false;
};

}  // namespace tavro
