/*
 * Builds a page's grids, maps a tab index to a grid and picks the caption for the current language
 * from the Tag.
 */
#include "pages/param_page.h"

#include <algorithm>

#include "pages/page_row.h"
#include "platform/language.h"

namespace tavro {

ParamPage::ParamPage(QString name, QString tag_text, QString caption_text, int grid_count)
    : tag(std::move(tag_text)), design_caption(std::move(caption_text)), name_(std::move(name)) {
    // Zero or negative counts still make one grid, so grid(0) always exists.
    for (int i = 0; i < std::max(1, grid_count); ++i)
        grids_.push_back(std::make_unique<PageGrid>());
}

PageGrid& ParamPage::grid(int i) {
    // Indexes clamp: with eight grids, grid(9) gives grid 7.
    return *grids_[static_cast<std::size_t>(std::clamp(i, 0, grid_count() - 1))];
}

QString ParamPage::caption() const {
    const QString lang_part = tag.section(QStringLiteral("\\\\"), 0, 0);
    const auto slash = lang_part.indexOf(u'/');
    if (slash < 0) return design_caption;
    return cur_lang == 0 ? lang_part.left(slash) : lang_part.mid(slash + 1);
}

void ParamPage::apply_language(std::uint8_t lang) {
    for (auto& g : grids_) apply_language_to_grid(*g, lang);
}

}  // namespace tavro
