#pragma once
// A full file system without root: while one of these lives, no regular file of this process can
// grow beyond `bytes` (RLIMIT_FSIZE). The limit is the whole process's, so keep the scope to the
// one save under test; the old limit comes back when it ends.
//
// It leaves SIGXFSZ alone: a write past the limit fails with EFBIG, as on a full disk, only because
// the program ignores that signal at start-up. A test whose program did not do so dies by it.
#include <sys/resource.h>

namespace tavro::testing {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);  // the soft limit goes back up to at most the hard one
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool ok() const { return ok_; }

  private:
    rlimit old_{};
    bool ok_ = false;
};

}  // namespace tavro::testing
