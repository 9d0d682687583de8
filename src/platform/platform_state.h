// The platform layer's own state for the run: what its files and folders, the gzip packer,
// the posted messages and the mesh helper keep from one call to the next. The layer sits
// below the Engine and its calls take none, so this is one record beside the platform
// table (g_platform), defined with it in platform.cpp, rather than a member of the Engine.
// Every member starts zero, so the record lies in zeroed storage and costs nothing until
// used. Its options (the hold on the player's files, the helper binary and its time limit)
// are set through the functions of each file; nothing here is set directly from outside.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/input_words.h"

constexpr int32_t kPostedMessageCapacity = 64;
// zlib asks for its state and windows when a stream starts; one stream runs at a time and
// everything is handed back when it ends. Deflate at the default level asks ~270 KB.
constexpr size_t kGzipArenaBytes = 512 * 1024;

// The batch helper of the last PrefetchXMeshes, while it still has frames to give.
struct MeshPrefetch {
  bool active;
  pid_t pid;
  int fd;
  std::vector<std::string> paths;  // in the order given; start-up only
  size_t next;                     // the frame to read next
};

// One event of an input script (scripted_input.cpp): the frame it comes before.
struct ScriptedEvent {
  int64_t frame;
  InputEvent event;
};

struct PlatformState {
  // Files (files.cpp): the shipped content behind the working folder (empty for none),
  // where the file layer's complaints go (none until set), whether the player's files are
  // held read-only (a replay is being watched), the temporary names' running state, and
  // the shipped folder's entries before they are merged with the working folder's.
  char shippedFolder[1024];
  void (*fileLog)(const char* line);
  int32_t playerDataReadOnly;
  uint64_t temporaryNameState;
  FolderEntry shippedEntries[kMaxFolderEntries];
  // The data folder's lock (folder_lock.cpp): whether it is held, and on which descriptor.
  bool lockHeld;
  int lockFd;
  // The gzip packer's fixed arena (gzip_text.cpp) and what the running stream took of it.
  alignas(16) unsigned char gzipArena[kGzipArenaBytes];
  size_t gzipUsed;
  // The posted messages (message_queue.cpp): a small fixed ring.
  PlatformMessage posted[kPostedMessageCapacity];
  int32_t postedHead, postedCount;
  // The mesh-import helper (mesh_import.cpp): the binary started as the helper and the
  // time a frame of it may take, set by the program (or a test) before loading (empty and
  // 0: the defaults), and the batch of the last prefetch.
  char meshHelperBinary[4096];
  int32_t meshTimeoutMs;
  MeshPrefetch meshPrefetch;
  // Scripted input (scripted_input.cpp): the events of the script, parsed once before the
  // first frame, the next one due, and the scripted mouse and keyboard.
  std::vector<ScriptedEvent> scriptedEvents;
  size_t scriptedNext;
  MouseDeviceState scriptedMouse;
  uint8_t scriptedKeys[256];
  // The clocks of a scripted run: the virtual clock's frames a second and the frames
  // presented before it was installed (counter.cpp), every frame presented so far
  // (frames_presented.cpp), and the fixed date (wall_clock.cpp).
  double virtualFps;
  int64_t presentedBefore;
  int64_t presented;
  LocalDateTime fixedDate;
};

extern PlatformState g_platformState;
