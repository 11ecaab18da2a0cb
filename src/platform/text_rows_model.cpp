/*
 * A table model that keeps only a cached row count and calls the owner's text callback for each
 * cell the view asks for. The count changes only in reset_rows, so data() and the view stay within
 * the rows the owner had at the last reset.
 */
#include "platform/text_rows_model.h"

#include <algorithm>

namespace tavro {

TextRowsModel::TextRowsModel(int columns, std::function<int()> rows,
                             std::function<QString(int, int)> text, QObject* parent)
    : QAbstractTableModel(parent),
      columns_(columns),
      rows_(std::move(rows)),
      text_(std::move(text)) {}

void TextRowsModel::reset_rows() {
    beginResetModel();
    // A missing rows callback or a negative count gives 0 rows. Nothing shows until the first
    // reset_rows.
    row_count_ = rows_ ? std::max(0, rows_()) : 0;
    endResetModel();
}

void TextRowsModel::set_titles(const QStringList& titles) {
    titles_ = titles;
    emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

int TextRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : row_count_;
}

int TextRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant TextRowsModel::data(const QModelIndex& index, int role) const {
    // Rows are checked against the cached count, so text_ is never asked for a row past it, even
    // if the owner's rows shrank since.
    if (!index.isValid() || index.row() >= row_count_ || index.column() >= columns_) return {};
    if (role == Qt::DisplayRole) return text_(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && alignment_) return static_cast<int>(alignment_->toInt());
    return {};
}

QVariant TextRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < titles_.size())
        return titles_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TextRowsModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace tavro
