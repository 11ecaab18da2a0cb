#pragma once
// The drive's texts and the dictionary database are in GBK (code page 936). Bytes that are not
// valid GBK decode to U+FFFD; characters GBK cannot hold encode to '?'. Never throws.
#include <QByteArray>
#include <QString>
#include <optional>

namespace tavro {

QString gbk_decode(const QByteArray& bytes);
QByteArray gbk_encode(const QString& text);
// nullopt when a character of `text` has no GBK form.
std::optional<QByteArray> gbk_encode_exact(const QString& text);

}  // namespace tavro
