#pragma once
// The program's binding of libfreqresp.so (used by the tuner, on the user-interface thread).
//
// The library is bound by its absolute path in the program folder at the first call of either
// entry point, never by bare name through the loader's search path, so no other library of that
// name can be picked up. Each routine is resolved at its first use and kept.
//
// A missing library or routine is reported through the platform message sink ("提示"/"Notice",
// text in the current language) and the call returns false with every result untouched. Nothing
// failed is remembered: the next call tries again, so a library put in place later is found. A
// caller running many calls stops at the first false so that the user sees one message.
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <memory>

#include "freqresp/filter_rec.h"
#include "freqresp/freqresp.h"

class QLibrary;

namespace tavro {

class FreqrespLoader {
  public:
    static constexpr const char* kLibraryFile = "libfreqresp.so";

    // program_folder: the folder holding the library (made absolute here). current_lang: returns
    // the interface language (0 Chinese, 1 English) when a message is due; English when empty.
    explicit FreqrespLoader(const QString& program_folder, std::function<int()> current_lang = {});
    ~FreqrespLoader();
    FreqrespLoader(const FreqrespLoader&) = delete;
    FreqrespLoader& operator=(const FreqrespLoader&) = delete;

    // The loop at f with filters a, b (forward path) and c, d (feedback path only); mode as the
    // library reads it. Results the mode does not ask for keep the caller's values.
    bool Cal_Loop_Mag_Ph_u(std::uint8_t mode, float K, float fi, std::int32_t f, float gr, float gi,
                           const FilterRec& a, const FilterRec& b, const FilterRec& c,
                           const FilterRec& d, float* open_gain, float* open_phase,
                           float* closed_gain, float* closed_phase, float* out_re, float* out_im);

    // Gain and phase of one filter at f.
    bool Cal_Filter_Mag_Ph_u(std::int32_t f, const FilterRec& filter, float* gain, float* phase);

    const QString& library_path() const { return library_path_; }
    // Text of the last failure in the current language; empty after a call that succeeded.
    const QString& last_error() const { return last_error_; }

  private:
    bool bind_library();
    // The routine's address from the bound library, or null after reporting it missing.
    QFunctionPointer resolve(const char* name);
    void report(const QString& zh, const QString& en);
    int language() const;

    QString library_path_;
    std::function<int()> current_lang_;
    std::unique_ptr<QLibrary> library_;
    decltype(&::Cal_Loop_Mag_Ph_u) loop_fn_ = nullptr;
    decltype(&::Cal_Filter_Mag_Ph_u) filter_fn_ = nullptr;
    QString last_error_;
};

}  // namespace tavro
