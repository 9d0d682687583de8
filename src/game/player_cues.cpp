// Cues for the player: a caught bonus named where the paddle is, the editor's selected
// piece marked, and the menus kept free of the board's message boxes.
#include "game/player_cues.h"

#include "content/translation.h"
#include "game/bonuses.h"
#include "game/editor.h"
#include "game/game_world.h"
#include "gui/widgets.h"
#include "render/texture_lookup.h"

namespace {
constexpr int32_t kCatchFrames = 90;  // about a second and a half at 60 frames a second
constexpr float kCatchRise = 0.4f;    // GUI units the name rises each frame
constexpr float kMarkerHalf = 22.0f;  // half the size of the selection marker, GUI units

// What each bonus type does, in the player's words (index = type).
const char* const kCatchNames[] = {"",
                                   PlayerText("+10 points"),
                                   PlayerText("Extra ball!"),
                                   PlayerText("Fire ball!"),
                                   PlayerText("Skull: -10"),
                                   PlayerText("Next board!"),
                                   PlayerText("Bomb"),
                                   PlayerText("Extra life!")};
}  // namespace

void NoteCatch(Engine& e, int32_t type, float sx, float sy) {
  if (!e.showCatch || type < BonusScore || type > BonusLife) return;
  CopyField(e.catchText, Translate(e, kCatchNames[type]));
  e.catchFrames = kCatchFrames;
  e.catchAt = Vec3f{sx, sy - 30.0f, static_cast<float>(type)};
}

void DrawCatch(Engine& e) {
  if (!e.showCatch || e.catchFrames <= 0) return;
  e.catchFrames -= 1;
  e.catchAt.y -= kCatchRise;
  const float x = e.catchAt.x, y = e.catchAt.y;
  const char* icon = BonusTexture(static_cast<int32_t>(e.catchAt.z));
  int32_t texture = icon ? FindTextureQuietly(e, icon) : -1;
  if (texture >= 0) Image(e, RectF{x - 80.0f, y - 12.0f, x - 56.0f, y + 12.0f}, texture, 0, 1);
  Label(e, RectF{x - 52.0f, y - 12.0f, x + 110.0f, y + 12.0f}, e.catchText, 1);
}

void DrawSelectionMarker(Engine& e) {
  if (!e.playerView) return;
  Board* board = CurrentBoard(e);
  if (!board || e.selectedObject < 0 || e.selectedObject >= kMaxObjects) return;
  const Object& o = board->objects[e.selectedObject];
  if (o.link < 0 || o.link >= kMaxLiveSlots || !e.world.liveSlots[o.link].used) return;
  const ObjectTemplate& slot = e.world.liveSlots[o.link];
  int32_t marker = FindTextureQuietly(e, "selmark");
  if (marker < 0) return;
  PointI p = ProjectToScreen(e, slot.x, slot.y + 0.5f, slot.z);
  const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
  Image(e, RectF{x - kMarkerHalf, y - kMarkerHalf, x + kMarkerHalf, y + kMarkerHalf}, marker,
        e.frameCounter / 4 % TextureFrames(e, marker), TextureFrames(e, marker));
}

void CloseMessagesInMenus(Engine& e) {
  // Once, when the game comes back to the menus: the boxes a board put up go, and those
  // the menus raise themselves (the quit question, a screenshot's note) stay to be read.
  const bool inMenus = e.gamemode == 0 || e.gamemode == 3;
  const bool cameBack = inMenus && e.messagesMode != 0 && e.messagesMode != 3;
  e.messagesMode = e.gamemode;
  if (!e.playerView || !cameBack) return;
  for (Message& m : e.messages)
    if (m.timer > 0.0f) m.timer = -10.0f;  // closed and free at once
}
