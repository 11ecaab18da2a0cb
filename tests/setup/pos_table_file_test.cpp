// The position-table file: export then import restores every cell; malformed files change
// nothing or skip exactly their bad lines, with a message.
#include "setup/pos_table_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "bad_files.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "setup/pos_table.h"

using namespace tavro;

namespace {

// Each test starts in English, and every message the code under test shows is recorded in sink
// while scoped lives, so the texts can be compared after each call.
struct PftFile : ::testing::Test {
    void SetUp() override { cur_lang = 1; }
    QTemporaryDir dir;
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};

    // Writes the bytes to t.pft in the scratch folder, replacing any earlier file of that name,
    // and returns its path; f closes when it leaves scope, so the import reads all the bytes.
    QString write(const QByteArray& bytes) {
        const QString path = dir.filePath("t.pft");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    // A table with a different value in every stored cell.
    static PosTable filled() {
        // Segment rows run from 1 to seg_rows - 1 and hold segment s = r - 1; row 0, the headings,
        // is left alone. The control word cycles its top bits: s = 1 gives 0x4000 + 0x1000 + 1 =
        // 5001, s = 2 gives 0x8000 + 0x1000 + 2 = 9002.
        PosTable t;
        for (int r = 1; r < PosTable::seg_rows; ++r) {
            const int s = r - 1;
            t.set_seg(r, PosTable::col_pos, QString::number(-1000 * s - 7));
            t.set_seg(r, PosTable::col_speed, QString::number(s * 1.25 + 0.5, 'f', 2));
            t.set_seg(r, PosTable::col_delay, QString::number(100 + s));
            t.set_seg(r, PosTable::col_acc, QString::number(s % 8));
            t.set_seg(r, PosTable::col_dec, QString::number((s + 3) % 8));
            t.set_seg(r, PosTable::col_ctl,
                      QString::number(0x4000 * (s % 3) + 0x1000 + s, 16).toUpper());
            t.set_seg(r, PosTable::col_loops, QString::number(2 * s));
            t.set_seg(r, PosTable::col_rest, QString::number(s));
        }
        // Pair row r holds r × 10.5 with two decimals and -r, so row 1 holds 10.50 and -1.
        for (int r = 1; r < PosTable::pair_rows; ++r) {
            t.set_pair(r, PosTable::pair_acc, QString::number(r * 10.5, 'f', 2));
            t.set_pair(r, PosTable::pair_dec, QString::number(-r));
        }
        return t;
    }
};

// Builds one CRLF-ended line of nine fields: the index, position 100, then speed 5, delay 6, acc
// idx 7, dec idx 1, control word 1234, loops 3 and rest 0, unless rest replaces the last seven.
QByteArray segment_line(int idx, const char* rest = "5,6,7,1,1234,3,0") {
    return QByteArray::number(idx) + ",100," + rest + "\r\n";
}

}  // namespace

TEST_F(PftFile, ExportThenImportRestoresEveryCell) {
    const PosTable source = filled();
    const QString path = dir.filePath("out.pft");
    ASSERT_TRUE(export_pft(source, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Segment 0 exports as index 0, then position, speed, delay, acc idx, dec idx, control word,
    // loops and rest; MODE and StartCond. get no field of their own.
    EXPECT_TRUE(bytes.startsWith("0,-7,0.50,100,0,3,1000,0,0\r\n1,-1007,1.75,101,1,4,5001,2,1\r\n"))
        << bytes.left(80).toStdString();
    // An empty line ends the segment part, and each pair line gives its row less one, then
    // acceleration and deceleration.
    EXPECT_TRUE(bytes.contains("\r\n\r\n0,10.50,-1\r\n1,21.00,-2\r\n"));

    PosTable back;
    ASSERT_TRUE(import_pft(back, path));
    EXPECT_TRUE(sink.messages.empty());
    // MODE and StartCond. are left out of the comparison because the import sets them from the
    // control word.
    for (int r = 1; r < PosTable::seg_rows; ++r)
        for (int c = 0; c < PosTable::seg_cols; ++c)
            if (c != PosTable::col_mode && c != PosTable::col_start) {
                EXPECT_EQ(back.seg(r, c), source.seg(r, c)) << r << "," << c;
            }
    for (int r = 1; r < PosTable::pair_rows; ++r)
        for (int c = 0; c < PosTable::pair_cols; ++c)
            EXPECT_EQ(back.pair(r, c), source.pair(r, c)) << r << "," << c;
    // MODE and StartCond. follow the control word: 0x5001 is RN/Wait, 0x9002 RN/Interrupt.
    EXPECT_EQ(back.seg(2, PosTable::col_mode), "RN");
    EXPECT_EQ(back.seg(2, PosTable::col_start), "Wait");
    EXPECT_EQ(back.seg(3, PosTable::col_start), "Interrupt");
    // A fresh table selects segment 0, so the bit fields show its word 0x1000: bits 0-4 give field
    // 0 = 0, and bits 12-13 give field 8 = 1.
    EXPECT_EQ(back.field(0), "0");  // segment 0 selected: 0x1000
    EXPECT_EQ(back.field(8), "1");
}

TEST_F(PftFile, BadLinesAreSkippedAndNamed) {
    struct Case {
        const char* what;
        QByteArray file;
        std::vector<int> rows_set;  // segment rows that take the line's values
        const char* bad;            // the line numbers named, or nullptr for no message
    };
    // Index n lands on row n + 1, so indexes 4 and 9 set rows 5 and 10. An index outside the
    // table, a field count other than nine, or a value outside its editor's range skips only that
    // line, which is then named by its number.
    const Case cases[] = {
        {"good", segment_line(4) + segment_line(9), {5, 10}, nullptr},
        {"eight fields", segment_line(4) + "5,1,2,3,4,5,6,7\r\n", {5}, "2"},
        {"ten fields", segment_line(4, "5,6,7,1,1234,3,0,9"), {}, "1"},
        {"index 40", segment_line(40) + segment_line(2), {3}, "1"},
        {"index -1", segment_line(-1) + segment_line(2), {3}, "1"},
        {"acc idx 8", segment_line(2, "5,6,8,1,1234,3,0"), {}, "1"},
        {"delay 65536", segment_line(2, "5,65536,1,1,1234,3,0"), {}, "1"},
        {"ctl five digits", segment_line(2, "5,6,1,1,12345,3,0"), {}, "1"},
        {"ctl not hex", segment_line(2, "5,6,1,1,12G4,3,0"), {}, "1"},
        {"speed not a number", segment_line(2, "abc,6,1,1,1234,3,0"), {}, "1"},
        {"segment after the empty line", "\r\n" + segment_line(2), {}, "2"},
        {"LF line ends", "3,100,5,6,7,1,1234,3,0\n", {4}, nullptr},
        {"blanks around fields", " 3 , 100 ,5,6,7,1, 1234 ,3,0\r\n", {4}, nullptr},
    };
    for (const Case& c : cases) {
        sink.messages.clear();
        PosTable t;
        const bool any = !c.rows_set.empty();
        // import_pft returns true only when at least one line was taken, however many others were
        // skipped.
        EXPECT_EQ(import_pft(t, write(c.file)), any) << c.what;
        for (int r = 1; r < PosTable::seg_rows; ++r) {
            const bool set = std::find(c.rows_set.begin(), c.rows_set.end(), r) != c.rows_set.end();
            // A fresh table holds 0 in every position cell, so the rows the file did not set must
            // still read 0.
            EXPECT_EQ(t.seg(r, PosTable::col_pos), set ? "100" : "0") << c.what << " row " << r;
            if (set) {
                EXPECT_EQ(t.seg(r, PosTable::col_ctl), "1234") << c.what;
                // The word 1234 has bits 12-13 equal to 1, which shows as RN.
                EXPECT_EQ(t.seg(r, PosTable::col_mode), "RN") << c.what;
            }
        }
        // Silence is expected only for a wholly good file. A partly good file names its bad lines,
        // and a file with nothing usable is called no position table file.
        if (!c.bad && any) {
            EXPECT_TRUE(sink.messages.empty()) << c.what;
        } else {
            ASSERT_EQ(sink.messages.size(), 1u) << c.what;
            const QString text = sink.messages[0].text;
            EXPECT_TRUE(any ? text.startsWith(QString("Lines ") + c.bad + " of")
                            : text.contains("not a position table file"))
                << c.what << ": " << text.toStdString();
        }
    }
}

// Four failures each give one Notice: a missing file, ten binary bytes, an empty file, and a save
// into a folder that does not exist. The refused imports keep the 5 already in row 1.
TEST_F(PftFile, UnreadableOrUnwritableFilesSaySo) {
    PosTable t;
    t.set_seg(1, PosTable::col_pos, "5");
    EXPECT_FALSE(import_pft(t, dir.filePath("missing.pft")));
    EXPECT_FALSE(import_pft(t, write(QByteArray("\x00\x01\x02garbage", 10))));
    EXPECT_FALSE(import_pft(t, write(QByteArray())));
    EXPECT_EQ(t.seg(1, PosTable::col_pos), "5");
    EXPECT_FALSE(export_pft(t, dir.filePath("no/such/folder/t.pft")));
    ASSERT_EQ(sink.messages.size(), 4u);
    EXPECT_TRUE(sink.messages[0].text.startsWith("Cannot read the file"));
    EXPECT_TRUE(sink.messages[3].text.startsWith("Cannot save the file"));
    for (const auto& m : sink.messages) EXPECT_EQ(m.title, " Notice");
}

// A file chosen for Import that is no sane file (a FIFO, a directory, a link to /dev/zero, a huge
// file) is refused at once with the read message; the table keeps its cells.
TEST_F(PftFile, AChosenFileThatIsNoSaneFileIsRefused) {
    // Messages are cleared for each kind, so each refusal must give exactly one read message, and
    // row 1 keeps its 5 through every kind.
    PosTable t;
    t.set_seg(1, PosTable::col_pos, "5");
    for (tavro::testing::BadFile kind : tavro::testing::all_bad_files) {
        const QString path = dir.filePath(tavro::testing::bad_file_name(kind));
        ASSERT_TRUE(tavro::testing::make_bad_file(path, kind, qint64{1} << 32));
        sink.messages.clear();
        EXPECT_FALSE(import_pft(t, path)) << tavro::testing::bad_file_name(kind);
        ASSERT_EQ(sink.messages.size(), 1u) << tavro::testing::bad_file_name(kind);
        EXPECT_TRUE(sink.messages[0].text.startsWith("Cannot read the file"));
        EXPECT_EQ(t.seg(1, PosTable::col_pos), "5");
    }
}
