/*
 * Loads the transfer list. It reads the file with a size cap and turns each failure status into a
 * PosFlowCdo that is flagged as failed and carries a message. Otherwise it splits the text into
 * lines, requires exactly pos_item_count of them, strips blanks from each and checks each as
 * address text. The first bad line ends the load, so a result holds either every line or none.
 */
#include "setup/pos_table_cdo.h"

#include "link/bulk_rows.h"
#include "platform/language.h"
#include "platform/program_file.h"
#include "platform/program_folder.h"
#include "setup/pos_table_items.h"

namespace tavro {
namespace {
// Far more than 208 short lines: anything larger is not a transfer list.
constexpr qint64 largest_cdo_bytes = 64 * 1024;

// Builds a failed result; cdo_lines stays empty.
PosFlowCdo failed(QString why) {
    PosFlowCdo c;
    c.cdo_load_failed = true;
    c.problem = std::move(why);
    return c;
}
}  // namespace

PosFlowCdo load_posflow_cdo() {
    return load_posflow_cdo(sys_folder() + QStringLiteral("/PosFlow.cdo"));
}

PosFlowCdo load_posflow_cdo(const QString& path) {
    const ProgramFile f = read_program_file(path, largest_cdo_bytes);
    switch (f.status) {
        case ProgramFile::Status::ok:
            break;
        case ProgramFile::Status::missing:
            return failed(QStringLiteral("missing: ") + path);
        case ProgramFile::Status::refused:
            return failed(QStringLiteral("no regular file, or too large: ") + path);
        case ProgramFile::Status::failed:
            return failed(QStringLiteral("cannot read ") + path);
    }
    const QByteArray& bytes = f.data;
    // Latin-1 maps every byte to one character, so decoding cannot fail; CR LF then becomes LF so
    // that Windows line ends split the same way.
    QString text = QString::fromLatin1(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Only one final line end is forgiven: a file that ends in two empty lines counts one line too
    // many.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.size() != pos_item_count)
        return failed(
            QStringLiteral("%1 lines, %2 expected").arg(lines.size()).arg(pos_item_count));
    PosFlowCdo c;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        line.remove(QLatin1Char(' '));
        if (!parse_address_text(line))
            return failed(QStringLiteral("line %1 is no address text: ").arg(i + 1) + lines[i]);
        c.cdo_lines << line;
    }
    return c;
}

QString cdo_failed_text() {
    return lang_text(QString::fromUtf8("位置流cdo文件初始化失败!"),
                     "Position Flow cdo file init failed!");
}

}  // namespace tavro
