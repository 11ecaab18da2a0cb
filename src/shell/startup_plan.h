#pragma once
// The start-up's decisions, made without a display: from the settings file, the system's locale,
// the installed fonts and the program folder, which language the interface starts in, the
// scheduler period, the edition, and the files to load. The main window only carries the plan out.
// UI-free.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace tavro {

// What the start-up looks at.
struct StartupFacts {
    QString program_folder;
    QString lang_text;     // [sys] lang of sys.ini, empty when missing
    QString systick_text;  // [tick] systick of sys.ini, empty when missing
    bool locale_2052 = false;   // the language when sys.ini holds none
    bool chinese_font = false;  // a font that shows the Chinese texts is installed
    bool servo_dat = false;     // "Servo.dat" is in the program folder
};

struct StartupPlan {
    std::uint8_t lang = 0;  // cur_lang: 0 Chinese, 1 English
    bool chinese_entry_enabled = true;
    // No Chinese font: the two-state buttons keep their English caption.
    bool english_only = false;
    std::uint8_t sys_tick = 3;
    bool partner = false;      // Tavro_Brenla_Other_mode
    QString database;          // the object-dictionary database
    QString sys_folder;        // the page key files and the settings
    QStringList key_files;     // full paths, in the order they are read
    QString io_function_list;  // the digital I/O function list
};

// Reads sys.ini of the program folder; the locale and font answers come from the caller.
StartupFacts gather_startup_facts(const QString& program_folder, bool locale_2052,
                                  bool chinese_font);
StartupPlan plan_startup(const StartupFacts& facts);

}  // namespace tavro
