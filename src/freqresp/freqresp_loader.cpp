/*
 * Binds the frequency-response library on first use and forwards the program's two entry points to
 * it. Each entry point, until it holds its routine, binds the library through bind_library, looks
 * the routine up through resolve and keeps the pointer; later calls go straight to the kept
 * pointer. library_ is shared by both entry points, so the library is loaded once for both. Every
 * failure goes through report, which picks the Chinese or English text from the language callback,
 * stores it as last_error_ and shows it with msg_box.
 */
#include "freqresp/freqresp_loader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "platform/message_sink.h"

namespace tavro {
namespace {

// Each message comes as a Chinese and English pair whose %1 and %2 are filled by QString::arg; in
// the missing-routine pair the routine is %1 and the path %2 in both languages, though the Chinese
// text names the path first.
const QString kTitleZh = QStringLiteral("提示");
const QString kTitleEn = QStringLiteral("Notice");
const QString kMissingZh = QStringLiteral("找不到频率响应库：%1");
const QString kMissingEn = QStringLiteral("The frequency-response library was not found: %1");
const QString kUnloadableZh = QStringLiteral("无法加载频率响应库：%1（%2）");
const QString kUnloadableEn =
    QStringLiteral("The frequency-response library could not be loaded: %1 (%2)");
const QString kNoRoutineZh = QStringLiteral("频率响应库 %2 中缺少函数 %1");
const QString kNoRoutineEn =
    QStringLiteral("The routine %1 is missing from the frequency-response library %2");

}  // namespace

FreqrespLoader::FreqrespLoader(const QString& program_folder, std::function<int()> current_lang)
    : library_path_(QDir(QDir(program_folder).absolutePath()).filePath(kLibraryFile)),
      current_lang_(std::move(current_lang)) {}

FreqrespLoader::~FreqrespLoader() = default;

int FreqrespLoader::language() const {
    // With no callback the language is 1, English.
    return current_lang_ ? current_lang_() : 1;
}

void FreqrespLoader::report(const QString& zh, const QString& en) {
    // Any value other than 0, not just 1, selects English.
    const bool chinese = language() == 0;
    last_error_ = chinese ? zh : en;
    msg_box(last_error_, chinese ? kTitleZh : kTitleEn);
}

bool FreqrespLoader::bind_library() {
    // A library already loaded by the other entry point is reused rather than loaded again.
    if (library_ && library_->isLoaded()) return true;
    // Checked first so that a missing file gets its own plain message; QLibrary is then only
    // ever handed the absolute path, which the dynamic loader does not search for.
    if (!QFileInfo(library_path_).isFile()) {
        report(kMissingZh.arg(library_path_), kMissingEn.arg(library_path_));
        return false;
    }
    library_ = std::make_unique<QLibrary>(library_path_);
    if (!library_->load()) {
        // The error text is read before reset destroys the QLibrary; the reset leaves library_
        // null so the next call starts binding from scratch.
        const QString why = library_->errorString();
        library_.reset();
        report(kUnloadableZh.arg(library_path_, why), kUnloadableEn.arg(library_path_, why));
        return false;
    }
    return true;
}

QFunctionPointer FreqrespLoader::resolve(const char* name) {
    // Requires a successful bind_library, since library_ is used without a null check.
    QFunctionPointer fn = library_->resolve(name);
    if (!fn) {
        const QString routine = QString::fromLatin1(name);
        report(kNoRoutineZh.arg(routine, library_path_), kNoRoutineEn.arg(routine, library_path_));
    }
    return fn;
}

bool FreqrespLoader::Cal_Loop_Mag_Ph_u(std::uint8_t mode, float K, float fi, std::int32_t f,
                                       float gr, float gi, const FilterRec& a, const FilterRec& b,
                                       const FilterRec& c, const FilterRec& d, float* open_gain,
                                       float* open_phase, float* closed_gain, float* closed_phase,
                                       float* out_re, float* out_im) {
    if (!loop_fn_) {
        if (!bind_library()) return false;
        // On failure loop_fn_ stays null, so the next call binds and resolves again.
        loop_fn_ = reinterpret_cast<decltype(loop_fn_)>(resolve("Cal_Loop_Mag_Ph_u"));
        if (!loop_fn_) return false;
    }
    // Cleared only once the routine is bound, so a successful call empties any earlier failure
    // text.
    last_error_.clear();
    loop_fn_(mode, K, fi, f, gr, gi, a.kind, a.P1, a.P2, a.P3, a.P4, b.kind, b.P1, b.P2, b.P3, b.P4,
             c.kind, c.P1, c.P2, c.P3, c.P4, d.kind, d.P1, d.P2, d.P3, d.P4, open_gain, open_phase,
             closed_gain, closed_phase, out_re, out_im);
    return true;
}

bool FreqrespLoader::Cal_Filter_Mag_Ph_u(std::int32_t f, const FilterRec& filter, float* gain,
                                         float* phase) {
    if (!filter_fn_) {
        if (!bind_library()) return false;
        filter_fn_ = reinterpret_cast<decltype(filter_fn_)>(resolve("Cal_Filter_Mag_Ph_u"));
        if (!filter_fn_) return false;
    }
    last_error_.clear();
    filter_fn_(f, filter.kind, filter.P1, filter.P2, filter.P3, filter.P4, gain, phase);
    return true;
}

}  // namespace tavro
