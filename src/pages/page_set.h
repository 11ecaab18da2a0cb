#pragma once
// Every page model of the program with its catalogue data: the parameter pages, the tabbed PDO
// pages and the hidden grids of ErrorHistory and Download. The start-up fills their grids from
// their key files in a fixed order. Their windows' facts (LangTag, meindex, poll slot) are the
// workspace table's; the windows hand them to the models.
// UI-free; user-interface thread. Lives as long as the main window.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "pages/param_page.h"

namespace tavro {

class Dictionary;

struct PageInfo {
    QString name;            // window name
    QString design_caption;  // caption of a window without a LangTag
    QStringList key_files;   // one per grid, in the sys folder
    bool own_window;         // false: the window comes with its own subsystem (hidden grids)
};

// In poll-slot order.
const std::vector<PageInfo>& page_catalog();
// The key files in the order the start-up reads them.
const QStringList& page_key_file_order();

class PageSet {
  public:
    PageSet();

    const std::vector<std::unique_ptr<ParamPage>>& pages() const { return pages_; }
    ParamPage* page(const QString& name) const;

    // Fills every grid from `sys_folder`/<file> in the start-up's order. Stops at the first
    // missing file ("Missing file " and the path) and gives false: the program then ends.
    bool load_page_grids(const QString& sys_folder, const Dictionary& dict);

  private:
    std::vector<std::unique_ptr<ParamPage>> pages_;
};

}  // namespace tavro
