#pragma once
// The pictures of the trigger edge (Image5 shows one of them): a red upward triangle for the
// rising edge, a red downward one for the falling edge, a rising and a falling step with arrows
// for both edges, and the start picture, which looks like the rising one but is none of the
// three. Drawn once per size. User-interface thread only.
#include <QPixmap>

#include "scope/scope_setup.h"

namespace tavro {

QPixmap edge_picture(EdgePicture e, int size);

}  // namespace tavro
