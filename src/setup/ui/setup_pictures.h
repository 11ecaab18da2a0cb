#pragma once
// The setup windows' small pictures, drawn once: the digital I/O switch (off, on) and state
// (off, on) pictures, the error lamps (grey, green, red) and the clear button's picture.
// User-interface thread only.
#include <QIcon>
#include <QPixmap>

#include "link/live_status.h"
#include "setup/dio_switches.h"

namespace tavro {

const QPixmap& dio_picture(DioPicture p);
const QPixmap& lamp_picture(Lamp l);
const QIcon& clear_picture();

}  // namespace tavro
