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
    // Any value but 1 is Chinese, an out-of-range or unreadable one too.
    plan.lang = round_half_even(val(facts.lang_text.toStdString())) == 1 ? 1 : 0;
    if (!facts.locale_2052) {
        plan.lang = 1;
        if (!facts.chinese_font) {
            plan.chinese_entry_enabled = false;
            plan.english_only = true;
        }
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
