#pragma once
// What the fuzz targets share: the input as a file on disk for the parsers that read paths, the
// project's own database for those that look objects up, and a silent message sink.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace tavro::fuzz {

inline QByteArray input_bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A scratch folder of this process, made once; `name` in it holds `bytes` afterwards.
QString write_scratch(const QString& name, const QByteArray& bytes);
QString scratch_folder();

// The project's database (tavro.dat of the build's program folder), loaded once into
// od_dictionary(); targets that need objects call it before use.
void load_project_dictionary();

// Messages go nowhere (the default sink would pop up nothing anyway, but says so on stderr).
void silence_messages();

}  // namespace tavro::fuzz
