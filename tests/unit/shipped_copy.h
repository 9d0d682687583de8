// The shipped content as the repository holds it, for tests and benchmarks to copy.
#pragma once
#include <string>

// Only the files the repository tracks under assets/ (without git, every file there but
// what the game writes), copied into a folder that exists.
void CopyShippedContent(const std::string& to);
