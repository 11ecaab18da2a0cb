#pragma once
// The program folder holds the dictionary database, the sys folder and libfreqresp.so beside the
// executable. Tests and the simulator-backed run point it elsewhere with "--program-dir DIR" or
// the environment variable TAVRO_PROGRAM_DIR; the option wins over the variable.
#include <QString>
#include <QStringList>

namespace tavro {

QString program_folder();
QString sys_folder();  // program_folder() + "/sys"
void set_program_folder(const QString& dir);

// Takes "--program-dir DIR" (or "--program-dir=DIR") out of the argument list and applies it.
void apply_program_folder_option(QStringList& args);

}  // namespace tavro
