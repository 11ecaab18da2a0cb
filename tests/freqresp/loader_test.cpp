// The program's binding of libfreqresp.so: by absolute path in the program folder, routines
// resolved on first use, and a clear message with nothing written when the file or a routine is
// missing.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <cmath>

#include "freqresp/freqresp_loader.h"
#include "platform/message_sink.h"

namespace {

using tavro::FilterRec;
using tavro::FreqrespLoader;

const float kSentinel = -777.25f;
const FilterRec kNone{};
const FilterRec kLowPass{1, 50, 0, 0, 0};

// With the real library already in the process, loading "libfreqresp.so" by bare name would
// succeed (the dynamic loader matches it by soname); only the absolute path keeps it out.
void preload_real_library() {
    static void* handle = dlopen(FREQRESP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
}

class LoaderTest : public ::testing::Test {
  protected:
    bool loop(FreqrespLoader& loader, std::array<float, 6>& out) {
        out.fill(kSentinel);
        return loader.Cal_Loop_Mag_Ph_u(128, 1, 0, 10, 1, 0, kNone, kNone, kNone, kNone, &out[0],
                                        &out[1], &out[2], &out[3], &out[4], &out[5]);
    }

    tavro::RecordingMessageSink sink;
    tavro::ScopedMessageSink scoped{sink};
};

TEST_F(LoaderTest, BindsTheLibraryInTheProgramFolderByAbsolutePath) {
    const QFileInfo real(QStringLiteral(FREQRESP_LIBRARY));
    // A relative folder is taken from the working directory and made absolute once.
    FreqrespLoader loader(QDir::current().relativeFilePath(real.absolutePath()));
    EXPECT_TRUE(QFileInfo(loader.library_path()).isAbsolute());
    EXPECT_EQ(QFileInfo(loader.library_path()).canonicalFilePath(), real.canonicalFilePath());

    float gain = kSentinel, phase = kSentinel;
    ASSERT_TRUE(loader.Cal_Filter_Mag_Ph_u(50, kLowPass, &gain, &phase));
    EXPECT_FLOAT_EQ(gain, float(1 / std::sqrt(2.0)));
    EXPECT_FLOAT_EQ(phase, -45.0f);

    std::array<float, 6> out;
    ASSERT_TRUE(loop(loader, out));
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    EXPECT_FLOAT_EQ(out[5], -0.05f);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_TRUE(loader.last_error().isEmpty());
}

TEST_F(LoaderTest, BindsTheFileOfItsOwnFolderAndReportsAMissingRoutine) {
    preload_real_library();
    int lang = 1;
    FreqrespLoader loader(QStringLiteral(FREQRESP_STUB_DIR), [&lang] { return lang; });

    float gain = kSentinel, phase = kSentinel;
    ASSERT_TRUE(loader.Cal_Filter_Mag_Ph_u(50, kLowPass, &gain, &phase));
    EXPECT_EQ(gain, 42.0f);  // the stand-in's answer, not the library already in the process
    EXPECT_EQ(phase, 7.0f);

    std::array<float, 6> out;
    EXPECT_FALSE(loop(loader, out));
    for (float v : out) EXPECT_EQ(v, kSentinel);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].title, QStringLiteral("Notice"));
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("Cal_Loop_Mag_Ph_u")));
    EXPECT_TRUE(sink.messages[0].text.contains(loader.library_path()));
    EXPECT_EQ(loader.last_error(), sink.messages[0].text);

    lang = 0;
    EXPECT_FALSE(loop(loader, out));
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[1].title, QStringLiteral("提示"));
    EXPECT_TRUE(sink.messages[1].text.contains(QStringLiteral("Cal_Loop_Mag_Ph_u")));

    // The routine that exists keeps working.
    ASSERT_TRUE(loader.Cal_Filter_Mag_Ph_u(80, kLowPass, &gain, &phase));
    EXPECT_EQ(gain, 42.0f);
}

TEST_F(LoaderTest, MissingFileGivesTheMessageAndChangesNothing) {
    preload_real_library();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FreqrespLoader loader(folder.path());

    float gain = kSentinel, phase = kSentinel;
    EXPECT_FALSE(loader.Cal_Filter_Mag_Ph_u(50, kLowPass, &gain, &phase));
    EXPECT_EQ(gain, kSentinel);
    EXPECT_EQ(phase, kSentinel);
    std::array<float, 6> out;
    EXPECT_FALSE(loop(loader, out));
    for (float v : out) EXPECT_EQ(v, kSentinel);

    ASSERT_EQ(sink.messages.size(), 2u);
    for (const auto& m : sink.messages) {
        EXPECT_EQ(m.title, QStringLiteral("Notice"));
        EXPECT_TRUE(m.text.contains(QStringLiteral("not found"))) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(folder.path() + QStringLiteral("/libfreqresp.so")));
    }

    // Once the library is put in place the next call finds it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(FREQRESP_LIBRARY), loader.library_path()));
    ASSERT_TRUE(loader.Cal_Filter_Mag_Ph_u(50, kLowPass, &gain, &phase));
    EXPECT_FLOAT_EQ(phase, -45.0f);
    EXPECT_TRUE(loader.last_error().isEmpty());
}

TEST_F(LoaderTest, AFileThatIsNoLibraryIsReportedNotLoaded) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile junk(folder.filePath(QStringLiteral("libfreqresp.so")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a shared library");
    junk.close();

    FreqrespLoader loader(folder.path(), [] { return 0; });
    float gain = kSentinel, phase = kSentinel;
    EXPECT_FALSE(loader.Cal_Filter_Mag_Ph_u(50, kLowPass, &gain, &phase));
    EXPECT_EQ(gain, kSentinel);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].title, QStringLiteral("提示"));
    EXPECT_TRUE(sink.messages[0].text.contains(junk.fileName()));
}

}  // namespace
