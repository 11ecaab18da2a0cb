// The .bode file: round trip through the file and the model, and malformed files that must change
// nothing.
#include "tuner/bode_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "bad_files.h"
#include "tuner_model_fixture.h"

using namespace tavro;

namespace {

// A sweep of 20 points from 4 Hz by 3 with values of every sign and size.
SweepData measured() {
    // Each of the nine settings gets its own value, so two swapped fields would show.
    SweepData d;
    d.start_f = 4;
    d.end_f = 60;
    d.step_f = 3;
    d.mag_current = 60;
    d.movebit_f = 4;
    d.Motorcode_f = -5;
    d.imax_f = 300;
    d.kvp_f = 500;
    d.kvi_f = 0.1f;
    d.tuner_points = 20;
    for (int k = 0; k < 20; ++k) {
        // Imaginary currents alternate next to the 16-bit ends: 32767 at k = 0, -32767 at k = 1,
        // 32765 at k = 2.
        d.tuner_cur_im[k] = static_cast<std::int16_t>(k % 2 ? -32768 + k : 32767 - k);
        d.tuner_cur_re[k] = static_cast<std::int16_t>(k * 1000 - 9000);
        // Speed values near the 32-bit ends, negated where k is a multiple of 3, so k = 0 gives
        // -2147483647.
        d.tuner_speed[2 * k] = (k % 3 ? 1 : -1) * (2147483647 - k * 99991);
        d.tuner_speed[2 * k + 1] = k * 12345 - 100000;
    }
    // The lowest 32-bit value, as the second speed value of point 1.
    d.tuner_speed[3] = INT32_MIN;
    return d;
}

QList<QByteArray> lines_of(const QByteArray& text) {
    QList<QByteArray> lines = text.split('\n');
    // split leaves an empty last entry after the final line break.
    lines.removeLast();  // after the final line break
    return lines;
}

TEST(BodeFile, RoundTripKeepsEverything) {
    const SweepData d = measured();
    const QByteArray text = write_bode(d);
    const QList<QByteArray> lines = lines_of(text);
    ASSERT_EQ(lines.size(), 4 * 20 + 3);
    for (const QByteArray& l : lines) EXPECT_TRUE(l.endsWith('\r'));
    // Field order: start, end, step, kvp, current, motor code, imax, kvi, movebit, each followed
    // by a semicolon.
    EXPECT_EQ(lines[0], "4;60;3;500;60;-5;300;0.1;4;\r");
    EXPECT_EQ(lines[1], "length 20\r");
    EXPECT_EQ(lines[42], "##########\r");
    // The data are mixed, not stored plainly.
    EXPECT_NE(lines[2].trimmed().toLongLong(), d.tuner_cur_im[0]);

    const std::optional<SweepData> back = read_bode(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->start_f, 4);
    EXPECT_EQ(back->end_f, 60);
    EXPECT_EQ(back->step_f, 3);
    EXPECT_EQ(back->mag_current, 60);
    EXPECT_EQ(back->movebit_f, 4);
    EXPECT_EQ(back->Motorcode_f, -5);
    EXPECT_EQ(back->imax_f, 300);
    EXPECT_EQ(back->kvp_f, 500.0f);
    EXPECT_EQ(back->kvi_f, 0.1f);
    EXPECT_EQ(back->tuner_points, 20);
    EXPECT_EQ(back->tuner_cur_im, d.tuner_cur_im);
    EXPECT_EQ(back->tuner_cur_re, d.tuner_cur_re);
    EXPECT_EQ(back->tuner_speed, d.tuner_speed);

    // Line feeds alone read the same.
    QByteArray lf = text;
    // The reader accepts bare line feeds as well as CR LF.
    lf.replace("\r\n", "\n");
    ASSERT_TRUE(read_bode(lf));
    EXPECT_EQ(read_bode(lf)->tuner_speed, d.tuner_speed);
}

TEST(BodeFile, EmptyDataWriteNineZerosAndDoNotLoad) {
    const QByteArray text = write_bode(SweepData{});
    // The writer still gives the three fixed lines, but the reader refuses a file with step 0,
    // current 0 and no points.
    EXPECT_EQ(text, "0;0;0;0;0;0;0;0;0;\r\nlength 0\r\n##########\r\n");
    EXPECT_FALSE(read_bode(text));
}

struct Malformed {
    const char* name;
    std::function<void(QList<QByteArray>&)> change;
};

// Each case changes one thing in a fresh good file. The lines keep their CR, so joining with LF
// restores CR LF endings, and every change must make read_bode refuse the file.
TEST(BodeFile, MalformedFilesAreRefused) {
    const Malformed cases[] = {
        {"second line names 21 points", [](auto& l) { l[1] = "length 21\r"; }},
        {"second line of three words", [](auto& l) { l[1] = "length  20\r"; }},
        {"second line of one word", [](auto& l) { l[1] = "20\r"; }},
        {"tenth value on line 1", [](auto& l) { l[0] = "4;60;3;500;60;-5;300;0.1;4;7;\r"; }},
        {"eight values on line 1", [](auto& l) { l[0] = "4;60;3;500;60;-5;300;0.1\r"; }},
        {"step 0", [](auto& l) { l[0] = "4;60;0;500;60;-5;300;0.1;4;\r"; }},
        {"step below 0", [](auto& l) { l[0] = "4;60;-3;500;60;-5;300;0.1;4;\r"; }},
        {"current 0", [](auto& l) { l[0] = "4;60;3;500;0;-5;300;0.1;4;\r"; }},
        {"current below 0", [](auto& l) { l[0] = "4;60;3;500;-60;-5;300;0.1;4;\r"; }},
        {"scale shift 256", [](auto& l) { l[0] = "4;60;3;500;60;-5;300;0.1;256;\r"; }},
        {"start beyond 16 bits", [](auto& l) { l[0] = "40000;60;3;500;60;-5;300;0.1;4;\r"; }},
        {"motor code beyond 32 bits",
         [](auto& l) { l[0] = "4;60;3;500;60;2147483648;300;0.1;4;\r"; }},
        {"501 points",
         [](auto& l) {
             // 1 to 1001 in steps of 2 gives (1001 - 1) / 2 + 1 = 501 frequencies, and the length
             // line agrees, so only the count itself is too large.
             l[0] = "1;1001;2;500;60;-5;300;0.1;4;\r";
             l[1] = "length 501\r";
         }},
        {"current pair beyond 16 bits", [](auto& l) { l[2] = "999999\r"; }},
        {"speed pair beyond 32 bits", [](auto& l) { l[43] = "99999999999\r"; }},
        {"separator missing a mark", [](auto& l) { l[42] = "#########\r"; }},
        {"cut inside the speed data", [](auto& l) { l = l.mid(0, 60); }},
        {"cut inside the current data", [](auto& l) { l = l.mid(0, 10); }},
        {"only the settings", [](auto& l) { l = l.mid(0, 1); }},
        {"empty", [](auto& l) { l.clear(); }},
    };
    for (const Malformed& c : cases) {
        QList<QByteArray> lines = lines_of(write_bode(measured()));
        c.change(lines);
        QByteArray text;
        for (const QByteArray& l : lines) text += l + "\n";
        EXPECT_FALSE(read_bode(text)) << c.name;
    }
}

// TunerModelTest supplies the model, the sink and the link state st. write puts text into the
// temporary folder and returns its path.
struct ModelFiles : tavro::testing::TunerModelTest {
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& text) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
};

// A load emits settings_loaded and analysed once each, fills the settings texts, marks the plant
// ready with -1 and analyses 19 of the 20 points. Saving writes the same bytes that write_bode
// gave, and reloading that file gives the same curves.
TEST_F(ModelFiles, LoadAnalysesAndSaveWritesTheSameFile) {
    const SweepData d = measured();
    EXPECT_EQ(model.load_factor_text(), "");
    QSignalSpy loaded(&model, &TunerModel::settings_loaded);
    QSignalSpy analysed(&model, &TunerModel::analysed);
    ASSERT_TRUE(model.load_bode(write("a.bode", write_bode(d))));
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(analysed.count(), 1);
    EXPECT_EQ(model.settings_texts().current, "60");
    EXPECT_EQ(model.settings_texts().start_hz, "4");
    EXPECT_EQ(model.settings_texts().stop_hz, "60");
    EXPECT_EQ(model.settings_texts().step_hz, "3");
    EXPECT_EQ(model.curves().plant_ready, -1);
    EXPECT_EQ(model.curves().analysed_points, 19);
    const TunerCurves first = model.curves();

    const QString saved = dir.filePath("b.bode");
    ASSERT_TRUE(model.save_bode(saved));
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), write_bode(d));
    ASSERT_TRUE(model.load_bode(saved));
    EXPECT_EQ(model.curves().plant_gain, first.plant_gain);
    EXPECT_EQ(model.curves().plant_phase, first.plant_phase);
    EXPECT_EQ(model.curves().load_factor, first.load_factor);
    // The shown load factor is the analysed value with no decimals.
    EXPECT_EQ(model.load_factor_text(), QString::number(first.load_factor, 'f', 0));
}

TEST_F(ModelFiles, BadLoadsChangeNothingAndSayWhy) {
    ASSERT_TRUE(model.load_bode(write("good.bode", write_bode(measured()))));
    const SweepData before = model.data();
    const TunerCurves curves = model.curves();
    QSignalSpy changed(&model, &TunerModel::changed);

    SweepData unanalysable = measured();
    unanalysable.start_f = -20;  // loads, but a point lies at 0 Hz
    unanalysable.end_f = 37;
    QList<QByteArray> cut = write_bode(measured()).split('\n');
    const QString paths[] = {write("cut.bode", cut.mid(0, 50).join('\n')),
                             write("zero.bode", write_bode(unanalysable)),
                             dir.filePath("missing.bode")};
    // Set back to 1 after both loops, before the checks on the kept state.
    cur_lang = 0;  // the message is English in both languages
    for (const QString& p : paths) {
        sink.messages.clear();
        EXPECT_FALSE(model.load_bode(p));
        ASSERT_EQ(sink.messages.size(), 1u) << p.toStdString();
        EXPECT_EQ(sink.messages[0].text, "the bode file is wrong!");
        EXPECT_EQ(sink.messages[0].title, "Notice");
    }
    // A chosen file that is no sane file (a FIFO, a directory, a link to /dev/zero, a huge file)
    // is refused at once, never waited on or read without end.
    for (tavro::testing::BadFile kind : tavro::testing::all_bad_files) {
        const QString p = dir.filePath(tavro::testing::bad_file_name(kind));
        // 1 << 32 bytes is 4 GiB, the size handed to make_bad_file.
        ASSERT_TRUE(tavro::testing::make_bad_file(p, kind, qint64{1} << 32));
        sink.messages.clear();
        EXPECT_FALSE(model.load_bode(p)) << tavro::testing::bad_file_name(kind);
        ASSERT_EQ(sink.messages.size(), 1u) << tavro::testing::bad_file_name(kind);
        EXPECT_EQ(sink.messages[0].text, "the bode file is wrong!");
    }
    cur_lang = 1;
    EXPECT_EQ(model.data().tuner_speed, before.tuner_speed);
    EXPECT_EQ(model.data().start_f, before.start_f);
    EXPECT_EQ(model.curves().plant_gain, curves.plant_gain);
    EXPECT_EQ(changed.count(), 0);

    // A cancelled dialog gives no message.
    sink.messages.clear();
    // An empty path is what a cancelled dialog gives.
    EXPECT_FALSE(model.load_bode({}));
    EXPECT_FALSE(model.save_bode({}));
    EXPECT_TRUE(sink.messages.empty());
}

// A save into a folder that does not exist fails with a message. Then, while a sweep runs, load
// and save both refuse, no file is created and the model's data stay empty.
TEST_F(ModelFiles, FailedSaveSaysSoAndFilesWaitForTheSweep) {
    EXPECT_FALSE(model.save_bode(dir.filePath("no/such/folder/x.bode")));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.startsWith("The bode file could not be saved"));

    const QString good = write("good.bode", write_bode(measured()));
    st.tuner_active = SweepState::running;  // a sweep runs
    sink.messages.clear();
    EXPECT_FALSE(model.load_save_enabled());
    EXPECT_FALSE(model.load_bode(good));
    EXPECT_FALSE(model.save_bode(dir.filePath("y.bode")));
    EXPECT_FALSE(QFile::exists(dir.filePath("y.bode")));
    EXPECT_EQ(model.data().tuner_points, 0);
}

}  // namespace
