// Every file the program writes, saved over an existing one on a full file system: the old file
// stays byte for byte and the user is told; sys.ini is told about once, however often it fails.
// The full file system is a file-size limit of this process, so no root is needed.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "dictionary/od_record.h"
#include "file_size_limit.h"
#include "platform/language.h"
#include "setup/pos_table.h"
#include "setup/pos_table_file.h"
#include "shell_fixture.h"

using namespace tavro;
using tavro::testing::FileSizeLimit;
using tavro::testing::ShellFixture;

namespace {

struct Writer {
    const char* what;
    const char* file;  // under the program folder
    // The save over the file; the second call is the user trying again.
    std::function<void(MDIForm1&, const QString& path)> save;
    bool names_file;  // the writer's message names the file (the tuner's shows the system's error)
    std::size_t told_first;  // messages after the first failed save
    std::size_t told_again;  // further messages after the second
};

const QByteArray settings =
    "[com]\r\ncomid=/dev/ttyS9\r\n[tick]\r\nsystick=3\r\n[sys]\r\nlang=1\r\n"
    "[drive]\r\nrebootkey=0x5AA5\r\n";

void one_config_row(MDIForm1& w) {
    ConfigRow row;
    row.index = "60400010";
    row.value = "15";
    w.program().service.imexport.read_list.rows = {row};
}

const Writer writers[] = {
    {"project file", "work.qmrx",
     [](MDIForm1& w, const QString& path) {
         w.menu_click("Basic_Operation");
         w.choose_project_file = [path](bool) { return path; };
         w.menu_click("save1");
     },
     true, 1, 1},
    {"sys.ini by the language switch", "sys/sys.ini",
     [](MDIForm1& w, const QString&) {
         // Back to the language the file holds writes nothing; the other one is a write.
         w.switch_to_english();
         w.switch_to_chinese();
     },
     true, 1, 0},
    {"sys.ini by the port's open", "sys/sys.ini",
     [](MDIForm1& w, const QString&) {
         if (w.comm.is_open()) w.comm.toggle_port();
         w.comm.toggle_port();
     },
     // The settings file's own message, then the port's.
     true, 2, 0},
    {"oscilloscope capture", "capture.scope",
     [](MDIForm1& w, const QString& path) { w.program().scope.model.export_to(path); }, true, 1, 1},
    {"sweep", "sweep.bode",
     [](MDIForm1& w, const QString& path) { w.program().tuner.model.save_bode(path); }, false, 1,
     1},
    {"position table", "table.pft",
     [](MDIForm1&, const QString& path) { export_pft(PosTable(), path); }, true, 1, 1},
    {"configuration values", "values.cdi",
     [](MDIForm1& w, const QString& path) {
         one_config_row(w);
         w.program().service.imexport.save_to_file(path);
     },
     true, 1, 1},
    {"dictionary database (od_gen)", "tavro.dat",
     [](MDIForm1&, const QString& path) {
         OdSourceObject o;
         o.index = 0x6040;
         o.type_word = "Unsigned16";
         o.access = "RW";
         o.name_en = "Controlword";
         std::string error;
         // The build tool tells its user on standard error; here the sink stands for it.
         if (!write_od_database({o}, path.toStdString(), error))
             msg_box(QString::fromStdString(error), "od_gen");
     },
     true, 1, 1},
};

// Names the case in gtest's output instead of dumping its bytes.
void PrintTo(const Writer& w, std::ostream* os) {
    *os << w.what;
}

struct FullDisk : ShellFixture, ::testing::WithParamInterface<Writer> {};

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

TEST_P(FullDisk, ASaveKeepsTheOldFileByteForByteAndSaysSo) {
    const Writer& c = GetParam();
    write_ini(settings);
    ASSERT_TRUE(start());
    const QString path = dir.filePath(c.file);
    const QByteArray old = QString("%1 as it was\r\n").arg(c.what).toUtf8() +
                           (QLatin1String(c.file) == "sys/sys.ini" ? settings : QByteArray());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    sink.messages.clear();
    {
        FileSizeLimit full(0);
        ASSERT_TRUE(full.ok());
        c.save(*w, path);
    }
    EXPECT_EQ(file_bytes(path), old) << c.what;
    ASSERT_EQ(sink.messages.size(), c.told_first) << c.what;
    for (const RecordedMessage& m : sink.messages) {
        EXPECT_FALSE(m.text.isEmpty()) << c.what;
        if (c.names_file) {
            EXPECT_TRUE(m.text.contains(path)) << c.what << ": " << m.text.toStdString();
        }
    }
    {
        FileSizeLimit full(0);
        c.save(*w, path);
    }
    EXPECT_EQ(file_bytes(path), old) << c.what;
    EXPECT_EQ(sink.messages.size(), c.told_first + c.told_again) << c.what;
    // Nothing is left beside it.
    EXPECT_EQ(QDir(QFileInfo(path).path())
                  .entryList({QFileInfo(path).fileName() + "*"}, QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(path).fileName()})
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, FullDisk, ::testing::ValuesIn(writers),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                             return std::to_string(info.index);
                         });

}  // namespace
