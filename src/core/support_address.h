// Where players send Log.txt when something goes wrong; named in the log header and in
// the start-up error boxes.
#pragma once

constexpr const char* kSupportAddress = "support@pellix.example";
