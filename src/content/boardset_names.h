// The names board sets go by. Scores follow a set by its name, so no two loaded sets may
// share one: a set whose name is taken is loaded as "name (2)", "name (3)", ..., and the
// copy the editor saves is named "name (edited)". A name is cut to leave room for its
// suffix, so every such name fits a set's name field.
#pragma once
#include <cstddef>
#include <cstdint>

#include "content/world.h"

using BoardsetName = char[sizeof(Boardset::name)];

// name with the suffix " (n)", n from 2 on; n of 1 or less gives the name itself (cut
// to the field).
void NumberedBoardsetName(const char* name, int32_t n, BoardsetName out);
// The name of the editor's saved copy of a set: the name with " (edited)", or the name
// itself when it already ends so.
void EditedCopyName(const char* name, BoardsetName out);
// Gives set setIndex a name no other loaded set has, the first free of its name, "name
// (2)", "name (3)" ...; 1 when the name had to change.
int32_t GiveBoardsetOwnName(World& world, int32_t setIndex);
