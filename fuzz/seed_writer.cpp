// Writes seed inputs for the file fuzzers with the program's own writers, so the corpus starts
// from files the program really makes: `tavro_fuzz_seeds <corpus folder>`.
#include <QDir>
#include <QFile>
#include <cstdio>

#include "scope/scope_file.h"
#include "setup/pos_table.h"
#include "setup/pos_table_file.h"
#include "tuner/bode_file.h"

using namespace tavro;

namespace {

// mkpath creates the folder and any missing parents. The result is true only if the file opened
// and every byte was written.
bool put(const QString& folder, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(folder);
    QFile f(QDir(folder).filePath(name));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavro_fuzz_seeds <corpus folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);

    // A small capture with period 1, count 3, two enabled channels and three samples of four
    // values, one of them negative and beyond 16 bits.
    ScopeFile scope;
    scope.period_text = QStringLiteral("1");
    scope.count_text = QStringLiteral("3");
    scope.refs = {10000, 3000, 7, 5, 6};
    scope.channels[0] = {true, QStringLiteral("ActualVelocity"), 0x606C00};
    scope.channels[1] = {true, QStringLiteral("ActualCurrent"), 0x607800};
    scope.channels[2] = {false, QString(), 0};
    scope.channels[3] = {false, QString(), 0};
    scope.samples = {{1, -2, 0, 0}, {300, 4, 0, 0}, {-70000, 8, 0, 0}};

    // The range 10 to 30 in steps of 10 gives the 3 points set in tuner_points.
    SweepData sweep;
    sweep.start_f = 10;
    sweep.end_f = 30;
    sweep.step_f = 10;
    sweep.mag_current = 500;
    sweep.Motorcode_f = 0x1234;
    sweep.imax_f = 3000;
    sweep.kvp_f = 100;
    sweep.kvi_f = 10;
    sweep.movebit_f = 3;
    sweep.tuner_points = 3;
    // For i = 0, 1, 2: re is 400, 350, 300; im is 0, -20, -40; the speed pairs are (9000, 0),
    // (4500, -3000), (3000, -6000).
    for (int i = 0; i < 3; ++i) {
        sweep.tuner_cur_re[i] = static_cast<std::int16_t>(400 - 50 * i);
        sweep.tuner_cur_im[i] = static_cast<std::int16_t>(-20 * i);
        sweep.tuner_speed[2 * i] = 9000 / (i + 1);
        sweep.tuner_speed[2 * i + 1] = -3000 * i;
    }

    // Only two segments get a position, so the rest of the table keeps its defaults.
    PosTable table;
    table.set_seg(1, PosTable::col_pos, QStringLiteral("1000"));
    table.set_seg(2, PosTable::col_pos, QStringLiteral("-2000"));

    // One folder per target, each named after the fuzzer it seeds; && stops at the first failed
    // write.
    const bool ok = put(root + "/fuzz_scope_file", "capture.scope", scope_file_text(scope)) &&
                    put(root + "/fuzz_bode_file", "sweep.bode", write_bode(sweep)) &&
                    put(root + "/fuzz_pft_file", "table.pft", pft_text(table));
    // The folder is reported as it was given on the command line.
    if (!ok) std::fprintf(stderr, "cannot write the seeds under %s\n", argv[1]);
    return ok ? 0 : 1;
}
