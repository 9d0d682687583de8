// Where an installed game finds its shipped content and keeps each player's own files.
// Started from a folder without game content and without --data, an installed game
// changes into a per-user folder ($XDG_DATA_HOME/pellix, else $HOME/.local/share/pellix)
// that receives everything it writes, and reads what that folder lacks from the shipped
// content (platform/files.h). A folder with content, or --data, is used alone, as before;
// with no content anywhere the game does not start.
#pragma once
#include <cstddef>
#include <cstdint>

// 1 when the host folder holds game content: a settings.txt with the engine's magic and
// Themes/Default.txt beside it.
int32_t FolderHoldsContent(const char* hostFolder);

// The shipped content of an installed game: the data folder beside the binary
// (games/../share/games/pellix, so an install under any prefix finds its own), else the one
// fixed at build time. 1 and the folder when one of them holds content, else 0.
int32_t FindShippedDataFolder(char* out, size_t outSize);

// The per-user folder by the XDG rules: $XDG_DATA_HOME/pellix when that variable is an
// absolute path, else HOME/.local/share/pellix. 0 when there is no home to use or the
// path does not fit.
int32_t UserDataFolderFrom(const char* xdgDataHome, const char* home, char* out, size_t outSize);
// The same from this process's environment (HOME, else the password database).
int32_t UserDataFolder(char* out, size_t outSize);

// The per-user configuration folder, where an installed game keeps the player's options
// (options.txt): $XDG_CONFIG_HOME/pellix when that is an absolute path, else
// HOME/.config/pellix; 0 as for the data folder.
int32_t UserConfigFolderFrom(const char* xdgConfigHome, const char* home, char* out, size_t outSize);
int32_t UserConfigFolder(char* out, size_t outSize);

// Creates a folder and its missing parents; 1 when it exists afterwards.
int32_t MakeFolders(const char* hostFolder);

enum DataFolderChoice : int32_t {
  kDataHere = 0,     // the current folder holds content
  kDataPerUser = 1,  // changed into the per-user folder, shipped content behind it
  kDataError = -1,   // no content here nor installed, or the per-user folder cannot be
                     // made or entered; error says why
};

// The choice for a start without --data: when the current folder holds no content and
// shipped content exists, creates the per-user folder (and its Boards/ folder, where
// saved boards go), changes into it and sets the shipped folder behind it. With no content
// anywhere nothing is made and kDataError tells so, unless `anyFolder`: a run without a
// display then works in the current folder whatever it holds, as the engine always did.
int32_t EnterUserDataFolder(bool anyFolder, char* error, size_t errorSize);
