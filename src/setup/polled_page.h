#pragma once
// The model half of a PolledPage window (RS485, Homing2, PosFlow): the tables ods_list,
// od_controls, od_types, od_units and last_pick, the four members page polling calls, the
// general rule by which a polled value reaches its control, and the writes of the window's own
// handlers.
//
// Keys: the window's load reads its key file with load_ini_keys (load_keys). A file that cannot be
// read ("Missing file" when it is not there, else the file and why), or one listing fewer objects
// than the window has entries, gives a message; the window then stays disabled (nothing is
// polled, nothing written) and the program goes on.
//
// Showing a value (set_ods): page polling hands over read answers only. With the focus rule a
// focused control is left alone, except a focused combo box whose value differs from its
// last_pick. A text box or label shows the value in its entry's unit, a check box is ticked for
// 1 or more, a combo box takes the value as list index (-1 clears; an index it lacks changes
// nothing). last_pick follows every selection, the user's and set_ods's.
//
// Threading: user-interface thread; set_ods runs inside the scheduler's receive tick, the
// writes on user events between ticks.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "pages/polled_window.h"
#include "setup/polled_control.h"

namespace tavro {

class PageWriter;

// od_units: the display unit and its UnitText line.
struct OdUnit {
    QString unit;
    QString line;
};

struct PolledEntry {
    PolledControl* control = nullptr;  // od_controls
    std::uint8_t type = 0;             // od_types (TypeCode)
    OdUnit unit;                       // od_units
    int last_pick = -1;                // combo boxes only
};

class PolledPage : public PolledWindow {
  public:
    // `name` the window's Name, `lang_tag` its LangTag (the Tag adds the two backslashes),
    // `key_file` the file name in the sys folder.
    PolledPage(QString name, QString lang_tag, QString key_file, PageWriter& writer,
               bool focus_rule);

    // Reads the key file (sys folder of the program folder); false, with a message, when it is
    // missing or too short: the window is then disabled.
    bool load_keys();
    bool load_keys(const QString& path);
    bool enabled() const { return enabled_; }

    // The window's own answer (a minimised window counts as shown); hidden until it gives one.
    std::function<bool()> visible_query;
    bool Visible() const override { return visible_query && visible_query(); }
    QString Tag() const override { return lang_tag_ + QStringLiteral("\\\\"); }
    QString Name() const override { return name_; }
    QString key_file() const { return key_file_; }

    // The number of keys read (0 while disabled), entry ix's ObjectKey and TypeCode.
    int get_ODS_Num() override;
    std::int32_t get_ods(int ix) override;
    std::uint8_t get_odtype(int ix) override;
    // DATA is converted to a signed 32-bit integer; a value that does not fit, an entry beyond
    // the window's table and any value the control cannot show change nothing.
    void set_ods(double DATA, int ix) override;

    int entry_count() const { return static_cast<int>(entries_.size()); }
    const PolledEntry& entry(int ix) const { return entries_[static_cast<std::size_t>(ix)]; }
    int last_pick(int ix) const { return entries_[static_cast<std::size_t>(ix)].last_pick; }

  protected:
    std::vector<PolledEntry>& od_table() { return entries_; }
    // The rule by which a value reaches entry ix; the general rule unless a window has its own
    // (an entry without a control, such as a grid cell, is shown by the window's own rule).
    virtual void show_value(std::int32_t DATA, int ix);
    void show_general(std::int32_t DATA, int ix);
    // A combo box of entry ix takes list index `index` when it has that item (-1 clears);
    // last_pick follows.
    void select(int ix, int index);
    // A user's pick in the combo box of entry ix.
    void note_pick(int ix, int index) { entries_[static_cast<std::size_t>(ix)].last_pick = index; }
    // One write of `value` with `bytes` (1, 2 or 4) to object `key`; false when nothing went out
    // (window disabled, port closed, value outside 32 bits).
    bool write_object(std::int32_t key, int bytes, double value);
    // The same to the object of entry ix (its key from the key file).
    bool write_entry(int ix, int bytes, double value);

  private:
    QString name_;
    QString lang_tag_;
    QString key_file_;
    PageWriter& writer_;
    bool focus_rule_;
    bool enabled_ = false;
    std::vector<std::int32_t> ods_list_;  // keys and the spare 0
    std::vector<PolledEntry> entries_;
};

}  // namespace tavro
