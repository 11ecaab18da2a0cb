// The pictures the tools and the documentation make are written as every other file is: through
// the one save function, as PNG.
#include "platform/save_picture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "bad_files.h"

using namespace tavro;
using namespace tavro::testing;

TEST(SavePicture, WritesThePictureAsPngAndRefusesWhatIsNoRegularFile) {
    QImage picture(7, 5, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixel(3, 2, qRgba(200, 30, 40, 255));
    QTemporaryDir dir;

    // An old picture is replaced by the new one.
    const QString path = dir.filePath("shot.png");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    ASSERT_TRUE(save_picture(path, picture));
    QImage read;
    ASSERT_TRUE(read.load(path, "PNG"));
    EXPECT_EQ(read.convertToFormat(picture.format()), picture);

    // A FIFO where the picture would go is left as it was, without waiting for a reader.
    const QString fifo = dir.filePath("fifo.png");
    ASSERT_TRUE(make_bad_file(fifo, BadFile::fifo, 0));
    EXPECT_FALSE(save_picture(fifo, picture));
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(fifo).exists());
}
