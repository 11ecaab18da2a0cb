#include "shell/startup_plan.h"

#include <QDir>
#include <QFile>

#include "link/comm_settings.h"
#include "pages/page_set.h"
#include "platform/ini_file.h"
#include "platform/number_rules.h"

namespace tavro {

StartupFacts gather_startup_facts(const QString& program_folder, bool locale_2052,
                                  bool chinese_font) {
    StartupFacts f;
    f.program_folder = program_folder;
    const QString ini = program_folder + "/sys/sys.ini";
    f.lang_text = get_private_profile_string("sys", "lang", "", 5, ini);
    f.systick_text = get_private_profile_string("tick", "systick", "", 6, ini);
    f.locale_2052 = locale_2052;
    f.chinese_font = chinese_font;
    f.servo_dat = QFile::exists(program_folder + "/Servo.dat");
    return f;
}

StartupPlan plan_startup(const StartupFacts& facts) {
    StartupPlan plan;
    // Any saved value but 1 is Chinese, an out-of-range or unreadable one too; with nothing saved
    // the locale chooses.
    if (!facts.lang_text.isEmpty())
        plan.lang = round_half_even(val(facts.lang_text.toStdString())) == 1 ? 1 : 0;
    else
        plan.lang = facts.locale_2052 ? 0 : 1;
    // Whether Chinese can be read is a matter of the fonts, not of the locale: without a font
    // that shows it the interface starts in English, which it then keeps.
    if (!facts.chinese_font) {
        plan.lang = 1;
        plan.chinese_entry_enabled = false;
        plan.english_only = true;
    }
    plan.sys_tick = sys_tick_value(facts.systick_text);
    plan.partner = facts.servo_dat;
    plan.database = facts.program_folder + (plan.partner ? "/Servo.dat" : "/tavro.dat");
    plan.sys_folder = facts.program_folder + "/sys";
    for (const QString& file : page_key_file_order())
        plan.key_files << plan.sys_folder + "/" + file;
    plan.io_function_list = plan.sys_folder + "/DigitIOSettings.ini";
    return plan;
}

}  // namespace tavro
