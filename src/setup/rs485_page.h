#pragma once
// The RS485 window without its widgets: baud rate, stop bits and protocol,
// polled from the objects of sys/RS485.ini and written on the user's pick to the fixed
// objects of the value tables. The data bits ("8") and parity ("NONE") lists only show the
// fixed settings.
//
// A polled value selects the item of the value table that holds it, only while the box shows
// the item last picked there; a value without an item leaves the box as it was. No focus rule.
// The window is discarded when closed and built afresh at its next use, nothing selected.
//
// Threading: user-interface thread.
#include <QStringList>
#include <array>
#include <optional>

#include "setup/polled_page.h"

namespace tavro {

// One item of a value table: the item's text and the drive's value.
struct Rs485Item {
    const char* text;
    std::int32_t value;
};

class Rs485Page : public PolledPage {
  public:
    static constexpr int entries = 3;  // baud rate, stop bits, protocol
    static constexpr const char* key_file_name = "RS485.ini";

    // The controls of entries 0, 1, 2.
    Rs485Page(PageWriter& writer, PolledControl& baud_rate, PolledControl& stop_bits,
              PolledControl& protocol);

    // The window's load: the key file; nothing is selected or written.
    bool load() { return load_keys(); }
    // The window's close discards it: no box shows an item and every last_pick is -1 until its
    // entries are polled again after the next load.
    void unload();

    // Items of the combo box of entry ix, the same in both languages; of the fixed boxes.
    static QStringList items(int ix);
    static QStringList data_bits_items() { return {QStringLiteral("8")}; }
    static QStringList parity_items() { return {QStringLiteral("NONE")}; }
    static QString caption();           // from the LangTag
    static QString row_label(int row);  // rows 1 to 5

    // The object (ObjectKey), its byte count and the value of item `index` of entry ix; nullopt
    // for an index without a table entry.
    static std::int32_t object_of(int ix);
    static int bytes_of(int ix);
    static std::optional<std::int32_t> value_of(int ix, int index);

    // The user picked item `index` in the combo box of entry ix: last_pick follows and the item's
    // value is written; false when nothing went out.
    bool entry_chosen(int ix, int index);
    bool baud_rate_chosen(int index) { return entry_chosen(0, index); }
    bool stop_bits_chosen(int index) { return entry_chosen(1, index); }
    bool protocol_chosen(int index) { return entry_chosen(2, index); }

  protected:
    void show_value(std::int32_t DATA, int ix) override;
};

}  // namespace tavro
