#pragma once
// The transfer list sys/PosFlow.cdo: one address text per transfer item of the position table
// (index, subindex and bit length "08", "10" or "20" as eight hexadecimal digits), 208 lines.
// Blanks anywhere in a line are ignored; a final line end is allowed. Read once, when the
// position-table window is made.
#include <QString>
#include <QStringList>

namespace tavro {

struct PosFlowCdo {
    QStringList cdo_lines;         // the lines with blanks removed, valid only when loaded
    bool cdo_load_failed = false;  // missing, unreadable or not 208 valid lines
    QString problem;               // what was wrong, for the log and tests
};

// load_posflow_cdo of the program's sys folder, or of `path`.
PosFlowCdo load_posflow_cdo();
PosFlowCdo load_posflow_cdo(const QString& path);

// "Position Flow cdo file init failed!" / "位置流cdo文件初始化失败!"
QString cdo_failed_text();

}  // namespace tavro
