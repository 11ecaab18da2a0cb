#pragma once
// The project's object source (data/objects.od), read once per test program. The test target
// defines TAVRO_OD_SOURCE as its path. Empty when the file cannot be read; tests assert on that.
#include <string>
#include <vector>

#include "dictionary/od_source.h"

namespace tavro::testing {

inline const std::vector<OdSourceObject>& drive_source() {
    static const std::vector<OdSourceObject> source = [] {
        std::vector<OdSourceObject> v;
        std::string error;
        read_od_source(TAVRO_OD_SOURCE, v, error);
        return v;
    }();
    return source;
}

}  // namespace tavro::testing
