/*
 * Runs the import/export window. A value file (cdi) fills write_list for writing to the drive, and
 * a list file (cdo) fills read_list for reading from it. The rows read can be saved as a cdi file.
 * EEPROM save and reboot run through InitSave. Every action is ignored while either list or an
 * InitSave command is busy, and both the lists' callbacks and InitSave's signal reach the window
 * as changed.
 */
#include "setup/imexport.h"

#include "link/bulk_transfer.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_file.h"
#include "platform/save_file.h"
#include "setup/init_save.h"

namespace tavro {
namespace {
void notice(const char* chinese, const char* english) {
    msg_box(lang_text(QString::fromUtf8(chinese), english), spaced_notice_title());
}
}  // namespace

Imexport::Imexport(BulkTransfer& bulk, InitSave& commands, NamesOf names)
    : bulk_(bulk), commands_(commands), names_(std::move(names)) {
    write_list.changed = [this] { notify(); };
    read_list.changed = [this] { notify(); };
    connect(&commands_, &InitSave::changed, this, &Imexport::changed);
}

bool Imexport::buttons_enabled() const {
    return !write_list.busy() && !read_list.busy() && !commands_.busy();
}

// A file that cannot be read or parsed leaves the list, its path and its loaded flag unchanged; a
// parse failure names the bad line.
bool Imexport::open(const QString& path, bool value_file) {
    const ProgramFile file = read_program_file(path, max_config_list_bytes);
    if (!file.ok()) {
        msg_box(
            lang_text(QString::fromUtf8("无法读取文件: ") + path, "Can't read the file: " + path),
            spaced_notice_title());
        return false;
    }
    ConfigListLoad load = value_file ? read_cdi(file.data, names_) : read_cdo(file.data, names_);
    if (!load.ok()) {
        msg_box(
            lang_text(QString::fromUtf8("文件格式错误，第%1行。"), "Wrong file format in line %1.")
                .arg(load.bad_line),
            spaced_notice_title());
        return false;
    }
    BulkConfigList& list = value_file ? write_list : read_list;
    list.rows = std::move(load.rows);
    // A newly loaded list starts with no error count, no progress and no status text.
    list.wrong_num = 0;
    list.progress_bar = 0;
    list.status.clear();
    (value_file ? value_file_path : list_file_path) = path;
    (value_file ? cdi_loaded_ : cdo_loaded_) = true;
    return true;
}

void Imexport::open_value_file(const QString& path) {
    // An empty path means the dialog was cancelled.
    if (path.isEmpty() || !buttons_enabled()) return;
    if (open(path, true)) notify();
}

void Imexport::open_list_file(const QString& path) {
    if (path.isEmpty() || !buttons_enabled()) return;
    if (open(path, false)) notify();
}

void Imexport::save_to_file(const QString& path) {
    if (path.isEmpty() || !buttons_enabled()) return;
    // Saves whatever read_list holds, without checking that a read has run.
    const SaveResult saved = save_file(path, write_cdi(read_list.rows));
    if (!saved)
        msg_box(lang_text(QString::fromUtf8("文件保存失败: "), "The file could not be saved: ") +
                    file_not_saved(path, saved),
                spaced_notice_title());
}

void Imexport::start(BulkConfigList& list, bool loaded, const char* chinese, const char* english) {
    if (!buttons_enabled()) return;
    // Refused when no file was loaded or the file gave no rows; the notice names the missing file
    // type.
    if (!loaded || list.rows.empty()) {
        notice(chinese, english);
        return;
    }
    list.start(bulk_);
}

void Imexport::write_to_drive() {
    start(write_list, cdi_loaded_, "cdi文件未选择!", "Did not chose any cdi file!");
}

void Imexport::read_from_drive() {
    start(read_list, cdo_loaded_, "cdo文件未选择!", "Did not chose any cdo file!");
}

void Imexport::save_in_eeprom() {
    if (buttons_enabled()) commands_.run(InitSaveCommand::save_eeprom);
}

void Imexport::reboot() {
    if (buttons_enabled()) commands_.run(InitSaveCommand::reboot);
}

}  // namespace tavro
