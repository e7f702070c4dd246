#pragma once
// The pictures of the calendar library: the blank leaf "R_BASE" (60 x 100), the twelve zodiac signs "R_01"
// ... "R_12" (26 x 26), the twelve animals of the eastern years and every holiday picture the holiday table
// names (54 x 70). The animals and most holiday motifs are colour emoji from Noto Color Emoji framed for the
// leaf; the leaf, the signs, the crosses, the ribbon, the order and the Easter eggs are drawn.
#include "assets/pictures/picture_sink.h"

namespace tarvel::assets {

// Returns the number of pictures stored; 0 when a picture the holiday table names has no drawing.
int RenderCalendarPictures(PictureSink& sink);

}  // namespace tarvel::assets
