// The eye that follows a piece ("cam.x=my.x;"). By itself the eye takes the piece's x,
// so near a side wall half the view lies beyond the wall, over nothing. With CamBound on
// the eye x is held so that, at the piece's own row, the view ends at the outer faces of
// the side walls; a field narrower than the view there keeps the eye over its middle.
#pragma once

#include "core/engine.h"

// The eye x for a piece at the slot's position.
float FollowingEyeX(const Engine& e, const ObjectTemplate& slot);
