// Depth cues of play while Lighting is on: a soft shadow on the floor under every ball and
// every bonus, thrown away from the light, and a short fading trail behind a fast ball.
// They are world quads queued with the board's own, a few vertices each; with Lighting
// off nothing here runs and the frame is as before.
#pragma once
#include <cstdint>

constexpr int32_t kMaxCueBalls = 32;  // balls that get a shadow and a trail in one frame
constexpr int32_t kTrailLength = 6;   // positions a trail remembers

// The balls noted by the object pass of the current frame, and where each trail has been.
// Cleared with the engine; the notes are emptied by every QueueDepthCues.
struct DepthCues {
  int32_t ballSlots[kMaxCueBalls];
  int32_t ballCount;
  uint8_t quadsQueued;  // the last frame queued cue quads (so turning Lighting off clears them)
  struct Trail {
    int32_t slot;                            // the live slot it follows, while frame is the last or this one
    uint64_t frame;                          // the game frame it was last moved on
    int32_t length;                          // positions held
    float x[kTrailLength], z[kTrailLength];  // the newest first
  } trails[kMaxCueBalls];
};

struct Engine;
// The object pass notes each ball it moved (the live slot), while Lighting is on.
void NoteBallForCues(Engine& e, int32_t slot);
// After the passes of a play frame: queues the shadows and trails, empties the notes.
void QueueDepthCues(Engine& e);
