/*
 * Helpers for the fuzz targets, each made once per process by a function-local static: a temporary
 * folder for scratch files, the project database loaded into od_dictionary(), and a message sink
 * that shows nothing. A scratch folder or database that cannot be set up, or a scratch file that
 * cannot be written, aborts the process.
 */
#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "dictionary/dictionary.h"
#include "platform/message_sink.h"

namespace tavro::fuzz {

QString scratch_folder() {
    // The static unique_ptr keeps the temporary folder alive until the process exits.
    static std::unique_ptr<QTemporaryDir> dir = [] {
        auto d = std::make_unique<QTemporaryDir>();
        if (!d->isValid()) {
            std::fprintf(stderr, "fuzz: no scratch folder\n");
            std::abort();
        }
        return d;
    }();
    return dir->path();
}

QString write_scratch(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(scratch_folder()).filePath(name);
    QFile f(path);
    // Truncate keeps a short input from leaving behind the tail of an earlier, longer one, and a
    // short write counts as a failure.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write the scratch file\n");
        std::abort();
    }
    return path;
}

void load_project_dictionary() {
    // The initializer runs only on the first call; later calls return at once.
    static const bool loaded = [] {
        if (!open_dat(od_dictionary(), QStringLiteral(TAVRO_FUZZ_PROGRAM_DIR))) {
            std::fprintf(stderr, "fuzz: the project database is missing in %s\n",
                         TAVRO_FUZZ_PROGRAM_DIR);
            std::abort();
        }
        return true;
    }();
    (void)loaded;
}

namespace {
class SilentSink : public MessageSink {
  public:
    MsgResult show(const QString&, const QString&, MsgButtons b) override {
        // Yes for yes/no questions, Ok for anything else.
        return b == MsgButtons::YesNo || b == MsgButtons::YesNoCancel ? MsgResult::Yes : MsgResult::Ok;
    }
};
}  // namespace

void silence_messages() {
    // Static, so the pointer handed to set_message_sink stays valid after this returns.
    static SilentSink sink;
    set_message_sink(&sink);
}

}  // namespace tavro::fuzz
