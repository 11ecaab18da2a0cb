// The GBK codec, the program folder and the replaceable clock and message sink.
#include <gtest/gtest.h>

#include <QStringList>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/column_widths.h"
#include "platform/gbk_codec.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"

using namespace tavro;

TEST(ColumnWidths, AColumnGrowsToItsTextOutOfTheRoomiestOthers) {
    const struct {
        std::vector<double> shares;
        std::vector<int> needed;
        std::vector<int> widths;
    } table[] = {
        {{0.25, 0.25, 0.5}, {}, {25, 25, 50}},                // the shares alone
        {{0.25, 0.25, 0.5}, {20, 20, 40}, {25, 25, 50}},      // every text fits its share
        {{0.25, 0.25, 0.5}, {40, 10, 10}, {40, 25, 35}},      // 15 out of the roomiest
        {{0.3, 0.3, 0.3}, {38, 0, 0}, {38, 30, 30}},          // out of the 10 left free
        {{0.3, 0.3, 0.3}, {45, 0, 0}, {45, 27, 28}},          // 10 free, then 5 by turns
        {{0.5, 0.5}, {80, 70}, {80, 70}},                     // texts wider than the grid
        {{0.135, 0.05}, {0, 0}, {14, 5}},                     // 13.5 and 5 rounded
    };
    for (const auto& t : table)
        EXPECT_EQ(widths_for_texts(100, t.shares, t.needed), t.widths) << t.widths[0];
}

TEST(GbkCodec, RoundTripsChineseAndReplacesBadBytes) {
    const QString text = QString::fromUtf8("电机速度 rpm");
    const QByteArray gbk = gbk_encode(text);
    EXPECT_EQ(gbk.left(2), QByteArray("\xB5\xE7"));  // 电
    EXPECT_EQ(gbk_decode(gbk), text);
    EXPECT_EQ(gbk_decode(QByteArray("A\xFF"
                                    "B")),
              QString::fromUtf8("A\xEF\xBF\xBD"
                                "B"));
    EXPECT_EQ(gbk_decode(QByteArray("AB\xB5")),
              QString::fromUtf8("AB\xEF\xBF\xBD"));  // cut in half
    // The converter is kept between calls: a cut sequence leaves nothing behind for the next.
    EXPECT_EQ(gbk_decode(QByteArray("\xD0")), QString::fromUtf8("\xEF\xBF\xBD"));
    EXPECT_EQ(gbk_decode(gbk), text);
    EXPECT_EQ(gbk_encode(QString::fromUtf8("a\xF0\x9F\x98\x80"
                                           "b")),
              QByteArray("a?b"));
    EXPECT_EQ(gbk_decode(QByteArray("x\0y", 3)), QString::fromUtf8("x\0y", 3));
}

// Texts whose non-ASCII part ends before a long ASCII or NUL tail, as the database's padded
// fields are: the pair whose trail byte is ASCII, a lead byte cut short by the padding, a lead
// byte at the very end.
TEST(GbkCodec, PaddedFieldsDecodeAsAWhole) {
    const QByteArray nuls(600, '\0');
    const QString unul = QString(600, QChar(0));
    const QString bad = QString(QChar(0xFFFD));
    struct Case {
        QByteArray gbk;
        QString text;
    } cases[] = {
        {"plain" + nuls, "plain" + unul},
        {"\xD6\xD0" + nuls, QString(QChar(0x4E2D)) + unul},
        {"\x81\x40" + nuls, QString(QChar(0x4E02)) + unul},  // trail 0x40
        {"x\xD6\xD0\x81\x7E y" + nuls, "x" + QString(QChar(0x4E2D)) + QChar(0x4E8A) + " y" + unul},
        {"\x81" + nuls, bad + unul},              // lead, then padding
        {QByteArray("ab") + "\x81", "ab" + bad},  // lead at the end
        {"\xFF" + QByteArray(20, ' '), bad + QString(20, u' ')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gbk_decode(c.gbk), c.text) << c.gbk.left(8).toHex().constData();
        if (!c.text.contains(bad)) {
            EXPECT_EQ(gbk_encode(c.text), c.gbk) << c.gbk.left(8).toHex().constData();
        }
    }
    EXPECT_EQ(gbk_encode(QString::fromUtf8("\xF0\x9F\x98\x80") + QString(700, u' ')),
              "?" + QByteArray(700, ' '));
}

TEST(GbkCodec, ThreadsConvertAtTheSameTime) {
    const QString text = QString::fromUtf8("电机额定电流");
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                if (gbk_decode(gbk_encode(text)) != text) ++wrong;
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong, 0);
}

TEST(GbkCodec, RandomBytesNeverCrash) {
    std::srand(7);
    for (int i = 0; i < 2000; ++i) {
        QByteArray b;
        for (int n = std::rand() % 40; n > 0; --n) b.append(static_cast<char>(std::rand() & 0xFF));
        // Every character read from the bytes is written back as GBK, except the marks of bytes
        // that were no GBK, which become "?"; reading that again gives the same text.
        const QString text = gbk_decode(b);
        QString expected = text;
        expected.replace(QChar(0xFFFD), u'?');
        ASSERT_EQ(gbk_decode(gbk_encode(text)), expected) << b.toHex().constData();
    }
}

TEST(ProgramFolder, OptionOverridesAndIsTakenOutOfTheArguments) {
    QStringList args{"prog", "--program-dir", "/tmp/tavro-x", "rest"};
    apply_program_folder_option(args);
    EXPECT_EQ(args, (QStringList{"prog", "rest"}));
    EXPECT_EQ(program_folder(), "/tmp/tavro-x");
    EXPECT_EQ(sys_folder(), "/tmp/tavro-x/sys");
    QStringList args2{"prog", "--program-dir=/tmp/y"};
    apply_program_folder_option(args2);
    EXPECT_EQ(program_folder(), "/tmp/y");
    set_program_folder({});
    qputenv("TAVRO_PROGRAM_DIR", "/tmp/from-env");
    EXPECT_EQ(program_folder(), "/tmp/from-env");
    qunsetenv("TAVRO_PROGRAM_DIR");
}

TEST(ClockAndSink, TestDoublesReplaceTheRealOnes) {
    ManualClock mc;
    {
        ScopedClock scope(mc);
        wait_clock().sleep_ms(5);
        wait_clock().sleep_ms(150);
        EXPECT_EQ(wait_clock().now_ms(), 155);
    }
    EXPECT_EQ(mc.sleeps, (std::vector<int>{5, 150}));
    EXPECT_NE(&wait_clock(), &mc);

    RecordingMessageSink sink;
    sink.answer = MsgResult::No;
    {
        ScopedMessageSink scope(sink);
        EXPECT_EQ(msg_box("text", "Notice", MsgButtons::YesNo), MsgResult::No);
    }
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].title, "Notice");
}
