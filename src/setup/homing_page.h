#pragma once
// The Homing2 window without its widgets: the method composer (homing_method over the option
// controls, the typed method on Enter, Write Down to 0x6098:00), the method's picture and
// description, and the nine polled homing parameters of sys/HomingMode.ini with their writes.
//
// Entries (key-file order): 0 offset (DEC), 1 the method the drive uses, 2 back speed (rpm),
// 3 speed (rpm), 4 power-on homing, 5 acceleration (rps/s), 6 current (Ap), 7 offset method,
// 8 blind zone. Polled values follow the general rule with the focus rule. Text boxes are
// written on Enter in their unit through the entry formula; the current is a 16-bit object and
// a value that does not fit is refused, not cut. A method number that is not valid is refused
// with "Wrong Input", on Enter and on Write Down.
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

// The outcome of a method composed, typed into the method box (Enter) or written (Write Down).
struct MethodEntry {
    bool valid = false;
    QString method_text;  // what the method box holds afterwards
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

    // The controls of the entries, in entry order.
    struct Controls {
        PolledControl& offset;
        PolledControl& actual_method;
        PolledControl& back_speed;
        PolledControl& speed;
        PolledControl& power_on_homing;
        PolledControl& acceleration;
        PolledControl& current;
        PolledControl& offset_method;
        PolledControl& blind_zone;
    };

    HomingPage(PageWriter& writer, const Controls& controls);

    // The window's load: the key file; last_pick of both lists 0 (the window selects the offset
    // method's item 0 without writing); the trigger Disabled.
    bool load();

    // Composer: the window keeps its option controls here and asks for the method chosen after
    // every option click. Gives the method box's new text and the help to show.
    HomingChoice choice;
    MethodEntry method_chosen() const;
    // The picture and description of method m in cur_lang.
    HomingHelp show_method_help(int m) const;

    // Enter in the method box with its text.
    MethodEntry method_typed(const QString& text) const;
    // Write Down with the method box's text: valid methods are written to 0x6098:00 as 1 byte.
    MethodEntry write_down(const QString& text);
    // Enter in the parameter box of entry ix (0, 2, 3, 5, 6) with its text.
    ParamEntry param_enter(int ix, const QString& text);
    // The user's tick and picks.
    bool power_on_homing_toggled(bool checked);
    bool offset_method_chosen(int index);
    bool blind_zone_chosen(int index);

    // Key filters: the method box passes backspace, "-" and digits; the parameter boxes also
    // one ".".
    static bool method_key_accepted(QChar key);
    static bool param_key_accepted(QChar key, const QString& text);

    // Texts in cur_lang.
    static QStringList offset_method_items();
    static QStringList blind_zone_items();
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
