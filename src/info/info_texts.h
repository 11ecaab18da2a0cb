#pragma once
// What the information windows show, without their widgets: the About window's texts of both
// editions, which web addresses it opens, the motor list file, and the set-up wizard's frames.
// UI-free; user-interface thread.
#include <QString>

namespace tavro {

// About, as the window defines it (the partner edition).
inline const QString about_partner_product = QStringLiteral("QRVL Configurator");
inline const QString about_version = QStringLiteral("Version 1.1.6   ");
inline const QString about_partner_notice_head = QStringLiteral("Copyright");
inline const QString about_partner_notice_rest =
    QStringLiteral("2026 QRVL Drives, distributed partner edition");
inline const QString about_partner_address = QStringLiteral("https://qrvl.example");
// The rights sentence, the same in both editions.
inline const QString about_rights = QStringLiteral("All rights reserved.");
// The standard edition's texts, set by its edition step.
inline const QString about_product = QStringLiteral("TavroServo+");
inline const QString about_notice = QStringLiteral("Copyright (c) 2026 Tavro Motion Systems");
inline const QString about_address = QStringLiteral("https://tavro.example");

// The web-address label opens only an http or https address, never a file or a program.
bool opens_as_web_address(const QString& text);

// The motor list: sys/motorcode.ini of the program folder as text (UTF-8, or GBK when it is no
// valid UTF-8). A missing or unreadable file gives the empty text; nothing is reported.
QString read_motor_list(const QString& sys_folder);

// The set-up wizard's method frame for an item of its control-method list: 0 pulse, 1 analog
// speed, 2 communication, 3 (and any other item) position table.
int wizard_method_frame(int item);

}  // namespace tavro
