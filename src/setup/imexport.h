#pragma once
// The configuration backup and restore window (imexport) without its widgets. Write side (tab 0):
// Open File reads a value file (.cdi) into the write list, Write to Driver writes its valid rows
// (bulk mode 1), Save in EEPROM and Reboot go through the maintenance commands. Read side
// (tab 1): Open List reads a read list (.cdo, or a value file) into the read list, Read from
// Driver reads every row (bulk mode 2), Save to File writes it as a value file.
//
// Files are checked whole: a bad file names its line and changes nothing; a cancelled dialog
// (an empty path) does nothing; a failed save says so. A start is refused with a message without
// a list, with the port closed, or while another long activity runs. The seven buttons are off
// while a transfer of this window or a maintenance command runs, and come back when it ends.
//
// Threading: user-interface thread.
#include <QObject>
#include <QString>

#include "setup/bulk_config_list.h"
#include "setup/config_list_file.h"

namespace tavro {

class BulkTransfer;
class InitSave;

class Imexport : public QObject {
    Q_OBJECT
  public:
    Imexport(BulkTransfer& bulk, InitSave& commands, NamesOf names);

    // The seven buttons' clicks; the paths come from the window's dialogs (empty: cancelled).
    void open_value_file(const QString& path);  // Open File
    void write_to_drive();                      // Write to Driver
    void save_in_eeprom();                      // Save in EEPROM
    void reboot();                              // Reboot
    void save_to_file(const QString& path);     // Save to File
    void read_from_drive();                     // Read from Driver
    void open_list_file(const QString& path);   // Open List

    bool buttons_enabled() const;
    bool cdi_loaded() const { return cdi_loaded_; }
    bool cdo_loaded() const { return cdo_loaded_; }
    // The value file's and the list file's path; empty shows the "No path" caption.
    QString value_file_path, list_file_path;

    BulkConfigList write_list{bulk_config_write};  // the write grid, its progress and count
    BulkConfigList read_list{bulk_config_read};    // the read grid, its progress and count

  signals:
    void changed();

  private:
    bool open(const QString& path, bool value_file);
    // A list's start, refused with the message when no list was loaded or it has no rows.
    void start(BulkConfigList& list, bool loaded, const char* chinese, const char* english);
    void notify() { emit changed(); }

    BulkTransfer& bulk_;
    InitSave& commands_;
    NamesOf names_;
    bool cdi_loaded_ = false;
    bool cdo_loaded_ = false;
};

}  // namespace tavro
