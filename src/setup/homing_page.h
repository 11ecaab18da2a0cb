#pragma once
// The Homing2 window without its widgets: the method composer (homing_method over the option
// controls, the typed method on Enter, Write Down to 0x6098:00), the method's picture and
// description, and the nine polled homing parameters of sys/HomingMode.ini with their writes.
//
// Entries (key-file order): 0 Text3 offset (DEC), 1 Label3 actual method, 2 Text2 back speed
// (rpm), 3 Text4 speed (rpm), 4 Check4 power-on homing, 5 Text5 acceleration (rps/s), 6 Text6
// current (Ap), 7 Combo1 offset method, 8 Combo2 blind zone. Polled values follow the general
// rule with the focus rule. Text boxes are written on Enter in their unit through the entry
// formula; the current is a 16-bit object and a value that does not fit is refused, not cut.
// A method number that is not valid is refused with "Wrong Input", on Enter and on Write Down.
//
// Messages go through msg_box, titled " Notice" / " 提示". User-interface thread only.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "setup/homing_method.h"
#include "setup/polled_page.h"

namespace tavro {

// What the picture box and the description box show after show_method_help.
struct HomingHelp {
    bool shown = false;                  // false: picture and description stay as they were
    QString picture;                     // path of the picture; empty clears the picture
    QByteArray picture_data;             // the picture file's bytes, read when it was chosen
    std::optional<QString> description;  // nullopt: the description stays as it was
};

// The outcome of a method typed into Text1 (Enter) or written (Write Down).
struct MethodEntry {
    bool valid = false;
    QString Text1;  // what Text1 holds afterwards
    HomingHelp help;
    bool sent = false;  // Write Down: the write went out
};

// The outcome of Enter in a parameter box.
enum class ParamEntry {
    written,   // sent: the focus leaves the box so that it shows polled values again
    refused,   // a message said why; the box keeps the typed text
    not_sent,  // the window is disabled or the port closed; nothing reported
};

class HomingPage : public PolledPage {
  public:
    static constexpr int entries = 9;
    static constexpr const char* key_file_name = "HomingMode.ini";
    static constexpr std::int32_t method_object = 0x609800;  // 0x6098:00, 1 byte

    struct Controls {
        PolledControl& Text3;
        PolledControl& Label3;
        PolledControl& Text2;
        PolledControl& Text4;
        PolledControl& Check4;
        PolledControl& Text5;
        PolledControl& Text6;
        PolledControl& Combo1;
        PolledControl& Combo2;
    };

    HomingPage(PageWriter& writer, const Controls& controls);

    // The window's load: the key file; last_pick of Combo1 and Combo2 0 (the window selects
    // item 0 of Combo1 without writing); the trigger Disabled.
    bool Form_Load();

    // Composer: the window keeps its option controls here and calls Get_Home_Method after every
    // option click. Gives Text1's new text and the help to show.
    HomingChoice choice;
    MethodEntry Get_Home_Method() const;
    // The picture and description of method m in cur_lang.
    HomingHelp show_method_help(int m) const;

    // Enter in Text1 with its text.
    MethodEntry Text1_Enter(const QString& text) const;
    // Write Down with Text1's text: valid methods are written to 0x6098:00 as 1 byte.
    MethodEntry Command1_Click(const QString& text);
    // Enter in the parameter box of entry ix (0, 2, 3, 5, 6) with its text.
    ParamEntry param_enter(int ix, const QString& text);
    // User clicks.
    bool Check4_Click(bool checked);
    bool Combo1_Click(int index);
    bool Combo2_Click(int index);

    // Key filters: Text1 passes backspace, "-" and digits; the parameter boxes also one ".".
    static bool method_key_accepted(QChar key);
    static bool param_key_accepted(QChar key, const QString& text);

    // Texts in cur_lang.
    static QStringList Combo1_items();
    static QStringList Combo2_items();
    static QString description_heading();
    static QString unit_label(int ix);  // entries 0, 2, 3, 5, 6
    static QString wrong_input_text();
    static QString notice_title();

    // The byte count of an entry's write; 0 for the display-only entry 1.
    static int write_bytes(int ix);

  private:
    std::optional<int> typed_method(const QString& text) const;
};

}  // namespace tavro
