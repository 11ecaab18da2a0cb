#pragma once
// The service windows (Download, imexport) over the setup windows' base: the file dialogs they
// open, which tests put their own in place of. User-interface thread only.
#include <QString>
#include <functional>

#include "setup/ui/setup_window.h"

namespace tavro {

class ServiceWindow : public SetupWindow {
    Q_OBJECT
  public:
    explicit ServiceWindow(const QString& name, QWidget* parent = nullptr);

    // `filter` is the program's "Name (*.ext)|*.ext" form; an empty result means cancelled.
    std::function<QString(const QString& filter, const QString& proposed)> open_file_dialog;
    std::function<QString(const QString& filter)> save_file_dialog;
};

}  // namespace tavro
