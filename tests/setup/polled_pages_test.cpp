// The polled setup pages without widgets: the general value rules over fake controls, key-file
// checks, the RS485 value tables, the homing composer, the typed method and the unit writes. The
// writes are read back as frames from a serial port in memory.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include "bad_files.h"
#include "link/ref_values.h"
#include "fake_controls.h"
#include "link/drive_link.h"
#include "pages/page_editing.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "polled_pages_fixture.h"
#include "setup/homing_page.h"
#include "setup/rs485_page.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

using Kind = PolledControl::Kind;

struct PolledPages : PolledPagesFixture {
    FakeControl Combo1{Kind::combo_box, 4}, Combo4{Kind::combo_box, 2}, Combo5{Kind::combo_box, 2};
    FakeControl offset{Kind::text_box}, actual_method{Kind::label}, back_speed{Kind::text_box},
        speed{Kind::text_box}, power_on_homing{Kind::check_box}, acceleration{Kind::text_box},
        current{Kind::text_box}, offset_method{Kind::combo_box, 2}, blind_zone{Kind::combo_box, 3};
    Rs485Page rs485{writer, Combo1, Combo4, Combo5};
    HomingPage homing{writer,
                      {offset, actual_method, back_speed, speed, power_on_homing, acceleration,
                       current, offset_method, blind_zone}};

    void SetUp() override {
        PolledPagesFixture::SetUp();
        ASSERT_TRUE(rs485.load());
        ASSERT_TRUE(homing.load());
    }
    void put(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(homing_pics_folder + "/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(PolledPages, Rs485PicksWriteTheirTableValueToTheFixedObject) {
    struct Row {
        int ix, index;
        std::uint8_t command;
        std::int32_t key;
        std::uint32_t data;
    };
    const Row rows[] = {
        {0, 1, sdo_write2, 0x2FE200, 540},  // "19200" = 10368000 / 19200
        {0, 3, sdo_write2, 0x2FE200, 90},   // "115200"
        {1, 1, sdo_write2, 0x65100E, 9},    // two stop bits
        {2, 1, sdo_write1, 0x65100C, 1},    // "Tavro RS232"
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ix * 10 + r.index);
        EXPECT_TRUE(rs485.entry_chosen(r.ix, r.index));
        EXPECT_EQ(rs485.last_pick(r.ix), r.index);
        const auto f = sent();
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].command, r.command);
        EXPECT_EQ(f[0].key, r.key);
        EXPECT_EQ(f[0].data, r.data);
    }
    // An index without a table entry, and any pick with the port closed, send nothing.
    EXPECT_FALSE(rs485.entry_chosen(1, 2));
    port.close();
    EXPECT_FALSE(rs485.stop_bits_chosen(0));
    EXPECT_EQ(rs485.last_pick(1), 0);
    EXPECT_TRUE(sent().empty());
}

TEST_F(PolledPages, Rs485PolledValuesSelectTheirItemsOnlyWhileTheBoxShowsTheLastPick) {
    EXPECT_EQ(rs485.get_ODS_Num(), 3);
    EXPECT_EQ(rs485.get_ods(0), 0x2FE200);
    EXPECT_EQ(rs485.get_odtype(2), 11);
    struct Step {
        int ix;
        double data;
        const char* shown;  // the box afterwards
    };
    const Step steps[] = {
        {0, 270, "#2"},  // first answer: "38400"
        {0, 90, "#3"},   // "115200"
        {0, 135, "#3"},  // no such item
        {1, 7, "#-1"},   // no such item: still nothing selected
        {1, 9, "#1"},   {2, 0, "#0"},
    };
    for (const Step& s : steps) {
        rs485.set_ods(s.data, s.ix);
        FakeControl& c = s.ix == 0 ? Combo1 : s.ix == 1 ? Combo4 : Combo5;
        EXPECT_EQ(c.state(), s.shown) << s.ix << " " << s.data;
    }
    EXPECT_EQ(rs485.last_pick(0), 3);
    // The box shows an item the user is choosing (not the last pick): left alone.
    Combo1.index = 0;
    rs485.set_ods(1080 / 2, 0);
    EXPECT_EQ(Combo1.state(), "#0");
    EXPECT_TRUE(sent().empty());  // polled values never write
}

TEST_F(PolledPages, GeneralRuleShowsByKindWithTheFocusRule) {
    struct Case {
        FakeControl* c;
        int ix;
        bool focus;
        double data;
        const char* shown;
    };
    const Case cases[] = {
        {&back_speed, 2, false, 512, "1875.00"},  // 512 × 1875 / 512 / 1 rpm
        {&current, 6, false, 2048, "10.00"},      // 2048 / 2048 × 100 / 10 Ap
        {&actual_method, 1, false, -20, "-20"},
        {&offset, 0, true, 5, "old"},  // the user's typing stays
        {&power_on_homing, 4, false, 2, "checked"},
        {&power_on_homing, 4, true, 0, "checked"},  // focused: left alone
        {&power_on_homing, 4, false, 0, "cleared"},
        {&blind_zone, 8, false, 3, "#0"},  // no such item
        {&blind_zone, 8, true, 2, "#2"},   // focused, differs from last_pick 0
        {&offset_method, 7, false, -1, "#-1"},
        {&offset_method, 7, false, 1, "#1"},
    };
    offset_method.index = 0;
    blind_zone.index = 0;
    for (const Case& k : cases) {
        k.c->focus = k.focus;
        homing.set_ods(k.data, k.ix);
        EXPECT_EQ(k.c->state(), k.shown) << k.ix << " " << k.data;
        k.c->focus = false;
    }
    EXPECT_EQ(homing.last_pick(8), 2);
    // A focused list that shows the user's pick differing from a value equal to last_pick.
    blind_zone.index = 1;
    blind_zone.focus = true;
    homing.set_ods(2, 8);
    EXPECT_EQ(blind_zone.state(), "#1");
    // A reference value not read yet.
    ref_values().clear_known();
    homing.set_ods(512, 3);
    EXPECT_EQ(speed.state(), "?????");
    EXPECT_TRUE(sent().empty());
}

TEST_F(PolledPages, AMissingOrShortKeyFileLeavesTheWindowDisabled) {
    QFile::remove(dir.filePath("sys/RS485.ini"));
    EXPECT_FALSE(rs485.load());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.startsWith("Missing file "));
    EXPECT_TRUE(sink.messages[0].text.endsWith("RS485.ini"));
    EXPECT_EQ(rs485.get_ODS_Num(), 0);
    EXPECT_FALSE(rs485.baud_rate_chosen(1));
    rs485.set_ods(270, 0);
    EXPECT_EQ(Combo1.state(), "#-1");

    ASSERT_TRUE(write_key_file(dir.filePath("sys/HomingMode.ini"), {"Offset 607C00", "M 210005"}));
    EXPECT_FALSE(homing.load());
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_TRUE(sink.messages[1].text.contains("lists 2 objects"));
    EXPECT_FALSE(homing.enabled());
    EXPECT_EQ(homing.param_enter(0, "5"), ParamEntry::not_sent);
    EXPECT_FALSE(homing.write_down("1").sent);
    EXPECT_TRUE(sent().empty());

    // A key file that is there but no regular file is named with the reason, not as missing.
    QFile::remove(dir.filePath("sys/RS485.ini"));
    ASSERT_TRUE(make_bad_file(dir.filePath("sys/RS485.ini"), BadFile::fifo, 0));
    EXPECT_FALSE(rs485.load());
    ASSERT_EQ(sink.messages.size(), 3u);
    EXPECT_EQ(sink.messages[2].text,
              "The file " + dir.filePath("sys/RS485.ini") + " is not a regular file.");
    EXPECT_EQ(rs485.get_ODS_Num(), 0);
}

TEST_F(PolledPages, HomingMethodCoversEveryRowOfTheTriggerTables) {
    using S = Side;
    const S P = S::positive, N = S::negative, X = S::none;
    struct IndexRow {
        bool limit, home;
        S dir, level, lim;
        int method;
    };
    const IndexRow index_rows[] = {
        {false, false, P, X, X, 34}, {false, false, N, X, X, 33}, {true, false, P, X, P, 2},
        {true, false, N, X, N, 1},   {true, false, P, X, N, 1},   {false, true, P, P, X, 4},
        {false, true, P, N, X, 5},   {false, true, N, P, X, 3},   {false, true, N, N, X, 6},
        {true, true, P, P, P, 8},    {true, true, P, P, N, 13},   {true, true, P, N, P, 10},
        {true, true, P, N, N, 11},   {true, true, N, P, P, 7},    {true, true, N, P, N, 14},
        {true, true, N, N, P, 9},    {true, true, N, N, N, 12},   {false, false, X, X, X, 0},
        {true, true, P, P, X, 0},
    };
    for (const IndexRow& r : index_rows) {
        HomingChoice c;
        c.trigger = HomingTrigger::index;
        c.index_with_limit_switch = r.limit;
        c.index_with_home_switch = r.home;
        c.index_dir = r.dir;
        c.index_home_level = r.level;
        c.index_limit = r.lim;
        EXPECT_EQ(homing_method(c), r.method) << r.limit << r.home;
    }
    struct HomeRow {
        bool limit;
        S dir, level, lim;
        int method;
    };
    const HomeRow home_rows[] = {
        {false, P, P, X, 20}, {false, P, N, X, 21}, {false, N, P, X, 19}, {false, N, N, X, 22},
        {true, P, P, P, 24},  {true, P, N, P, 26},  {true, P, P, N, 29},  {true, P, N, N, 27},
        {true, N, P, P, 23},  {true, N, N, P, 25},  {true, N, P, N, 30},  {true, N, N, N, 28},
    };
    for (const HomeRow& r : home_rows) {
        HomingChoice c;
        c.trigger = HomingTrigger::home_switch;
        c.home_with_limit_switch = r.limit;
        c.home_dir = r.dir;
        c.home_level = r.level;
        c.home_limit = r.lim;
        EXPECT_EQ(homing_method(c), r.method);
    }
    HomingChoice c;
    c.trigger = HomingTrigger::limit_switch;
    c.limit = P;
    EXPECT_EQ(homing_method(c), 18);
    c.limit = N;
    EXPECT_EQ(homing_method(c), 17);
    c = {};
    c.trigger = HomingTrigger::special;
    c.special = SpecialMethod::current_position;
    EXPECT_EQ(homing_method(c), 35);
    c.special = SpecialMethod::mechanical_limit;
    const struct {
        S dir;
        bool index;
        int method;
    } mech[] = {{P, false, -18}, {P, true, -21}, {N, false, -17}, {N, true, -20}};
    for (const auto& m : mech) {
        c.mech_dir = m.dir;
        c.index_after_reverse = m.index;
        EXPECT_EQ(homing_method(c), m.method);
    }
    c.trigger = HomingTrigger::disabled;
    EXPECT_EQ(homing_method(c), 0);

    // The negative limit with only the limit switch: the negative direction follows, and the
    // direction is no longer the user's.
    HomingChoice o;
    o.trigger = HomingTrigger::index;
    o.index_with_limit_switch = true;
    o.index_dir = P;
    o.index_limit = N;
    follow_index_limit(o);
    EXPECT_EQ(o.index_dir, N);
    EXPECT_FALSE(index_dir_enabled(o));
    EXPECT_EQ(homing_method(o), 1);
}

TEST(HomingHelpFiles, NamesFollowTheMethodTable) {
    struct Row {
        int method;
        const char* picture;  // Chinese; English adds "_EN"
        const char* description;
    };
    const Row rows[] = {
        {0, "", ""},
        {1, "1", "1"},
        {2, "2", "2"},
        {3, "3", "3-4"},
        {4, "4", "3-4"},
        {5, "5", "5-6"},
        {6, "6", "5-6"},
        {7, "7", "7-14"},
        {14, "14", "7-14"},
        {17, "17", "17-30"},
        {30, "30", "17-30"},
        {33, "33", "33-34"},
        {34, "34", "33-34"},
        {35, "", "35"},
        {-17, "-17", "-17-18"},
        {-18, "-18", "-17-18"},
        {-20, "-20", "-20-21"},
        {-21, "-21", "-20-21"},
        {15, "", ""},
        {-19, "", ""},
    };
    for (const Row& r : rows) {
        const QString pic = r.picture;
        const QString txt = r.description;
        EXPECT_EQ(homing_picture_name(r.method, 0), pic.isEmpty() ? "" : pic + ".png") << r.method;
        EXPECT_EQ(homing_picture_name(r.method, 1), pic.isEmpty() ? "" : pic + "_EN.png");
        EXPECT_EQ(homing_description_name(r.method, 0), txt.isEmpty() ? "" : txt + ".txt");
        EXPECT_EQ(homing_description_name(r.method, 1), txt.isEmpty() ? "" : txt + "_EN.txt");
    }
}

// What the build draws into the program folder: a picture for every method that has one and a
// description for every method but 0, in both languages.
TEST(HomingHelpFiles, TheProgramFolderHoldsThemForEveryValidMethod) {
    const QDir pics(TAVRO_PROGRAM_DIR "/HomingPics");
    for (int m = -40; m <= 40; ++m) {
        if (!valid_homing_method(m)) continue;
        for (std::uint8_t lang : {0, 1}) {
            const QString pic = homing_picture_name(m, lang);
            if (!pic.isEmpty()) {
                EXPECT_TRUE(QImageReader(pics.filePath(pic)).canRead()) << m;
            }
            const QString txt = homing_description_name(m, lang);
            if (m != 0) {
                QFile f(pics.filePath(txt));
                EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.size() > 20) << txt.toStdString();
            }
        }
    }
}

TEST_F(PolledPages, EnterShowsAValidMethodAndRefusesOthers) {
    put("-20.png", "png");
    put("-20_EN.png", "png");
    put("-20-21.txt", QString::fromUtf8("机械限位").toUtf8());
    put("-20-21_EN.txt", "Mechanical limit");
    for (const char* bad : {"15", "31", "-19", "40000"}) {
        const MethodEntry e = homing.method_typed(bad);
        EXPECT_FALSE(e.valid) << bad;
        EXPECT_EQ(e.method_text, "0");
        EXPECT_FALSE(e.help.shown);
    }
    ASSERT_EQ(sink.messages.size(), 4u);
    EXPECT_EQ(sink.messages[0].text, "Wrong Input");
    EXPECT_EQ(sink.messages[0].title, " Notice");

    MethodEntry e = homing.method_typed("0");
    EXPECT_TRUE(e.valid);
    EXPECT_TRUE(e.help.shown);
    EXPECT_TRUE(e.help.picture.isEmpty());
    EXPECT_EQ(e.help.description, QString("Description:\r\n"));

    e = homing.method_typed("-20");
    EXPECT_EQ(e.method_text, "-20");
    EXPECT_TRUE(e.help.picture.endsWith("/HomingPics/-20_EN.png"));
    EXPECT_EQ(e.help.description, QString("Description:\r\nMechanical limit"));

    cur_lang = 0;
    e = homing.method_typed("-20");
    EXPECT_TRUE(e.help.picture.endsWith("/HomingPics/-20.png"));
    EXPECT_EQ(e.help.description, QString::fromUtf8("描述:\r\n机械限位"));
    homing.method_typed("15");
    EXPECT_EQ(sink.messages.back().text, QString::fromUtf8("错误的输入!"));
    EXPECT_EQ(sink.messages.back().title, QString::fromUtf8(" 提示"));

    // Key filters of the method box and the parameter boxes.
    EXPECT_TRUE(HomingPage::method_key_accepted(u'-'));
    EXPECT_TRUE(HomingPage::method_key_accepted(u'\b'));
    EXPECT_FALSE(HomingPage::method_key_accepted(u'.'));
    EXPECT_FALSE(HomingPage::method_key_accepted(u'a'));
    EXPECT_TRUE(HomingPage::param_key_accepted(u'.', "15"));
    EXPECT_FALSE(HomingPage::param_key_accepted(u'.', "1.5"));

    // A picture that cannot be read leaves picture and description as they were.
    cur_lang = 1;
    EXPECT_FALSE(homing.method_typed("-21").help.shown);
    EXPECT_TRUE(sent().empty());
}

// A help file that is no sane file (a FIFO, a directory, a link to /dev/zero, a huge file) is
// refused at once: the picture or description stays as it was, and the window never hangs.
TEST_F(PolledPages, HelpFilesThatAreNoSaneFilesAreRefused) {
    for (BadFile kind : all_bad_files) {
        QTemporaryDir folder;
        set_program_folder(folder.path());
        ASSERT_TRUE(QDir(folder.path()).mkpath(homing_pics_folder));
        const QString pics = folder.filePath(homing_pics_folder + "/");
        ASSERT_TRUE(make_bad_file(pics + "35_EN.txt", kind, qint64{1} << 32)) << bad_file_name(kind);
        ASSERT_TRUE(make_bad_file(pics + "2_EN.png", kind, qint64{1} << 32)) << bad_file_name(kind);
        // Method 35 has a description and no picture: the description stays.
        MethodEntry e = homing.method_typed("35");
        EXPECT_TRUE(e.valid) << bad_file_name(kind);
        EXPECT_TRUE(e.help.shown) << bad_file_name(kind);
        EXPECT_TRUE(e.help.picture.isEmpty()) << bad_file_name(kind);
        EXPECT_FALSE(e.help.description.has_value()) << bad_file_name(kind);
        // Method 2's picture: picture and description both stay.
        e = homing.method_typed("2");
        EXPECT_TRUE(e.valid) << bad_file_name(kind);
        EXPECT_FALSE(e.help.shown) << bad_file_name(kind);
    }
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_TRUE(sent().empty());
}

TEST_F(PolledPages, WriteDownSendsOnlyValidMethods) {
    MethodEntry e = homing.write_down("15");
    EXPECT_FALSE(e.valid);
    EXPECT_EQ(e.method_text, "0");
    EXPECT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sent().empty());
    e = homing.write_down("-20");
    EXPECT_TRUE(e.sent);
    const auto f = sent();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].command, sdo_write1);
    EXPECT_EQ(f[0].key, 0x609800);
    EXPECT_EQ(f[0].data, 0xFFFFFFECu);  // -20 as a signed 32-bit value
}

TEST_F(PolledPages, ParameterEntriesAreWrittenInTheirUnits) {
    struct Row {
        int ix;
        const char* text;
        std::uint8_t command;
        std::int32_t key;
        std::uint32_t data;
    };
    // R = 1, I = 100.
    const Row rows[] = {
        {2, "1875", sdo_write4, 0x609902, 512},          // 1875 / 1875 × 512 × 1
        {3, "-1875", sdo_write4, 0x609901, 0xFFFFFE00},  // -512
        {5, "1000", sdo_write4, 0x609A00, 16},           // 1000 / 1000 / 4000 × 65536 = 16.384
        {0, "-7", sdo_write4, 0x607C00, 0xFFFFFFF9},
        {6, "10", sdo_write2, 0x210001, 2048},          // 10 × 2048 / 100 × 10
        {6, "-160", sdo_write2, 0x210001, 0xFFFF8000},  // -32768 still fits
    };
    for (const Row& r : rows) {
        EXPECT_EQ(homing.param_enter(r.ix, r.text), ParamEntry::written) << r.text;
        const auto f = sent();
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].command, r.command);
        EXPECT_EQ(f[0].key, r.key);
        EXPECT_EQ(f[0].data, r.data) << r.text;
    }
    // Refused with a message, nothing sent: a current beyond 16 bits (200 Ap = 40960), a speed
    // beyond 32 bits, text that is no number, a reference value not read yet.
    EXPECT_EQ(homing.param_enter(6, "200"), ParamEntry::refused);
    EXPECT_TRUE(sink.messages.back().text.contains("32767"));
    ref_values().store(RefToken::ref_64100320, 1000);
    EXPECT_EQ(homing.param_enter(2, "99999999"), ParamEntry::refused);
    EXPECT_EQ(homing.param_enter(2, "1-2"), ParamEntry::refused);
    ref_values().clear_known();
    EXPECT_EQ(homing.param_enter(3, "10"), ParamEntry::refused);
    EXPECT_EQ(sink.messages.size(), 4u);
    EXPECT_TRUE(sent().empty());
    // A rated current of 0 makes the current no value: refused, and the message names it.
    ref_values().store(RefToken::ref_65100310, 0);
    EXPECT_EQ(homing.param_enter(6, "10"), ParamEntry::refused);
    ASSERT_EQ(sink.messages.size(), 5u);
    EXPECT_TRUE(sink.messages.back().text.contains("6510:03")) << sink.messages.back().text.toStdString();
    EXPECT_TRUE(sent().empty());

    // Tick box and lists.
    EXPECT_TRUE(homing.power_on_homing_toggled(true));
    EXPECT_TRUE(homing.offset_method_chosen(1));
    EXPECT_TRUE(homing.blind_zone_chosen(2));
    EXPECT_FALSE(homing.blind_zone_chosen(3));
    const auto f = sent();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].key, 0x210002);
    EXPECT_EQ(f[0].data, 1u);
    EXPECT_EQ(f[1].key, 0x210003);
    EXPECT_EQ(f[1].data, 1u);
    EXPECT_EQ(f[2].key, 0x210004);
    EXPECT_EQ(f[2].data, 2u);
    for (const auto& x : f) EXPECT_EQ(x.command, sdo_write1);
}

}  // namespace
