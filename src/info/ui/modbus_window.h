#pragma once
// The ModBus list: a top-level window with one read-only grid of every dictionary object that has
// a Modbus address (ModBus, Index, Sub, NameCH, NameEN, ATTR, Type), in database order. Only the
// name column of the interface language is shown. The rows are taken from the dictionary the
// first time the window is shown, and the grid reads them as it shows them. A close by the user
// hides it. User-interface thread only.
#include <QStringList>
#include <functional>
#include <vector>

#include "info/ui/info_window.h"

class QTableView;

namespace tavro {

class TextRowsModel;

class ModbusWindow : public InfoWindow {
    Q_OBJECT
  public:
    // `rows` gives the dictionary's ModBus rows (seven texts each) when first needed.
    explicit ModbusWindow(std::function<const std::vector<QStringList>&()> rows,
                          QWidget* parent = nullptr);

    void change_my_language() override;
    // Fills the grid once (also done by the first show).
    void fill_rows();

    QTableView* MSHFlexGrid1;
    TextRowsModel* list_rows;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void set_widths();
    std::function<const std::vector<QStringList>&()> rows_;
    const std::vector<QStringList>* shown_ = nullptr;  // the rows, once filled
};

}  // namespace tavro
