// Every file the program writes, saved over an existing one on a full file system: the program
// goes on, the old file stays byte for byte and the user is told once which file and why, in the
// language shown; sys.ini is told about once, however often it fails. The full file system is a
// file-size limit of this process, so no root is needed; the program's start-up is what turns
// the limit's signal into a failed write.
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
    std::size_t told_first;  // messages after the first failed save
    std::size_t told_again;  // further messages after the second
    bool build_tool = false;  // a build tool's, which speaks English only
};

QByteArray settings(std::uint8_t lang) {
    return "[com]\r\ncomid=/dev/ttyS9\r\n[tick]\r\nsystick=3\r\n[sys]\r\nlang=" +
           QByteArray::number(lang) + "\r\n[drive]\r\nrebootkey=0x5AA5\r\n";
}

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
     1, 1},
    {"sys.ini by the language switch", "sys/sys.ini",
     [](MDIForm1& w, const QString&) {
         // Away from the language the file holds is a write; back to it writes nothing.
         if (cur_lang == 1) {
             w.switch_to_chinese();
             w.switch_to_english();
         } else {
             w.switch_to_english();
             w.switch_to_chinese();
         }
     },
     1, 0},
    {"sys.ini by the port's open", "sys/sys.ini",
     [](MDIForm1& w, const QString&) {
         if (w.comm.is_open()) w.comm.toggle_port();
         w.comm.toggle_port();
     },
     // One failure, one message: the port's, which says the link is open all the same.
     1, 0},
    {"oscilloscope capture", "capture.scope",
     [](MDIForm1& w, const QString& path) { w.program().scope.model.export_to(path); }, 1, 1},
    {"sweep", "sweep.bode",
     [](MDIForm1& w, const QString& path) { w.program().tuner.model.save_bode(path); }, 1, 1},
    {"position table", "table.pft",
     [](MDIForm1&, const QString& path) { export_pft(PosTable(), path); }, 1, 1},
    {"configuration values", "values.cdi",
     [](MDIForm1& w, const QString& path) {
         one_config_row(w);
         w.program().service.imexport.save_to_file(path);
     },
     1, 1},
    // The generator's write in this process, which ignores SIGXFSZ already; the od_gen tool itself
    // is run under a limit by the tools' test.
    {"dictionary database writer", "tavro.dat",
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
     1, 1, true},
};

// Names the case in gtest's output instead of dumping its bytes.
void PrintTo(const Writer& w, std::ostream* os) {
    *os << w.what;
}

// A writer, and the language the program runs in.
struct FullDisk : ShellFixture, ::testing::WithParamInterface<std::tuple<Writer, std::uint8_t>> {};

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

TEST_P(FullDisk, ASaveKeepsTheOldFileByteForByteAndSaysWhy) {
    const auto& [c, lang] = GetParam();
    write_ini(settings(lang));
    ASSERT_TRUE(start());
    ASSERT_EQ(cur_lang, lang);
    // A write past the limit fails as the file being too large.
    const QString why =
        QString::fromUtf8(lang == 0 && !c.build_tool ? "文件超出大小限制" : "File too large");
    const QString path = dir.filePath(c.file);
    const QByteArray old = QString("%1 as it was\r\n").arg(c.what).toUtf8() +
                           (QLatin1String(c.file) == "sys/sys.ini" ? settings(lang) : QByteArray());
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
        EXPECT_TRUE(m.text.contains(path) && m.text.contains(why))
            << c.what << ": " << m.text.toStdString();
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

INSTANTIATE_TEST_SUITE_P(EveryWriter, FullDisk,
                         ::testing::Combine(::testing::ValuesIn(writers),
                                            ::testing::Values(std::uint8_t{0}, std::uint8_t{1})),
                         [](const ::testing::TestParamInfo<FullDisk::ParamType>& info) {
                             return std::to_string(info.index / 2) +
                                    (std::get<1>(info.param) == 0 ? "_zh" : "_en");
                         });

}  // namespace
