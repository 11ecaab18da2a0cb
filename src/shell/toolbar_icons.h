#pragma once
// The pictures of the toolbar's image list, by their keys: "Commpic", "CommOKpic",
// "Commerrorpic", "errorgray", "errorred", "errorgreen", and the button pictures "IOpic",
// "scopepic", "importpic", "exportpic". Drawn, not loaded, so no file can be
// missing.
#include <QIcon>
#include <QString>

namespace tavro {

QIcon toolbar_icon(const QString& key);

}  // namespace tavro
