#pragma once
// A full file system without root: while one of these lives, no regular file of this process can
// grow beyond `bytes` (RLIMIT_FSIZE, with SIGXFSZ ignored so that the write fails with EFBIG
// rather than killing the test). The limit is the whole process's, so keep the scope to the one
// save under test; the old limit and signal handler come back when it ends.
#include <sys/resource.h>

#include <csignal>

namespace tavro::testing {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        small.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);  // the soft limit goes back up to at most the hard one
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool ok() const { return ok_; }

  private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
    bool ok_ = false;
};

}  // namespace tavro::testing
