#pragma once
// The polled setup pages over a serial port in memory: a program folder with the RS485 and homing
// key files, the reference values R = 1 and I = 100, messages recorded, and the frames written
// read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../pages/page_test_support.h"
#include "link/ref_values.h"
#include "link/drive_link.h"
#include "pages/page_editing.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "setup/homing_method.h"

namespace tavro::testing {

struct PolledPagesFixture : ::testing::Test {
    QTemporaryDir dir;
    FakeSerialPort port;
    DriveLink link{&port};
    PageWriter writer{link};
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};
    RefValues saved = ref_values();

    void SetUp() override {
        cur_lang = 1;
        set_program_folder(dir.path());
        QDir(dir.path()).mkpath("sys");
        QDir(dir.path()).mkpath(homing_pics_folder);
        for (const char* f : {"RS485.ini", "HomingMode.ini"})
            ASSERT_TRUE(QFile::copy(QString(TAVRO_SYS_DIR "/") + f, dir.filePath("sys/") + f));
        port.open();
        ref_values().store(RefToken::ref_64100320, 1);
        ref_values().store(RefToken::ref_65100310, 100);
    }
    void TearDown() override {
        ref_values() = saved;
        set_program_folder({});
        cur_lang = 1;
    }
    // The frames written since the last call.
    std::vector<SentFrame> sent() {
        auto frames = decode_sent_frames(port.tx);
        port.tx.clear();
        return frames;
    }
};

}  // namespace tavro::testing
