/*
 * Reads the object source at TAVRO_OD_SOURCE, encodes each object into a fixed-size record and
 * loads the concatenated records into a Dictionary in one call.
 */
#pragma once
// The project's dictionary for the scope benchmarks, built from the object source.
#include <cstdio>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/od_record.h"
#include "dictionary/od_source.h"

namespace tavro::bench {

inline std::vector<OdSourceObject> project_objects() {
    std::vector<OdSourceObject> v;
    std::string error;
    // On a read failure the error goes to stderr and whatever v holds is returned.
    if (!read_od_source(TAVRO_OD_SOURCE, v, error)) std::fprintf(stderr, "%s\n", error.c_str());
    return v;
}

inline void load_project_dictionary(Dictionary& dict, const std::vector<OdSourceObject>& objects) {
    QByteArray bytes;
    for (const auto& o : objects) {
        OdRecord r;
        std::string error;
        // Objects that fail to encode are skipped without a message.
        if (encode_od_record(o, r, error)) bytes.append(r.data(), od_record_size);
    }
    dict.load_bytes(bytes);
}

}  // namespace tavro::bench
