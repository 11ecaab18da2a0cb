/*
 * Turns each maintenance command into a write to one drive object, then locks the buttons for
 * lock_ms while it watches the drive's answers for the reply to that write. run checks the
 * preconditions, records pending_, sends and starts eeprom_pause. on_answer, installed as the
 * link's answer_watcher, matches answers by object key and classifies them. report shows one
 * message for the command. eeprom_pause_over then clears pending_ and unlocks, so one command at a
 * time is awaited.
 */
#include "setup/init_save.h"

#include "link/drive_link.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "setup/drive_keys.h"

namespace tavro {
namespace {
constexpr std::int32_t store_commands_control = 0x2FF001;
constexpr std::int32_t store_commands_motor = 0x2FF003;
constexpr std::uint32_t store_value = 1;
constexpr std::uint32_t initialise_value = 10;
// 0x1010:01 takes the store signature "save" (ASCII from the low byte up).
constexpr std::int32_t store_parameters = 0x101001;
constexpr std::uint32_t store_signature = 0x65766173;

void notice(const char* chinese, const char* english) {
    msg_box(lang_text(QString::fromUtf8(chinese), english), notice_title());
}

bool write(DriveLink& link, const InitSaveWrite& w) {
    return link.sendata2(object_address(w.key, w.bytes), w.value, 0);
}
}  // namespace

// Both control commands use the same object and differ only in value (1 stores, 10 initialises);
// on_answer also uses the key returned here to recognise the drive's answer.
InitSaveWrite init_save_write(InitSaveCommand command) {
    switch (command) {
        case InitSaveCommand::save_control:
            return {store_commands_control, 1, store_value};
        case InitSaveCommand::save_motor:
            return {store_commands_motor, 1, store_value};
        case InitSaveCommand::init_control:
            return {store_commands_control, 1, initialise_value};
        case InitSaveCommand::save_eeprom:
            return {store_parameters, 4, store_signature};
        case InitSaveCommand::reboot:
            break;
    }
    // A bad setting never reaches the drive: reboot_drive refuses it.
    return {reboot_object, 2, reboot_key().value_or(0)};
}

// `between` and re_read_reset run whether or not the write went out; only a reboot key setting
// that is no key skips both.
bool reboot_drive(DriveLink& link, LinkScheduler& scheduler, const std::function<void()>& between) {
    const std::optional<std::uint16_t> key = reboot_key();
    if (!key) return false;
    const bool sent = write(link, {reboot_object, 2, *key});
    if (between) between();
    scheduler.re_read_reset();
    return sent;
}

// eeprom_pause is the lock timer for every command, not only Save in EEPROM; the destructor clears
// the answer watcher set here.
InitSave::InitSave(DriveLink& link, LinkState& state, LinkScheduler& scheduler,
                   std::function<bool()> port_closed)
    : link_(link), st_(state), sched_(scheduler), port_closed_(std::move(port_closed)) {
    eeprom_pause.setSingleShot(true);
    eeprom_pause.setInterval(lock_ms);
    connect(&eeprom_pause, &QTimer::timeout, this, &InitSave::eeprom_pause_over);
    link_.answer_watcher = [this](const SdoBytes& sdo) { on_answer(sdo); };
}

InitSave::~InitSave() {
    link_.answer_watcher = nullptr;
}

bool InitSave::run(InitSaveCommand command) {
    if (!buttons_enabled) {
        notice("上一条命令尚未完成，请稍后再试!",
               "The previous command is still being carried out, please wait!");
        return false;
    }
    if (port_closed_ && port_closed_()) {
        notice("请先打开通信连接!", "Please Set the Communication first!");
        return false;
    }
    // The boot loader would take the frame for text of its dialogue.
    if (st_.download_active != DownloadState::idle) {
        notice("固件下载进行中，请稍后再试!", "A firmware download is running, please wait!");
        return false;
    }
    // For reboot, the key is checked before the confirmation, so the user is never asked about a
    // reboot that would be refused.
    if (command == InitSaveCommand::reboot && !reboot_key_or_say()) return false;
    if (command == InitSaveCommand::init_control &&
        msg_box(lang_text(QString::fromUtf8("将控制参数初始化为出厂值?"),
                          "Initialise the control parameters to their factory values?"),
                notice_title(), MsgButtons::OkCancel) != MsgResult::Ok)
        return false;
    if (command == InitSaveCommand::reboot &&
        msg_box(lang_text(QString::fromUtf8("重启驱动器?未存储的参数将丢失。"),
                          "Restart the drive? Parameters not saved will be lost."),
                notice_title(), MsgButtons::OkCancel) != MsgResult::Ok)
        return false;

    // Reset before anything is sent, so an answer arriving right after the write is matched
    // against this command.
    pending_ = command;
    outcome_ = Outcome::none;
    reported_ = false;
    auto lock = [this] {
        buttons_enabled = false;
        eeprom_pause.start();
    };
    // For reboot, the lock runs between the write and re_read_reset; the other commands lock right
    // after their write.
    if (command == InitSaveCommand::reboot) {
        reboot_drive(link_, sched_, lock);
    } else {
        write(link_, init_save_write(command));
        lock();
        // The first of the three writes went out above; the remaining two follow at 200 and 400
        // ms, well inside the 3200 ms lock.
        if (command == InitSaveCommand::save_eeprom) repeat_eeprom_write(eeprom_writes - 1);
    }
    emit changed();
    return true;
}

// Each step checks again that Save in EEPROM is still pending and the port open; once the lock
// ended or the port closed, the remaining writes are dropped.
void InitSave::repeat_eeprom_write(int left) {
    // The pauses run on the timer, so the window stays responsive meanwhile.
    if (left <= 0) return;
    QTimer::singleShot(eeprom_pause_ms, this, [this, left] {
        if (pending_ != InitSaveCommand::save_eeprom || (port_closed_ && port_closed_())) return;
        write(link_, init_save_write(InitSaveCommand::save_eeprom));
        repeat_eeprom_write(left - 1);
    });
}

void InitSave::on_answer(const SdoBytes& sdo) {
    // Only the first matching answer counts; for Save in EEPROM the answers to later writes are
    // ignored because outcome_ is no longer none.
    if (!pending_ || reported_ || outcome_ != Outcome::none) return;
    if (sdo_object_key(sdo) != init_save_write(*pending_).key) return;
    if (sdo[0] == sdo_write_done)
        outcome_ = Outcome::done;
    else if (sdo[0] == sdo_abort)
        outcome_ = Outcome::refused;
    else
        return;
    // Reported after the tick that read the answer, not from inside it.
    QTimer::singleShot(0, this, &InitSave::report);
}

void InitSave::report() {
    // Reached once per command, either soon after an answer or at the end of the lock; reported_
    // stops the second call.
    if (!pending_ || reported_) return;
    reported_ = true;
    if (outcome_ == Outcome::none) {
        notice("驱动器无应答，命令可能未执行!",
               "No answer from the drive, the command may not have been carried out!");
        return;
    }
    if (outcome_ == Outcome::refused) {
        notice("驱动器拒绝执行该命令!", "The drive refused the command!");
        return;
    }
    switch (*pending_) {
        case InitSaveCommand::save_control:
            notice("控制参数已存储!", "Control parameters saved!");
            break;
        case InitSaveCommand::save_motor:
            notice("电机参数已存储!", "Motor parameters saved!");
            break;
        case InitSaveCommand::init_control:
            notice("控制参数已初始化!", "Control parameters initialised!");
            break;
        case InitSaveCommand::reboot:
            notice("驱动器正在重启!", "The drive is restarting!");
            break;
        case InitSaveCommand::save_eeprom:
            notice("参数已存储到EEPROM!", "Parameters saved in EEPROM!");
            break;
    }
}

// Reports before clearing pending_, so a command with no answer yet still gets its no-answer
// message; after that, late answers are ignored.
void InitSave::eeprom_pause_over() {
    report();
    pending_.reset();
    buttons_enabled = true;
    emit changed();
}

}  // namespace tavro
