#pragma once
// A read-only list of texts for a grid view, read from its owner cell by cell as the view shows
// them: a list of thousands of records is then put on the screen without a cell object per
// record. The owner says when its rows changed (reset_rows) and gives the column titles.
// User-interface thread only.
#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <optional>

namespace tavro {

class TextRowsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // `rows` gives the number of rows, `text` the text of a cell (row and column from 0).
    TextRowsModel(int columns, std::function<int()> rows,
                  std::function<QString(int row, int col)> text, QObject* parent = nullptr);

    // Reads the number of rows again; the view forgets what it showed.
    void reset_rows();
    void set_titles(const QStringList& titles);
    // The alignment of every cell; the view's default when not set.
    void set_alignment(Qt::Alignment a) { alignment_ = a; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    int columns_;
    int row_count_ = 0;
    std::function<int()> rows_;
    std::function<QString(int, int)> text_;
    QStringList titles_;
    std::optional<Qt::Alignment> alignment_;
};

}  // namespace tavro
