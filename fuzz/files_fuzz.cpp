// The program's file readers over arbitrary contents. One source builds one fuzz target per
// reader, chosen by TAVRO_FUZZ_READER at compile time, so each gets its own corpus and its own
// coverage; what a reader must never do is crash, hang, read out of bounds or grow without bound.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"

#if TAVRO_FUZZ_READER == 1  // the object-dictionary database
#include "dictionary/dictionary.h"
#elif TAVRO_FUZZ_READER == 2  // page key files
#include "dictionary/dictionary.h"
#include "pages/page_grid.h"
#include "pages/page_key_file.h"
#elif TAVRO_FUZZ_READER == 3  // sys.ini
#include "platform/ini_file.h"
#elif TAVRO_FUZZ_READER == 4  // .scope
#include "scope/scope_file.h"
#elif TAVRO_FUZZ_READER == 5  // .bode
#include "tuner/bode_file.h"
#elif TAVRO_FUZZ_READER == 6  // .pft
#include "setup/pos_table.h"
#include "setup/pos_table_file.h"
#elif TAVRO_FUZZ_READER == 7  // firmware files
#include "setup/firmware_file.h"
#elif TAVRO_FUZZ_READER == 8  // DigitIOSettings.ini
#include "setup/dio_function_list.h"
#elif TAVRO_FUZZ_READER == 9  // .qmrx project files
#include "dictionary/dictionary.h"
#include "pages/page_grid.h"
#include "pages/page_layout_file.h"
#elif TAVRO_FUZZ_READER == 10  // .cdi and .cdo configuration lists
#include "setup/config_list_file.h"
#endif

using namespace tavro;

// Each call feeds one input to the reader picked by TAVRO_FUZZ_READER at build time; readers that
// take a path get the bytes as a scratch file written first, the rest get them in memory.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Any message a reader raises is answered at once by the silent sink (Yes to yes/no questions,
    // Ok otherwise), so a run never waits on a reply.
    fuzz::silence_messages();
    const QByteArray bytes = fuzz::input_bytes(data, size);
#if TAVRO_FUZZ_READER == 1
    // open_dat takes a folder, not bytes, so the input becomes tavro.dat in the scratch folder and
    // replaces the file from the previous run.
    fuzz::write_scratch(QStringLiteral("tavro.dat"), bytes);
    Dictionary dict;
    // The lookups and listings run only on a database that opened, so they see only what the
    // parser accepted.
    if (open_dat(dict, fuzz::scratch_folder())) {
        (void)dict.get_od_entry(0x604100);
        // Every row is walked with columns 0 to 8, so each column's text formatter meets the
        // parsed data.
        for (int r = 0; r < dict.od_count(); ++r)
            for (int col = 0; col < 9; ++col) (void)dict.browser_text(r, col);
        (void)dict.modbus_rows();
        // Fixed keys from 0 up to 0xFFFFFF also look up objects the input may not contain.
        for (std::int32_t key : {0, 0x100000, 0x230001, 0x641003, 0xFFFFFF}) (void)dict.get_od_entry(key);
    }
#elif TAVRO_FUZZ_READER == 2
    // Page keys resolve against the project's own database, which is loaded once per process and
    // then shared by every run.
    fuzz::load_project_dictionary();
    const QString path = fuzz::write_scratch(QStringLiteral("page.ini"), bytes);
    (void)read_page_keys(path);
    // A fresh grid on each run, so nothing from the previous input carries over.
    PageGrid grid;
    (void)load_page_grid(path, grid, od_dictionary());
#elif TAVRO_FUZZ_READER == 3
    // One file is read twice, the second time with a default and a size of 8, and then written
    // twice, to a section named sys and to a section named new, so the writer edits whatever
    // layout the input has.
    const QString path = fuzz::write_scratch(QStringLiteral("sys.ini"), bytes);
    (void)get_private_profile_string(QStringLiteral("com"), QStringLiteral("comid"), QString(), 256, path);
    (void)get_private_profile_string(QStringLiteral("tick"), QStringLiteral("systick"), QStringLiteral("3"), 8, path);
    (void)write_private_profile_string(QStringLiteral("sys"), QStringLiteral("lang"), QStringLiteral("1"), path);
    (void)write_private_profile_string(QStringLiteral("new"), QStringLiteral("key"), QStringLiteral("v"), path);
#elif TAVRO_FUZZ_READER == 4
    QString error;
    // The writer runs only on a file that parsed.
    if (const auto file = parse_scope_file(bytes, &error)) (void)scope_file_text(*file);
#elif TAVRO_FUZZ_READER == 5
    // A sweep that reads back is written out again, so the writer gets whatever the reader
    // produced.
    if (const auto sweep = read_bode(bytes)) (void)write_bode(*sweep);
#elif TAVRO_FUZZ_READER == 6
    fuzz::load_project_dictionary();
    PosTable table;
    // Whatever parse_pft returns is applied, with no check for success, and the table is then
    // turned back into text.
    apply_pft(table, parse_pft(bytes));
    (void)pft_text(table);
#elif TAVRO_FUZZ_READER == 7
    (void)parse_firmware(bytes, false);
    (void)parse_firmware(bytes, true);
#elif TAVRO_FUZZ_READER == 8
    // Entries and groups are walked for both sides, out false and out true.
    if (auto list = DioFunctionList::parse(bytes)) {
        for (bool out : {false, true}) {
            for (int j = 0; j < list->entry_count(out); ++j) (void)list->entry_caption(out, j);
            for (int g = 0; g < list->group_count(out); ++g) (void)list->group_last_code(out, g);
        }
    }
#elif TAVRO_FUZZ_READER == 9
    fuzz::load_project_dictionary();
    // Only Basic and PLoop own a grid; Form1 and modbus carry nullptr, and modbus is the only
    // window whose last flag is true.
    PageGrid basic, ploop;
    std::vector<LayoutWindow> windows = {{QStringLiteral("Basic"), false, &basic, false},
                                         {QStringLiteral("Form1"), false, nullptr, false},
                                         {QStringLiteral("PLoop"), false, &ploop, false},
                                         {QStringLiteral("modbus"), false, nullptr, true}};
    // Each step names a window by index into these four.
    for (const LayoutStep& step : plan_page_layout(bytes, windows, od_dictionary()).steps) {
        // at() checks the index, so a step naming a window past the fourth throws instead of
        // reading past the vector.
        LayoutWindow& w = windows.at(static_cast<std::size_t>(step.window));
        // A rebuild applies only to windows that have a grid; steps for Form1 and modbus are
        // skipped.
        if (step.rebuild && w.grid) rebuild_page_grid(*w.grid, step.keys, od_dictionary(), 1);
    }
    (void)write_page_layout(windows);
#elif TAVRO_FUZZ_READER == 10
    // Names are made from the key itself, in decimal and in hexadecimal, so no database is needed
    // and the same input always gets the same names.
    const NamesOf names = [](std::int32_t key) {
        return ObjectNames{QString::number(key), QString::number(key, 16)};
    };
    // The same bytes go through both readers, and only a list whose load succeeded is written
    // back.
    for (const ConfigListLoad& list : {read_cdi(bytes, names), read_cdo(bytes, names)})
        if (list.ok()) (void)write_cdi(list.rows);
#else
#error "TAVRO_FUZZ_READER names no reader"
#endif
    // The result does not depend on the input; only a crash, hang or abort counts as a failure.
    return 0;
}
