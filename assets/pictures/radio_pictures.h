#pragma once
// The radio's pictures: the radio library KexRadio02.dll (the radio set on and off, the volume scale
// "RRADIO_VOLUME00" … "10", the frame, the station logos and the unknown station's logo, and the flags of
// the radio window's countries "RFLAG_" + code, from Debian's famfamfam flag pictures) and the online
// music's three 61 x 61 buttons (built in).
#include "assets/pictures/picture_sink.h"

namespace tarvel::assets {

// Returns the number of pictures stored; 0 when a flag picture is missing.
int RenderRadioPictures(PictureSink& sink);

}  // namespace tarvel::assets
