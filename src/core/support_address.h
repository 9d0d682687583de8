// Whom players send Log.txt to when something goes wrong; named in the log header and in
// the start-up error boxes. A packager sets a real contact (the tracker's web address) with
// -DPELLIX_SUPPORT_CONTACT=...; without one the sentence names the developers, not a
// made-up address.
#pragma once

#ifndef PELLIX_SUPPORT_CONTACT
#define PELLIX_SUPPORT_CONTACT "the Pellix developers"
#endif

constexpr const char* kSupportAddress = PELLIX_SUPPORT_CONTACT;
